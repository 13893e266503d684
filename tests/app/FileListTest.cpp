/*
 * Tests of how files get into the list and leave it. The open dialog, a folder search, drops and
 * the command line add rows. Remove, clear, delete-from-disk, play and properties act on the
 * selected rows. Each test queues the answers that the recording desktop services give to dialogs
 * and boxes, then triggers actions by object name. It then checks the rows, the list caption, the
 * status line and the recorded calls. FileListCommandsTest starts every test with four one-byte
 * files already listed.
 */
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>

#include "FormFixture.h"
#include "app/PvIcons.h"

namespace {

TEST_F(FormTest, OpenDialogAddsEveryChosenFileInOrder) {
  QStringList Files;
  // The names are not in sorted order, so the row check below shows that the list keeps the
  // dialog's order rather than sorting it.
  for (const char* Name : {"b.mp3", "a.mp3", "c.ogg", "d.wav", "e.wma"}) Files << Touch(Name);
  Services.OpenAnswers = {Files};
  Trigger("N21");

  EXPECT_EQ(Rows(), Files);
  EXPECT_EQ(ListCaption(), "Список файлов (5)");
  EXPECT_EQ(Child<QLabel>("sLabel1")->text(), "Файлов добавлено: 5");
  EXPECT_EQ(Child<QProgressBar>("sGauge1")->text(), "100%");
  // Filters records every filter string passed to the file dialog, so a single entry means the
  // dialog was opened once.
  EXPECT_EQ(Services.Filters, QStringList{"Аудиофайлы (*.mp3 *.wma *.wav *.ogg);;MP3 (*.mp3);;"
                                          "WMA (*.wma);;WAV (*.wav);;OGG (*.ogg)"});
  for (int I = 0; I < 5; ++I) {
    const QTreeWidgetItem* Row = List()->topLevelItem(I);
    // Touch writes one byte, so no file has a tag: every row gets the iiNote state and icon, and
    // tag columns 1 to 3 stay empty.
    EXPECT_EQ(TForm1::RowState(Row), iiNote);
    EXPECT_EQ(Row->icon(0).cacheKey(), PvIcon(iiNote).cacheKey());
    for (int Column = 1; Column < 4; ++Column) EXPECT_TRUE(Row->text(Column).isEmpty());
  }

  // Cancelling changes nothing; the same file again is a row of its own.
  Trigger("N21");
  // The second N21 found OpenAnswers empty, so the dialog returned an empty list, which the form
  // takes as cancel and leaves the five rows alone.
  EXPECT_EQ(Rows().size(), 5);
  Services.OpenAnswers = {{Files[0]}};
  Trigger("Add1");
  EXPECT_EQ(Rows(), Files + QStringList{Files[0]});
  // The status counts only the files of the latest add, 1, not the six rows now listed.
  EXPECT_EQ(Child<QLabel>("sLabel1")->text(), "Файлов добавлено: 1");
}

TEST_F(FormTest, OpenDialogLetsTheWindowBreatheAfterEachFile) {
  Services.OpenAnswers = {{Touch("a.mp3"), Touch("b.mp3"), Touch("c.mp3")}};
  QStringList SeenStatus;
  // A queued call runs only when the loop processes pending events: after the first file.
  QMetaObject::invokeMethod(
      Form.get(),
      [&] {
        SeenStatus << Child<QLabel>("sLabel1")->text() << QString::number(List()->topLevelItemCount());
      },
      Qt::QueuedConnection);
  Trigger("N21");
  EXPECT_EQ(SeenStatus, QStringList({"Добавление файлов в список...", "1"}));
}

TEST_F(FormTest, FolderIsSearchedDepthFirstWithOrWithoutSubfolders) {
  // Audio files only: a cover or a playlist is never renamed from a tag it does not have.
  Touch("music/cover.jpg");
  // cover.jpg and list.m3u must not appear among the expected rows below.
  Touch("music/list.m3u");
  const QStringList Top{Touch("music/01.mp3"), Touch("music/d.OGG")};
  const QStringList Deep{Touch("music/CD1/a.mp3"), Touch("music/CD1/extra/b.mp3"),
                         Touch("music/CD1/z.mp3")};
  const QString Last = Touch("music/zz.mp3");
  QDir().mkpath(Temp.filePath("music/empty"));
  // A symbolic link from CD1 back to music makes a loop; the expected rows hold each file once, so
  // the search does not follow it back into music.
  QFile::link(Temp.filePath("music"), Temp.filePath("music/CD1/loop"));

  Services.FolderAnswers = {Temp.filePath("music")};
  Trigger("N35");
  // Depth first: the contents of CD1, with extra/b.mp3 between a.mp3 and z.mp3, come where CD1
  // falls among the names in music, before d.OGG, whose upper-case extension still counts as
  // audio.
  EXPECT_EQ(Rows(), QStringList({Top[0], Deep[0], Deep[1], Deep[2], Top[1], Last}));
  EXPECT_EQ(ListCaption(), "Список файлов (6)");

  Trigger("Clear1");
  Trigger("chAddSubFolders");
  EXPECT_FALSE(Item("chAddSubFolders")->isChecked());
  // Two answers for the next two searches: the path with a trailing slash must give the same
  // top-level files, and the empty folder adds nothing.
  Services.FolderAnswers = {Temp.filePath("music") + "/", Temp.filePath("music/empty")};
  Trigger("N35");
  Trigger("N35");
  EXPECT_EQ(Rows(), QStringList({Top[0], Top[1], Last}));

  EXPECT_EQ(Child<QLabel>("sLabel1")->text(), "Файлов добавлено: 0");  // the empty folder
  Trigger("N35");  // cancelled
  // FolderAnswers is used up, so the dialog returns an empty string and the list keeps its three
  // rows.
  EXPECT_EQ(Rows().size(), 3);
  EXPECT_EQ(Child<QLabel>("sLabel1")->text(), "Файлов добавлено: 0");
}

// Every dropped item is added; a folder adds its audio files, subfolders as "Добавлять подпапки" says.
TEST_F(FormTest, DropAddsEveryItemAndTheAudioFilesOfFolders) {
  const QList<QUrl> Urls{QUrl::fromLocalFile(Touch("1.mp3")), QUrl::fromLocalFile(Touch("notes.txt")),
                         QUrl::fromLocalFile(Touch("3.mp3"))};
  // notes.txt is listed: a dropped file is added whatever its extension, unlike the files found
  // inside a folder.
  EXPECT_TRUE(DropOn(Form.get(), List(), Urls));
  EXPECT_EQ(Rows(), QStringList({Urls[0].toLocalFile(), Urls[1].toLocalFile(), Urls[2].toLocalFile()}));

  const QString Deep = Touch("music/CD2/b.ogg"), Top = Touch("music/a.mp3");
  Touch("music/cover.jpg");
  const QUrl Music = QUrl::fromLocalFile(Temp.filePath("music") + "/");
  Trigger("Clear1");
  DropOn(Form.get(), List(), {Music, Urls[0]});
  // The folder's files come first, then the file dropped after it; a.mp3 precedes CD2, so the
  // capital letters of CD2 do not put it ahead.
  EXPECT_EQ(Rows(), QStringList({Top, Deep, Urls[0].toLocalFile()}));
  Trigger("Clear1");
  // The first drop of music took CD2/b.ogg, so subfolders were on; this trigger turns them off and
  // only a.mp3 is added.
  Trigger("chAddSubFolders");
  DropOn(Form.get(), List(), {Music});
  EXPECT_EQ(Rows(), QStringList{Top});
}

TEST_F(FormTest, CommandLineAddsEveryFileAndTheAudioFilesOfFolders) {
  const QString First = Touch("first.mp3"), Second = Touch("second.mp3");
  const QString Top = Touch("music/a.mp3"), Deep = Touch("music/CD2/b.wma");
  Touch("music/notes.txt");
  // The working folder is switched to Temp so that the relative names first.mp3 and music resolve
  // there, and it is restored after the loop.
  const QString Saved = QDir::currentPath();
  QDir::setCurrent(Temp.path());
  // Each case gives the arguments, the subfolder setting and the rows expected: an empty argument
  // adds nothing, a missing file is skipped while the others are added, and no arguments leave the
  // list empty.
  const struct {
    QStringList Arguments;
    bool SubFolders;
    QStringList Rows;
  } Cases[] = {
      {{First}, true, {First}},  // the context-menu entry
      {{Second, First}, true, {Second, First}},
      {{"first.mp3", ""}, true, {First}},  // a relative name becomes the full path
      {{"music", First}, true, {Top, Deep, First}},
      {{Temp.filePath("music")}, false, {Top}},
      {{Temp.filePath("missing.mp3"), Second}, true, {Second}},
      {{}, true, {}},
  };
  for (const auto& Case : Cases) {
    MakeForm(Case.Arguments);
    // The setting is applied after the window is built but before its first show, when the command
    // line is read.
    Item("chAddSubFolders")->setChecked(Case.SubFolders);
    ShowForm();
    Form->hide();
    Form->show();  // only the first show reads the command line
    EXPECT_EQ(Rows(), Case.Rows) << Case.Arguments.join(' ').toStdString();
  }
  QDir::setCurrent(Saved);
}

// Files keeps the full paths of 1.mp3 to 4.mp3, listed in that order by SetUp.
class FileListCommandsTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    for (const char* Name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3"}) Files << Touch(Name);
    for (const QString& File : Files) Form->AddFile(File);
  }
  QStringList Files;
};

