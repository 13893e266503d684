// The code page choice in «Установки»: rows are read again in the page chosen, and the choice
// comes back in the next run.
#include <QComboBox>
#include <QSettings>

#include "TagFiles.h"
#include "platform/PvCodePage.h"

namespace {

class CodePageChoiceTest : public TagFormTest {
protected:
  void TearDown() override {
    QSettings(QStringLiteral("Parvolin"), QStringLiteral("Parvolin")).clear();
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

}  // namespace
