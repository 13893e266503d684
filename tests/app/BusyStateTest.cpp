#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "TagFiles.h"
#include "app/PvIcons.h"

namespace {

// Every command that changes the list or the files.
constexpr const char* ListCommands[] = {"Button2", "sSpeedButton2", "sSpeedButton3", "sGroupBox1",
                                        "Add1",    "Del1",          "Del2",          "Clear1",
                                        "N21",     "N35",           "N9",            "N10",
                                        "N17",     "ID31",          "FixEncoding1",  "FillFromNames1"};

class BusyStateTest : public TagFormTest {
protected:
  void SetUp() override {
    TagFormTest::SetUp();
    Form->SetBreatheInterval(0);
  }
  QStringList EnabledCommands() {
    QStringList Result;
    for (const char* Name : ListCommands) {
      QObject* Command = Child<QObject>(Name);
      const bool Enabled = qobject_cast<QAction*>(Command) ? qobject_cast<QAction*>(Command)->isEnabled()
                                                            : qobject_cast<QWidget*>(Command)->isEnabled();
      if (Enabled) Result << Name;
    }
    return Result;
  }
  QPushButton* Stop() { return Child<QPushButton>("btnStop"); }
  // Runs AAction once, at the first time the window lets pending events through.
  void AtFirstBreath(const std::function<void()>& AAction) {
    QMetaObject::invokeMethod(Form.get(), AAction, Qt::QueuedConnection);
  }
  void Start() { QTest::mouseClick(Child<QPushButton>("Button2"), Qt::LeftButton); }
  QStringList FilesIn() { return QDir(Temp.path()).entryList(QDir::Files, QDir::Name); }
  QStringList Mp3s(int ACount) {
    QStringList Files;
    for (int I = 1; I <= ACount; ++I)
      Files << Mp3(QString("%1.mp3").arg(I), {u"A", u"", QString("T%1").arg(I).toStdU16String()});
    return Files;
  }
  static QStringList AllCommands() {
    QStringList Result;
    for (const char* Name : ListCommands) Result << Name;
    return Result;
  }
};

// While files are added or renamed, no command that changes the list or the files can run: a
// second run, an add, a removal, a drop all do nothing; afterwards all are back.
TEST_F(BusyStateTest, ListCommandsAreOffWhileAddingOrRenaming) {
  const QStringList Files = Mp3s(3);
  for (const bool Renaming : {false, true}) {
    QStringList SeenEnabled;
    bool StopOn = false;
    AtFirstBreath([&] {
      SeenEnabled = EnabledCommands();
      if (List()->header()->sectionsClickable()) SeenEnabled << "header";
      StopOn = Stop()->isEnabled();
      Services.OpenAnswers = {{Files[0]}};
      Services.FolderAnswers = {Temp.path()};
      SelectRow(0);
      Services.BoxAnswers = {QMessageBox::Yes};
      for (const char* Name : {"Clear1", "Del1", "Del2", "N21", "N35", "ID31"}) Trigger(Name);
      Child<QToolButton>("sSpeedButton3")->click();
      Child<QPushButton>("Button2")->click();
      Form->sListView1DblClick();
      DropOn(Form.get(), List(), {QUrl::fromLocalFile(Files[1])});
    });
    if (Renaming) {
      Start();
      EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T1.mp3"), Temp.filePath("A - T2.mp3"),
                                     Temp.filePath("A - T3.mp3")}));
      EXPECT_EQ(Status(), "Готово. Отменить переименование — Ctrl+Z");
    } else {
      Services.OpenAnswers = {Files};
      Trigger("N21");
      EXPECT_EQ(Rows(), Files);
      EXPECT_EQ(Status(), "Файлов добавлено: 3");
    }
    EXPECT_EQ(SeenEnabled, QStringList()) << "renaming: " << Renaming;
    EXPECT_TRUE(StopOn);
    EXPECT_EQ(FilesIn().size(), 3);
    EXPECT_TRUE(Services.Boxes.empty());
    EXPECT_EQ(EnabledCommands(), AllCommands());
    EXPECT_FALSE(Stop()->isEnabled());
    EXPECT_EQ(ListCaption(), "Список файлов (3)");
  }
}

// «Стоп» ends an add after the current file: the rows added so far stay, the status says so.
TEST_F(BusyStateTest, StopEndsAnAddAfterTheCurrentFile) {
  const QStringList Files = Mp3s(4);
  AtFirstBreath([&] { QTest::mouseClick(Stop(), Qt::LeftButton); });
  Services.OpenAnswers = {Files};
  Trigger("N21");
  EXPECT_EQ(Rows(), QStringList{Files[0]});
  EXPECT_EQ(TagColumns(0), QStringList({"A", "T1", ""}));
  EXPECT_EQ(Status(), "Остановлено. Файлов добавлено: 1");
  EXPECT_EQ(ListCaption(), "Список файлов (1)");
  EXPECT_EQ(EnabledCommands(), AllCommands());
  EXPECT_FALSE(Stop()->isEnabled());

  // The next add is not stopped by the old request; the status starts afresh.
  Services.OpenAnswers = {Files.mid(1)};
  Trigger("N21");
  EXPECT_EQ(Rows(), Files);
  EXPECT_EQ(Status(), "Файлов добавлено: 3");
}

// «Стоп» while the tags are read moves nothing; while files move, the run ends after the file
// that moved last. Rows always show where the files are, and a new run finishes the job.
TEST_F(BusyStateTest, StopLeavesTheListAsTheFilesAre) {
  const QStringList Files = Mp3s(3);
  for (const QString& File : Files) Form->AddFile(File);

  AtFirstBreath([&] { Stop()->click(); });
  Start();
  EXPECT_EQ(Rows(), Files);
  EXPECT_EQ(FilesIn(), QStringList({"1.mp3", "2.mp3", "3.mp3"}));
  EXPECT_EQ(Status(), "Остановлено. Переименовано файлов: 0");
  for (int Row = 0; Row < 3; ++Row) EXPECT_EQ(TForm1::RowState(List()->topLevelItem(Row)), iiNote);

  // Pressed as the first file gets its new name.
  const auto Connection = QObject::connect(List()->model(), &QAbstractItemModel::dataChanged, [&] {
    if (Rows().first() != Files[0]) Stop()->click();
  });
  Start();
  QObject::disconnect(Connection);
  EXPECT_EQ(Rows(), QStringList({Temp.filePath("A - T1.mp3"), Files[1], Files[2]}));
  EXPECT_EQ(FilesIn(), QStringList({"2.mp3", "3.mp3", "A - T1.mp3"}));
  EXPECT_EQ(TForm1::RowState(List()->topLevelItem(0)), iiTick);
  EXPECT_EQ(TForm1::RowState(List()->topLevelItem(1)), iiNote);
  EXPECT_EQ(Status(), "Остановлено. Переименовано файлов: 1. Отменить переименование — Ctrl+Z");
  EXPECT_EQ(EnabledCommands(), AllCommands());

  Start();
  EXPECT_EQ(FilesIn(), QStringList({"A - T1.mp3", "A - T2.mp3", "A - T3.mp3"}));
  EXPECT_EQ(Status(), "Готово. Отменить переименование — Ctrl+Z");
}

// Closing the window during a run stops it after the current file; the program does not go on
// renaming behind a closed window.
TEST_F(BusyStateTest, ClosingTheWindowStopsTheRun) {
  for (const QString& File : Mp3s(3)) Form->AddFile(File);
  ShowForm();
  AtFirstBreath([&] { Form->close(); });
  Start();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(FilesIn(), QStringList({"1.mp3", "2.mp3", "3.mp3"}));
}

}  // namespace
