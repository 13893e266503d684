#include <QProgressBar>
#include <QPushButton>

#include "TagFiles.h"
#include "app/PvIcons.h"

namespace {

class RenameRunTest : public TagFormTest {
protected:
  void Start(const QString& APattern) {
    Child<QLineEdit>("eTargetFileName")->setText(APattern);
    QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton);
  }
  int Icon(int ARow) { return TForm1::RowState(List()->topLevelItem(ARow)); }
  QString Tip(int ARow) { return List()->topLevelItem(ARow)->toolTip(0); }
  QStringList FilesIn(const QString& AFolder = QString()) {
    return QDir(AFolder.isEmpty() ? Temp.path() : AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
};

TEST_F(RenameRunTest, OneFileGetsTheNameOfItsTag) {
  const struct {
    const char* Name;
    TTagSpec Tag;
    const char* Pattern;
    const char* Expected;
  } Cases[] = {
      {"track01.MP3", {u"Кино", u"", u"Группа крови"}, "%artist% - %title% (%year%)",
       "Кино - Группа крови (0).mp3"},
      {"a.mp3", {u"", u"Ария", u"Штиль", u"", "2001"}, "%artist% - %title% (%year%)",
       "Ария - Штиль (2001).mp3"},
      {"b.mp3", {u"A/B", u"Band"}, "%artist%", "A.mp3"},
      {"no extension", {u"", u"", u"T"}, "%title%", "T"},
      {"x.mp3", {u"", u"", u"T"}, "", ".mp3"},
      // A value cannot move the file into another folder.
      {"c.mp3", {u"", u"", u"Live/Studio"}, "%title%", "Live_Studio.mp3"},
      {"dots", {u"", u"", u".."}, "%title%", "__"},
  };
  for (const auto& Case : Cases) {
    Form->AddFile(Mp3(QString("one/") + Case.Name, Case.Tag));
    Start(Case.Pattern);
    const QString Expected = Temp.filePath(QString("one/") + Case.Expected);
    EXPECT_EQ(Rows(), QStringList{Expected}) << Case.Name;
    EXPECT_EQ(FilesIn(Temp.filePath("one")), QStringList{Case.Expected});
    EXPECT_EQ(Icon(0), iiTick);
    EXPECT_EQ(Status(), "Готово");
    QDir(Temp.filePath("one")).removeRecursively();
    Trigger("Clear1");
  }
}

TEST_F(RenameRunTest, AMissingFileGetsTheCrossAndTheOthersTheirIndex) {
  for (const char* Name : {"1.mp3", "2.mp3", "3.mp3"}) Form->AddFile(Mp3(Name, {u"A", u"", u"T"}));
  QFile::remove(Temp.filePath("2.mp3"));
  Start("%index%. %artist% - %title%");
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("1. A - T.mp3"), Temp.filePath("2.mp3"),
                                 Temp.filePath("3. A - T.mp3")}));
  EXPECT_EQ(FilesIn(), QStringList({"1. A - T.mp3", "3. A - T.mp3"}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiCross, iiTick}));
  EXPECT_EQ(Tip(1), "Файл не найден");
  EXPECT_EQ(Status(), "Готово");
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->value(), 2);
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->maximum(), 2);

  // A second run finds every file where it is: nothing moves and the rows count as renamed.
  QFile::copy(Temp.filePath("1. A - T.mp3"), Temp.filePath("2.mp3"));
  Start("%index%. %artist% - %title%");
  EXPECT_EQ(FilesIn(), QStringList({"1. A - T.mp3", "2. A - T.mp3", "3. A - T.mp3"}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiTick, iiTick}));
  EXPECT_EQ(Tip(1), "");
}