TEST_F(FileListCommandsTest, RemoveSelectsTheRowAbove) {
  auto* Remove = Child<QToolButton>("sSpeedButton3");
  SelectRow(2);
  // After row 2 is removed, the row above it, index 1, is selected.
  QTest::mouseClick(Remove, Qt::LeftButton);
  EXPECT_EQ(Rows(), QStringList({Files[0], Files[1], Files[3]}));
  EXPECT_EQ(SelectedIndex(), 1);
  EXPECT_EQ(ListCaption(), "Список файлов (3)");

  // Row 0 has no row above it, so after N9 removes it nothing is selected.
  SelectRow(0);
  Trigger("N9");
  EXPECT_EQ(Rows(), QStringList({Files[1], Files[3]}));
  EXPECT_EQ(SelectedIndex(), -1);

  Trigger("Del1");  // nothing selected
  EXPECT_EQ(Rows().size(), 2);

  ShowForm();
  // The Delete key reaches the list only once it has the focus, hence setFocus after ShowForm.
  List()->setFocus();
  SelectRow(1);
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(Rows(), QStringList{Files[1]});
  // Row 1 of the two is removed, so the row above it, index 0, is selected.
  EXPECT_EQ(SelectedIndex(), 0);
}

TEST_F(FileListCommandsTest, ClearEmptiesTheList) {
  for (const char* Clear : {"Clear1", "N17"}) {
    // A row is added first so that the second pass, after the first clear, still has something to
    // empty.
    Form->AddFile(Files[0]);
    Trigger(Clear);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(ListCaption(), "Список файлов (0)");
  }
}

