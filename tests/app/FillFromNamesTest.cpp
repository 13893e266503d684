// «Заполнить теги из имён…»: the dialog shows what each name gives under the pattern typed or
// chosen, writing fills the matching files only, the rows show their new tags, and «Отменить»
// gives the files their bytes back.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

#include "TagFiles.h"
#include "app/PvSettings.h"

namespace {

class FillFromNamesTest : public TagFormTest {
protected:
  void SetUp() override {
    TagFormTest::SetUp();
    qputenv("XDG_STATE_HOME", Temp.filePath("state").toUtf8());
  }
  void TearDown() override { PvSettingsFile().clear(); }
};

// The texts of a table row, the hidden columns left out.
QStringList ShownRow(QTableWidget* ATable, int ARow) {
  QStringList Texts;
  for (int C = 0; C < ATable->columnCount(); ++C)
    if (!ATable->isColumnHidden(C)) Texts << ATable->item(ARow, C)->text();
  return Texts;
}

TEST_F(FillFromNamesTest, FillsTheMatchingFilesAndUndoTakesItBack) {
  const QStringList Files{Mp3("07. Кино - Группа крови.mp3", {u"", u"", u"Old", u"Альбом"}),
                          Mp3("Кино - Кукушка.mp3", {u"", u"", u"Old", u""}),
                          Mp3("08. ДДТ - Осень.mp3", {})};
  std::vector<std::string> Bytes;
  for (const QString& File : Files) {
    Form->AddFile(File);
    Bytes.push_back(pvmp3::ReadFile(Native(File)));
  }
  QString Refused;
  bool WriteOffForABadPattern = false;
  QStringList Matched, NotMatched;
  QTimer::singleShot(0, [&] {
    auto* Dialog = QApplication::activeModalWidget();
    ASSERT_NE(Dialog, nullptr);
    auto* Pattern = Dialog->findChild<QLineEdit*>(QStringLiteral("FillPattern"));
    auto* Table = Dialog->findChild<QTableWidget*>(QStringLiteral("FillTable"));
    auto* Write = Dialog->findChild<QPushButton*>(QStringLiteral("FillWrite"));
    Pattern->clear();
    QTest::keyClicks(Pattern, QStringLiteral("%index% %title%"));
    Refused = Dialog->findChild<QLabel*>(QStringLiteral("FillSummary"))->text();
    WriteOffForABadPattern = !Write->isEnabled();
    Dialog->findChild<QAction*>(QStringLiteral("FillTemplate0"))->trigger();
    Matched = ShownRow(Table, 0);
    NotMatched = ShownRow(Table, 1);
    Write->click();
  });
  Trigger("FillFromNames1");
  EXPECT_EQ(Refused, QStringLiteral("%index% не берётся из имени файла"));
  EXPECT_TRUE(WriteOffForABadPattern);
  EXPECT_EQ(Matched, (QStringList{"07. Кино - Группа крови.mp3", "будет заполнен", "Кино", "Группа крови", "07"}));
  EXPECT_EQ(NotMatched, (QStringList{"Кино - Кукушка.mp3", "не подходит к шаблону", "", "", ""}));

  const TFileTags First = ReadFileTags(Files[0]);
  EXPECT_EQ(First.Leads, std::vector<std::u16string>{u"Кино"});
  EXPECT_EQ(First.Title, u"Группа крови");
  EXPECT_EQ(First.Album, u"Альбом");
  EXPECT_TRUE(pvmp3::ReadFile(Native(Files[1])) == Bytes[1]);
  EXPECT_EQ(ReadFileTags(Files[2]).Title, u"Осень");
  EXPECT_EQ(TagColumns(0), (QStringList{"Кино", "Группа крови", "Альбом"}));
  EXPECT_EQ(TagColumns(2), (QStringList{"ДДТ", "Осень", ""}));
  EXPECT_EQ(Status(), "Теги заполнены: 2. Отменить переименование — Ctrl+Z");
  // The pattern comes back the next time.
  EXPECT_EQ(PvSettingsFile().value(PvSettingsKey::FillPattern).toString(), "%track%. %artist% - %title%");

  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Undo1");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Text,
            "Вернуть прежние теги файлам последнего заполнения тегов из имён?\nПапка: " + Temp.path() + "\nФайлов: 2");
  for (qsizetype I = 0; I < Files.size(); ++I)
    EXPECT_TRUE(pvmp3::ReadFile(Native(Files[I])) == Bytes[static_cast<size_t>(I)]) << Files[I].toStdString();
}

// Only the selected rows go into the dialog; cancelling it writes nothing.
TEST_F(FillFromNamesTest, TakesTheSelectedRowsAndCancelWritesNothing) {
  const QStringList Files{Mp3("01. A - B.mp3", {}), Mp3("02. C - D.mp3", {})};
  for (const QString& File : Files) Form->AddFile(File);
  SelectRow(1);
  int TableRows = -1;
  QTimer::singleShot(0, [&] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    TableRows = Dialog->findChild<QTableWidget*>(QStringLiteral("FillTable"))->rowCount();
    Dialog->reject();
  });
  const std::string Before = pvmp3::ReadFile(Native(Files[1]));
  Trigger("FillFromNames1");
  EXPECT_EQ(TableRows, 1);
  EXPECT_TRUE(pvmp3::ReadFile(Native(Files[1])) == Before);
}

// A tag the run must not write (frames that cannot be walked) is told in Russian, naming the
// file, once the run is over; the other files are filled.
TEST_F(FillFromNamesTest, AFileThatCannotBeWrittenIsToldAndTheOthersAreFilled) {
  using namespace pvmp3;
  const QString Damaged = Temp.filePath("01. Кино - Битый.mp3");
  WriteFile(Native(Damaged), Id3Header(3, 0, 100) + "TIT2" + BigEndian(5000, 4) + TBytes(2, '\0') + TextBody("abc") +
                                 TBytes(82, '\0') + MpegFrames(3));
  const QString Good = Mp3("02. Кино - Кукушка.mp3", {});
  Form->AddFile(Damaged);
  Form->AddFile(Good);
  const std::string Before = ReadFile(Native(Damaged));
  TriggerAndPress("FillFromNames1", "FillWrite");
  EXPECT_TRUE(ReadFile(Native(Damaged)) == Before);
  EXPECT_EQ(ReadFileTags(Good).Title, u"Кукушка");
  ExpectRussianFailureOf(Damaged);
  EXPECT_FALSE(Form->Busy());
}

}  // namespace
