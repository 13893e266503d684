// The column "Новое имя" as a user sees it: typing the pattern and switching modes change the
// targets and the marks at once, the status line sums the plan up, and Старт moves exactly the
// rows the column shows as renamed.
#include <QPushButton>

#include "TagFiles.h"
#include "app/PvIcons.h"
#include "app/PvSpeedButton.h"

namespace {

class PlanColumnTest : public TagFormTest {
protected:
  void TypePattern(const QString& AText) {
    QLineEdit* Pattern = Edit("eTargetFileName");
    Pattern->selectAll();
    QTest::keyClick(Pattern, Qt::Key_Delete);
    QTest::keyClicks(Pattern, AText);
  }
  QStringList Targets() {
    QStringList Result;
    for (int I = 0; I < List()->topLevelItemCount(); ++I) Result << Column(I, 4);
    return Result;
  }
  QStringList FilesIn() { return QDir(Temp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(PlanColumnTest, TypingAndModesChangeTheTargetsAndTheMarks) {
  pvmp3::WriteFile(Native(Temp.filePath("Taken.mp3")), "someone else's");
  for (const auto& [Name, Tag] : std::initializer_list<std::pair<const char*, TTagSpec>>{
           {"1.mp3", {u"Кино", u"", u"Кукушка"}},
           {"2.mp3", {u"Кино", u"", u"Кукушка"}},
           {"3.mp3", {}},
           {"4.mp3", {u"", u"AC/DC", u"Taken"}}})
    Form->AddFile(Mp3(Name, Tag));
  TypePattern("%artist% - %title%");
  EXPECT_EQ(Targets(), QStringList({"Кино - Кукушка.mp3",
                                    "Кино - Кукушка.mp3 — Такое же имя получает файл в строке 1",
                                    "В теге нет ни одного значения из шаблона: имя не меняется",
                                    "AC_DC - Taken.mp3"}));
  EXPECT_EQ(Status(), "Будет переименовано: 2, пропущено: 2");
  // The mark is visible in the row itself, not only in its tooltip.
  EXPECT_NE(List()->topLevelItem(1)->foreground(4), List()->topLevelItem(0)->foreground(4));
  EXPECT_EQ(List()->topLevelItem(1)->toolTip(4), "Такое же имя получает файл в строке 1");

  TypePattern("%title%");
  EXPECT_EQ(Targets()[3], "Taken.mp3 — Файл или папка с таким именем уже существует");
  Trigger("MenuItem2");  // upper case, shown at once
  EXPECT_EQ(Targets()[0], "КУКУШКА.mp3");
  Child<TPvSpeedButton>("sSpeedButton9")->click();  // transliteration
  EXPECT_EQ(Targets()[0], "KUKUShKA.mp3");
  EXPECT_EQ(Targets()[3], "TAKEN.mp3");
  EXPECT_EQ(Status(), "Будет переименовано: 2, пропущено: 2");
  QTest::mouseClick(Child<QCheckBox>("chRemoveSpaces"), Qt::LeftButton);
  TypePattern("%index% %title%");
  EXPECT_EQ(Targets()[1], "2_KUKUShKA.mp3");
  EXPECT_EQ(Status(), "Будет переименовано: 3, пропущено: 1");
}

// The plan is made from the tags already read and the folders listed once: a keystroke asks the
// disk nothing (a file gone meanwhile is found at Старт).
TEST_F(PlanColumnTest, StartMovesExactlyWhatTheColumnShows) {
  for (const char* Name : {"a.mp3", "b.mp3", "c.mp3"})
    Form->AddFile(Mp3(Name, {u"A", u"", QString(Name).toStdU16String()}));
  Form->AddFile(Mp3("d.mp3", {}));
  TypePattern("%artist% - %title%");
  QFile::remove(Temp.filePath("b.mp3"));
  TypePattern("%title% - %artist%");
  const QStringList Planned = Targets();
  EXPECT_EQ(Planned[1], "b.mp3 - A.mp3");

  QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(FilesIn(), QStringList({"a.mp3 - A.mp3", "c.mp3 - A.mp3", "d.mp3"}));
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("a.mp3 - A.mp3"), Temp.filePath("b.mp3"),
                                 Temp.filePath("c.mp3 - A.mp3"), Temp.filePath("d.mp3")}));
  EXPECT_EQ(TForm1::RowState(List()->topLevelItem(1)), iiCross);
  EXPECT_EQ(Status(), "Готово. Не удалось переименовать: 1. Отменить переименование — Ctrl+Z");
  // Afterwards the column shows each file where it is.
  Form->UpdatePlan();
  EXPECT_EQ(Targets()[0], "a.mp3 - A.mp3 (имя не меняется)");
  EXPECT_EQ(Targets()[1], "Файл не найден");
  EXPECT_EQ(Status(), "Готово. Не удалось переименовать: 1. Отменить переименование — Ctrl+Z");
}

// With tag reading off the column waits for the tags, which Старт reads before it plans.
TEST_F(PlanColumnTest, WithTagReadingOffTheTagsAreReadAtStart) {
  Child<QCheckBox>("sCheckBox1")->setChecked(false);
  Form->AddFile(Mp3("x.mp3", {u"A", u"", u"T"}));
  TypePattern("%artist% - %title%");
  EXPECT_EQ(Targets(), QStringList({"Теги будут прочитаны при запуске"}));
  EXPECT_EQ(Status(), "Будет переименовано: 0, пропущено: 0, теги будут прочитаны при запуске: 1");
  TypePattern("%index%");
  EXPECT_EQ(Targets(), QStringList({"1.mp3"}));
  TypePattern("%artist% - %title%");
  QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(FilesIn(), QStringList({"A - T.mp3"}));
  EXPECT_EQ(TagColumns(0), QStringList({"A", "T", ""}));
}

}  // namespace