TEST_F(FileListCommandsTest, DeleteFromDiskAsksFirst) {
  Trigger("Del2");  // nothing selected: no question
  EXPECT_TRUE(Services.Boxes.empty());

  SelectRow(1);
  // Answering No leaves both the file and its row.
  Services.BoxAnswers = {QMessageBox::No};
  Trigger("N10");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  // A single file is named by its full path.
  EXPECT_EQ(Services.Boxes[0].Text, "Вы действительно хотите удалить файл?\n\n" + Files[1]);
  EXPECT_EQ(Services.Boxes[0].Default, QMessageBox::No);
  EXPECT_EQ(Services.Boxes[0].Title, "Подтверждение");
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Information);
  EXPECT_EQ(Services.Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(QFile::exists(Files[1]));
  EXPECT_EQ(Rows().size(), 4);

  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Del2");
  EXPECT_FALSE(QFile::exists(Files[1]));
  EXPECT_EQ(Rows(), QStringList({Files[0], Files[2], Files[3]}));
  EXPECT_EQ(ListCaption(), "Список файлов (3)");

  ShowForm();
  List()->setFocus();
  SelectRow(0);
  Services.BoxAnswers = {QMessageBox::Yes};
  // Shift+Delete on the list deletes from disk as Del2 does, after the same question.
  QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_FALSE(QFile::exists(Files[0]));
  EXPECT_EQ(Rows(), QStringList({Files[2], Files[3]}));
}

// The row of a file that could not be deleted stays, and the error box says why.
TEST_F(FileListCommandsTest, FailedDeleteKeepsTheRowAndShowsTheReason) {
  // Removing the file beforehand makes the deletion fail.
  QFile::remove(Files[2]);
  SelectRow(2);
  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Del2");
  EXPECT_EQ(Rows(), Files);
  // Two boxes: the question, answered Yes, then the error.
  ASSERT_EQ(Services.Boxes.size(), 2u);
  const auto& Error = Services.Boxes[1];
  EXPECT_EQ(Error.Icon, QMessageBox::Critical);
  EXPECT_EQ(Error.Title, "Parvolin");
  EXPECT_TRUE(Error.Text.contains(Files[2])) << Error.Text.toStdString();

  // The program goes on.
  SelectRow(3);
  // The earlier Yes was used up, so a new one is queued for the next question.
  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Del2");
  EXPECT_EQ(Rows(), QStringList({Files[0], Files[1], Files[2]}));
}

