// The code page choice in «Установки»: rows are read again in the page chosen, and the choice
// comes back in the next run.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QSettings>

#include "TagFiles.h"
#include "app/PvSettings.h"
#include "platform/PvCodePage.h"

namespace {

class CodePageChoiceTest : public TagFormTest {
protected:
  void TearDown() override {
    PvSettingsFile().clear();
    ResetAnsiCodePage();
  }
  void Choose(const char* AName) {
    auto* Box = Child<QComboBox>("cbCodePage");
    Box->setCurrentIndex(Box->findData(QString::fromLatin1(AName)));
  }
  // A 2.3 tag whose title is an ISO-8859-1 frame in KOI8-R.
  QString Koi8Mp3(const QString& ARelative, const std::u16string& ATitle) {
    using namespace pvmp3;
    const QString Path = Temp.filePath(ARelative);
    const TBytes Title = EncodeCodePage(ATitle, TPvAnsiCodePage::cpKOI8_R);
    WriteFile(Native(Path), Id3Tag(3, Id3Frame(3, "TIT2", TextBody(Title)), 0, 64) + MpegFrames(3));
    return Path;
  }
};

TEST_F(CodePageChoiceTest, RowsAreReadAgainInTheChosenPageAndTheChoiceIsRemembered) {
  Choose("cp1251");
  Form->AddFile(Koi8Mp3("koi.mp3", u"Группа крови"));
  EXPECT_NE(Column(0, 2), QStringLiteral("Группа крови"));
  Choose("auto");
  EXPECT_EQ(Column(0, 2), QStringLiteral("Группа крови"));
  EXPECT_EQ(CodePageSetting(), std::nullopt);

  Choose("koi8-r");
  SetCodePageSetting(std::nullopt);  // as a new run starts
  MakeForm({});
  EXPECT_EQ(Child<QComboBox>("cbCodePage")->currentData().toString(), QStringLiteral("koi8-r"));
  EXPECT_EQ(CodePageSetting(), TPvAnsiCodePage::cpKOI8_R);
}

TEST_F(CodePageChoiceTest, FixEncodingConvertsTheTickedFilesOfTheTable) {
  Choose("cp1251");
  const QString First = Koi8Mp3("first.mp3", u"Группа крови"), Second = Koi8Mp3("second.mp3", u"Кукушка");
  Form->AddFile(First);
  Form->AddFile(Second);
  Form->AddFile(Mp3("ascii.mp3", {u"", u"", u"Let It Be", u""}));
  const std::string SecondBytes = pvmp3::ReadFile(Native(Second));
  int TableRows = -1;
  QString Before, After;
  QTimer::singleShot(0, [&] {
    auto* Dialog = QApplication::activeModalWidget();
    ASSERT_NE(Dialog, nullptr);
    auto* Table = Dialog->findChild<QTableWidget*>(QStringLiteral("FixEncodingTable"));
    TableRows = Table->rowCount();
    After = Table->item(0, 4)->text();
    Before = Table->item(0, 3)->text();
    Table->item(1, 0)->setCheckState(Qt::Unchecked);
    Dialog->findChild<QPushButton*>(QStringLiteral("FixEncodingConvert"))->click();
  });
  Trigger("FixEncoding1");
  EXPECT_EQ(TableRows, 2);  // the plain ASCII file needs nothing
  EXPECT_EQ(After, QStringLiteral("TIT2: Группа крови"));
  EXPECT_EQ(Before, QStringLiteral("TIT2: ") + QString::fromStdU16String(DecodeCodePage(
                        EncodeCodePage(u"Группа крови", TPvAnsiCodePage::cpKOI8_R), TPvAnsiCodePage::cpISO_8859_1)));
  EXPECT_EQ(ReadFileTags(First).Title, u"Группа крови");
  EXPECT_EQ(pvmp3::ReadFile(Native(Second)), SecondBytes);
  EXPECT_EQ(Column(0, 2), QStringLiteral("Группа крови"));  // now Unicode, whatever the page
}

// The conversion is a run of the journal: the status line offers to take it back, and
// «Отменить переименование» asks about a conversion, then gives the files back their bytes.
TEST_F(CodePageChoiceTest, FixEncodingIsTakenBackByUndo) {
  qputenv("XDG_STATE_HOME", Temp.filePath("state").toUtf8());
  const QStringList Files{Koi8Mp3("first.mp3", u"Группа крови"), Koi8Mp3("second.mp3", u"Кукушка")};
  std::vector<std::string> Bytes;
  for (const QString& File : Files) {
    Form->AddFile(File);
    Bytes.push_back(pvmp3::ReadFile(Native(File)));
  }
  TriggerAndPress("FixEncoding1", "FixEncodingConvert");
  EXPECT_EQ(Status(), "Кодировка исправлена в файлах: 2. Отменить переименование — Ctrl+Z");
  EXPECT_TRUE(pvmp3::ReadFile(Native(Files[0])) != Bytes[0]);

  Services.BoxAnswers = {QMessageBox::Yes};
  Trigger("Undo1");
  ASSERT_EQ(Services.Boxes.size(), 1u);
  EXPECT_EQ(Services.Boxes[0].Text, "Вернуть прежние теги файлам последнего исправления кодировки?\nПапка: " +
                                        Temp.path() + "\nФайлов: 2");
  for (size_t I = 0; I < Bytes.size(); ++I) EXPECT_TRUE(pvmp3::ReadFile(Native(Files[static_cast<qsizetype>(I)])) == Bytes[I]);
  EXPECT_EQ(Rows(), Files);
  EXPECT_EQ(Status(), "Отменено. Возвращено файлов: 2");
}

// A file whose tag the conversion must not write (a frame after the title cannot be walked) is
// told in Russian, naming the file, once the batch is over and the window no longer busy; the
// other file is converted.
TEST_F(CodePageChoiceTest, AFileTheConversionCannotWriteIsToldOnceTheBatchIsOver) {
  using namespace pvmp3;
  const QString Damaged = Temp.filePath("Кино.mp3");
  const TBytes Frames = Id3Frame(3, "TIT2", TextBody(EncodeCodePage(u"Группа крови", TPvAnsiCodePage::cpKOI8_R))) +
                        "TALB" + BigEndian(5000, 4) + TBytes(2, '\0') + TextBody("abc") + TBytes(40, '\0');
  WriteFile(Native(Damaged), Id3Header(3, 0, static_cast<uint32_t>(Frames.size())) + Frames + MpegFrames(3));
  const QString Good = Koi8Mp3("good.mp3", u"Кукушка");
  Form->AddFile(Damaged);
  Form->AddFile(Good);
  const std::string Before = ReadFile(Native(Damaged));
  bool BusyAtBox = true;
  Services.OnBox = [&] { BusyAtBox = Form->Busy(); };
  TriggerAndPress("FixEncoding1", "FixEncodingConvert");
  EXPECT_TRUE(ReadFile(Native(Damaged)) == Before);
  EXPECT_EQ(ReadFileTags(Good).Title, u"Кукушка");
  ExpectRussianFailureOf(Damaged);
  EXPECT_FALSE(BusyAtBox);
}

}  // namespace
