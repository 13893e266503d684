#include <QHeaderView>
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
      // The artist as the row shows it: "A/B", its "/" made safe.
      {"b.mp3", {u"A/B", u"Band"}, "%artist%", "A_B.mp3"},
      {"d.mp3", {u"", u"AC/DC"}, "%artist%", "AC_DC.mp3"},
      {"no extension", {u"", u"", u"T"}, "%title%", "T"},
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
    EXPECT_EQ(Status(), "Готово. Отменить переименование — Ctrl+Z");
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
  EXPECT_EQ(Status(), "Готово. Отменить переименование — Ctrl+Z");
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
  EXPECT_EQ(Tip(2), "Файл или папка с таким именем уже существует");
  EXPECT_EQ(List()->topLevelItem(2)->toolTip(3), Tip(2));
  EXPECT_EQ(pvmp3::ReadFile(Native(Temp.filePath("B - U.mp3"))), "other");
  EXPECT_EQ(Status(), "Готово. Не удалось переименовать: 2. Отменить переименование — Ctrl+Z");
  EXPECT_FALSE(Child<QLabel>("sLabel1")->toolTip().isEmpty());

  // A new list starts with a new status line, and so does a new add.
  Trigger("Clear1");
  EXPECT_EQ(Status(), "Выберите файлы для переименовывания");
  EXPECT_TRUE(Child<QLabel>("sLabel1")->toolTip().isEmpty());
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->value(), 0);
  Start("%artist% - %title%");
  Services.FolderAnswers = {Temp.path()};
  Trigger("N35");
  EXPECT_EQ(Status(), "Файлов добавлено: 4");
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
                               "Будет переименовано: 2, пропущено: 0"}));
  EXPECT_TRUE(Off);
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T.mp3"), Temp.filePath("A - U.mp3")}));
  EXPECT_EQ(Status(), "Готово. Отменить переименование — Ctrl+Z");
  EXPECT_TRUE(Child<QPushButton>("Button2")->isEnabled());
  EXPECT_TRUE(Item("Clear1")->isEnabled());
  EXPECT_TRUE(Child("sGroupBox1")->isEnabled());
}

// The row says why, the other rows are renamed, and the run ends with its summary.
TEST_F(RenameRunTest, ATagThatCannotBeReadIsThatRowsReasonAndTheRunGoesOn) {
  const QString Cut = Temp.filePath("2.mp3");
  pvmp3::WriteFile(Native(Cut), std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21));
  Child<QCheckBox>("sCheckBox1")->setChecked(false);
  for (const QString& File : {Mp3("1.mp3", {u"A", u"", u"T"}), Cut, Mp3("3.mp3", {u"B", u"", u"U"})})
    Form->AddFile(File);
  Child<QCheckBox>("CheckBox1")->setChecked(true);
  ShowForm();
  Start("%artist% - %title%");
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T.mp3"), Cut, Temp.filePath("B - U.mp3")}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiCross, iiTick}));
  EXPECT_TRUE(Tip(1).startsWith("Не удалось прочитать тег файла «2.mp3»: ")) << Tip(1).toStdString();
  EXPECT_TRUE(Services.Boxes.empty());
  EXPECT_EQ(Status(), "Готово. Не удалось переименовать: 1. Отменить переименование — Ctrl+Z");
  EXPECT_FALSE(Form->isVisible());
}

// The newest run goes back after a confirmation that names its files, from the Tools menu or
// with Ctrl+Z on the list; the rows follow, and a row whose file must stay says why.
TEST_F(RenameRunTest, UndoTakesTheNewestRunBackAndTheRowsFollow) {
  qputenv("XDG_STATE_HOME", Temp.filePath("state").toUtf8());
  const QStringList Files{Mp3("1.mp3", {u"A", u"", u"T"}), Mp3("2.mp3", {u"B", u"", u"U"})};
  const std::string Bytes = pvmp3::ReadFile(Native(Files[1]));
  for (const QString& File : Files) Form->AddFile(File);
  Start("%artist% - %title%");
  ASSERT_EQ(FilesIn(), QStringList({"A - T.mp3", "B - U.mp3"}));

  Services.BoxAnswers = {QMessageBox::No};
  Trigger("Undo1");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Question);
  EXPECT_TRUE(Services.Boxes[0].Text.endsWith("Файлов: 2")) << Services.Boxes[0].Text.toStdString();
  EXPECT_EQ(FilesIn(), QStringList({"A - T.mp3", "B - U.mp3"}));

  ShowForm();
  List()->setFocus();
  Services.BoxAnswers = {QMessageBox::Yes};
  QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Services.Boxes.size(), 2u);
  EXPECT_EQ(FilesIn(), QStringList({"1.mp3", "2.mp3"}));
  EXPECT_EQ(pvmp3::ReadFile(Native(Files[1])), Bytes);
  EXPECT_EQ(Rows(), Files);
  EXPECT_EQ(QList<int>({Icon(0), Icon(1)}), QList<int>({iiNote, iiNote}));
  EXPECT_EQ(Status(), "Отменено. Возвращено файлов: 2");

  Trigger("Undo1");
  ASSERT_EQ(Services.Boxes.size(), 3u);
  EXPECT_EQ(Services.Boxes[2].Text, "Отменять нечего: все переименования уже отменены");

  // Again; the first row is gone from the list meanwhile and the second file's old name is taken.
  Start("%artist% - %title%");
  SelectRow(0);
  Trigger("Del1");
  pvmp3::WriteFile(Native(Files[1]), "newcomer");
  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Undo1");
  EXPECT_EQ(FilesIn(), QStringList({"1.mp3", "2.mp3", "B - U.mp3"}));
  EXPECT_EQ(pvmp3::ReadFile(Native(Files[1])), "newcomer");
  EXPECT_EQ(Rows(), QStringList{Temp.filePath("B - U.mp3")});
  EXPECT_EQ(Icon(0), iiCross);
  EXPECT_EQ(Tip(0), "Прежнее имя уже занято другим файлом");
  EXPECT_EQ(Status(), "Отменено. Возвращено файлов: 1 из 2");
}