TEST_F(FileListCommandsTest, PlayAndPropertiesUseTheSelectedRow) {
  // With nothing selected, the play button and N12 do nothing.
  QTest::mouseClick(Child<QToolButton>("sSpeedButton4"), Qt::LeftButton);
  Trigger("N12");
  EXPECT_TRUE(Services.Opened.empty());
  EXPECT_TRUE(Services.Properties.isEmpty());

  SelectRow(1);
  QTest::mouseClick(Child<QToolButton>("sSpeedButton4"), Qt::LeftButton);
  Trigger("play1");
  // The play button and play1 each open the same file, so it appears twice.
  EXPECT_EQ(Services.Opened, std::vector<QUrl>(2, QUrl::fromLocalFile(Files[1])));

  QFile::remove(Files[1]);
  Trigger("play1");  // a missing file is not played, silently
  EXPECT_EQ(Services.Opened.size(), 2u);
  EXPECT_TRUE(Services.Boxes.empty());
  Trigger("N12");  // properties do not test the file first
  EXPECT_EQ(Services.Properties, QStringList{Files[1]});
}

// Several rows at once: removal takes them all and selects the row above the first; the delete
// question names every file and keeps them unless the user says yes.
TEST_F(FileListCommandsTest, SeveralSelectedRowsGoTogether) {
  // Clears the selection first so that only the listed rows end up selected.
  const auto Select = [this](std::initializer_list<int> ARows) {
    List()->clearSelection();
    for (int Row : ARows) List()->topLevelItem(Row)->setSelected(true);
  };
  Select({1, 3});
  Trigger("Del1");
  EXPECT_EQ(Rows(), QStringList({Files[0], Files[2]}));
  // Rows 1 and 3 went; the row above the first of them, row 0, is selected.
  EXPECT_EQ(SelectedIndex(), 0);
  EXPECT_EQ(ListCaption(), "Список файлов (2)");

  Select({0, 1});
  Trigger("Del2");  // the box was closed
  ASSERT_EQ(Services.Boxes.size(), 1u);
  // Several files are named by file name only, in row order, after their count.
  EXPECT_EQ(Services.Boxes[0].Text, "Вы действительно хотите удалить файлы (2)?\n\n1.mp3\n3.mp3");
  EXPECT_EQ(Services.Boxes[0].Default, QMessageBox::No);
  EXPECT_TRUE(QFile::exists(Files[0]) && QFile::exists(Files[2]));

  QFile::remove(Files[0]);  // cannot be deleted: its row stays, the other file goes
  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Del2");
  EXPECT_EQ(Rows(), QStringList{Files[0]});
  EXPECT_FALSE(QFile::exists(Files[2]));
  // Three boxes so far: the closed question, this question, and the error naming the file that
  // could not be deleted.
  ASSERT_EQ(Services.Boxes.size(), 3u);
  EXPECT_TRUE(Services.Boxes[2].Text.contains(Files[0]));

  QStringList Many;
  // Twelve rows m00 to m11 beside 1.mp3 make 13 selected; the question lists ten names, 1.mp3 and
  // m00 to m08, and counts the rest: 13 - 10 = 3.
  for (int I = 0; I < 12; ++I) Form->AddFile(Many.emplace_back(Touch(QString("m%1.mp3").arg(I, 2, 10, QChar('0')))));
  List()->selectAll();
  Trigger("Del2");
  EXPECT_TRUE(Services.Boxes.back().Text.startsWith("Вы действительно хотите удалить файлы (13)?\n\n1.mp3\nm00.mp3\n"));
  EXPECT_TRUE(Services.Boxes.back().Text.endsWith("\nm08.mp3\n…и ещё 3"));
}

// With no application for the file, for its folder or for a web page, the user is told.
TEST_F(FileListCommandsTest, AFileNoApplicationOpensIsReported) {
  // OpenFails makes every OpenUrl and ShowInFolder call its failure callback, so each of the three
  // commands shows a warning.
  Services.OpenFails = true;
  SelectRow(1);
  Trigger("play1");
  Form->AddFile(Files[2]);  // the tag component's file is the one the folder command opens
  Trigger("N6");
  Trigger("N5");
  ASSERT_EQ(Services.Boxes.size(), 3u);
  EXPECT_EQ(Services.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(Services.Boxes[0].Text, "Не удалось открыть «2.mp3»: в системе нет программы, которая бы это открыла");
  // N6 opens the folder of the tag component's file, Files[2], which was added last; the box names
  // that folder, Temp.
  EXPECT_TRUE(Services.Boxes[1].Text.contains("«" + Temp.path() + "»"));
  EXPECT_TRUE(Services.Boxes[2].Text.contains("https://"));
}

}  // namespace