// The second file keeps its name and its row says why; so does a file whose target is taken.
TEST_F(RenameRunTest, AFileThatCannotTakeItsNameKeepsItAndTheStatusCountsIt) {
  const QString First = Mp3("first.mp3", {u"A", u"", u"T"});
  const QString Second = Mp3("second.mp3", {u"A", u"", u"T"});
  const QString Third = Mp3("third.mp3", {u"B", u"", u"U"});
  pvmp3::WriteFile(Native(Temp.filePath("B - U.mp3")), "other");
  for (const QString& File : {First, Second, Third}) Form->AddFile(File);
  Start("%artist% - %title%");
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T.mp3"), Second, Third}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiCross, iiCross}));
  EXPECT_EQ(Tip(1), "Такое же имя получает файл в строке 1");
  EXPECT_EQ(Tip(2), "Файл с таким именем уже существует");
  EXPECT_EQ(List()->topLevelItem(2)->toolTip(3), Tip(2));
  EXPECT_EQ(pvmp3::ReadFile(Native(Temp.filePath("B - U.mp3"))), "other");
  EXPECT_EQ(Status(), "Готово. Не удалось переименовать: 2");
  EXPECT_FALSE(Child<QLabel>("sLabel1")->toolTip().isEmpty());
}

TEST_F(RenameRunTest, TheWindowClosesAfterTheRunWhenAsked) {
  const struct {
    bool Listed;
    bool Missing;
    bool Closes;
  } Cases[] = {{true, false, true}, {true, true, true}, {false, false, false}};
  for (const auto& Case : Cases) {
    MakeForm({});
    ShowForm();
    Child<QCheckBox>("CheckBox1")->setChecked(true);
    if (Case.Listed) Form->AddFile(Mp3("f.mp3", {u"A"}));
    if (Case.Missing) QFile::remove(Temp.filePath("f.mp3"));
    Start("%artist%");
    EXPECT_EQ(Form->isVisible(), !Case.Closes);
    // An empty list changes nothing, not even the status line.
    if (!Case.Listed) {
      EXPECT_EQ(Status(), "Выберите файлы для переименовывания");
    }
  }
}

// The window processes pending events after each file (already while the tags are read, before
// anything moves) and takes no list change meanwhile.
TEST_F(RenameRunTest, TheWindowBreathesAfterEachFileWithTheListCommandsOff) {
  for (const char* Name : {"1.mp3", "2.mp3"}) Form->AddFile(Mp3(Name, {u"A", u"", Name == QString("1.mp3") ? u"T" : u"U"}));
  QStringList Seen;
  bool Off = true;
  QMetaObject::invokeMethod(
      Form.get(),
      [&] {
        Seen << Rows() << Status();
        Off = !Child<QPushButton>("Button2")->isEnabled() && !Item("Clear1")->isEnabled() &&
              !Item("N21")->isEnabled() && !Child("sGroupBox1")->isEnabled();
        Trigger("Clear1");
        Trigger("Del1");
        DropOn(Form.get(), List(), {QUrl::fromLocalFile(Temp.filePath("2.mp3"))});
        Child<QPushButton>("Button2")->click();
      },
      Qt::QueuedConnection);
  Start("%artist% - %title%");
  EXPECT_EQ(Seen, QStringList({Temp.filePath("1.mp3"), Temp.filePath("2.mp3"),
                               "Выберите файлы для переименовывания"}));
  EXPECT_TRUE(Off);
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T.mp3"), Temp.filePath("A - U.mp3")}));
  EXPECT_EQ(Status(), "Готово");
  EXPECT_TRUE(Child<QPushButton>("Button2")->isEnabled());
  EXPECT_TRUE(Item("Clear1")->isEnabled());
  EXPECT_TRUE(Child("sGroupBox1")->isEnabled());
}

// Rows above the file are renamed, the error box shows why, and the run ends there.
TEST_F(RenameRunTest, ATagThatCannotBeReadEndsTheRunAtThatFile) {
  const QString Cut = Temp.filePath("2.mp3");
  pvmp3::WriteFile(Native(Cut), std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21));
  const QString Last = Mp3("3.mp3", {u"B", u"", u"U"});
  Child<QCheckBox>("sCheckBox1")->setChecked(false);
  for (const QString& File : {Mp3("1.mp3", {u"A", u"", u"T"}), Cut, Last}) Form->AddFile(File);
  Child<QCheckBox>("CheckBox1")->setChecked(true);
  ShowForm();
  Start("%artist% - %title%");
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T.mp3"), Cut, Last}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiNote, iiNote}));
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_NE(Status(), "Готово");
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Child<QPushButton>("Button2")->isEnabled());
}

}  // namespace