// The template of folders as a user takes it from the pattern menu: the column shows each path
// below the row's folder, the run makes the folders, and undo takes them away again.
TEST_F(RenameRunTest, TheFolderTemplateSortsFilesIntoFoldersAndUndoTakesThemBack) {
  qputenv("XDG_STATE_HOME", Temp.filePath("state").toUtf8());
  const QStringList Files{
      Mp3("1.mp3", {u"Кино", u"", u"Звезда", u"Группа крови", "", "", "3/12", "(17)"}),
      Mp3("2.mp3", {u"Кино", u"", u"Война", u"Группа крови", "", "", "7"}),
      Mp3("3.mp3", {u"ДДТ", u"", u"Осень"})};
  for (const QString& File : Files) Form->AddFile(File);
  Child<QLineEdit>("eTargetFileName")->clear();
  Trigger("TemplateFolders");
  EXPECT_EQ(Child<QLineEdit>("eTargetFileName")->text(), "%artist%/%album%/%track%. %title%");
  Form->UpdatePlan();
  EXPECT_EQ(Column(0, TForm1::lcTarget), "Кино/Группа крови/03. Звезда.mp3");
  EXPECT_EQ(Column(1, TForm1::lcTarget), "Кино/Группа крови/07. Война.mp3");
  EXPECT_EQ(Column(2, TForm1::lcTarget), "Имя папки в шаблоне не может быть пустым, «.» или «..»");

  QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(FilesIn(), QStringList{"3.mp3"});
  EXPECT_EQ(FilesIn(Temp.filePath("Кино/Группа крови")), QStringList({"03. Звезда.mp3", "07. Война.mp3"}));
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("Кино/Группа крови/03. Звезда.mp3"),
                                 Temp.filePath("Кино/Группа крови/07. Война.mp3"), Files[2]}));
  EXPECT_EQ(QList<int>({Icon(0), Icon(1), Icon(2)}), QList<int>({iiTick, iiTick, iiCross}));

  // The genre's reference reads as its name; the track's total is left out.
  Child<QLineEdit>("eTargetFileName")->setText("%genre% %track%");
  Form->UpdatePlan();
  EXPECT_EQ(Column(0, TForm1::lcTarget), "Rock 03.mp3");

  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Undo1");
  EXPECT_EQ(FilesIn(), QStringList({"1.mp3", "2.mp3", "3.mp3"}));
  EXPECT_FALSE(QDir(Temp.filePath("Кино")).exists());
  EXPECT_EQ(Rows(), Files);
}

// A click on a column header sorts the rows, a second click on it reverses them; the run goes
// in the order shown, rows added later go to the end, and the editor follows its file.
TEST_F(RenameRunTest, TheRunGoesInTheOrderTheSortedListShows) {
  const auto Click = [this](int AColumn) {
    QHeaderView* Header = List()->header();
    QTest::mouseClick(Header->viewport(), Qt::LeftButton, {},
                      QPoint(Header->sectionViewportPosition(AColumn) + 5, Header->height() / 2));
  };
  ShowForm();
  Form->AddFile(Mp3("1.mp3", {u"B", u"", u"Beta"}));
  Form->AddFile(Mp3("2.mp3", {u"C", u"", u"Alpha"}));
  Form->AddFile(Mp3("3.mp3", {u"A", u"", u"Gamma"}));
  SelectRow(0);
  Trigger("ID31");  // 1.mp3
  Click(2);
  EXPECT_EQ(TagColumns(0)[1], "Alpha");
  EXPECT_EQ(TagColumns(2)[1], "Gamma");
  Click(1);
  Click(1);  // artist, descending
  EXPECT_EQ(QStringList({Column(0, 1), Column(1, 1), Column(2, 1)}), QStringList({"C", "B", "A"}));
  EXPECT_EQ(List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

  Form->AddFile(Mp3("4.mp3", {u"Z", u"", u"Omega"}));
  EXPECT_FALSE(List()->header()->isSortIndicatorShown());
  Start("%index% %title%");
  EXPECT_EQ(FilesIn(), QStringList({"1 Alpha.mp3", "2 Beta.mp3", "3 Gamma.mp3", "4 Omega.mp3"}));
  // The editor still saves into its file and updates its row.
  Edit("Edit2")->setText("Beta2");
  QTest::mouseClick(Child<QPushButton>("sBitBtn4"), Qt::LeftButton);
  EXPECT_EQ(ReadFileTags(Temp.filePath("2 Beta.mp3")).Title, u"Beta2");
  EXPECT_EQ(Column(1, 2), "Beta2");
}

}  // namespace
