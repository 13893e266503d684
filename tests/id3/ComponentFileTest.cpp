// The component on real files: what the accessors and picture objects change reaches the
// file through a commit, and nothing else does.
#include <gtest/gtest.h>

#include "id3/PvId3v2.h"
#include "platform/PvCodePage.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

using pvmp3::TBytes;

namespace {

const TBytes Jpeg = TBytes("\xFF\xD8\xFF\xE0", 4) + "cover bytes";
const TBytes Png = TBytes("\x89PNG\r\n\x1A\n", 8) + "logo bytes";

// Builds an APIC body: encoding byte 0, the MIME type, its terminating zero, the picture type
// byte, an empty description ended by zero, then the data; for "image/jpeg" 14 bytes come before
// the data.
TBytes PictureBody(const TBytes& AMIMEType, int AType, const TBytes& AData) {
  return TBytes(1, '\0') + AMIMEType + TBytes(1, '\0') + static_cast<char>(AType) + TBytes(1, '\0') + AData;
}

// Answers empty when the picture holds no graphic or one that is not an encoded graphic, so
// comparing with it also checks emptiness.
std::string BytesOf(const TPvPicture& APicture) {
  const auto* Graphic = dynamic_cast<const TPvEncodedGraphic*>(APicture.Graphic());
  return Graphic != nullptr ? Graphic->Bytes() : std::string();
}

class ComponentFileTest : public ::testing::Test {
protected:
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
  void TearDown() override { ResetAnsiCodePage(); }

  // A file of version AMajor holding AFrames, then the audio.
  std::string Make(int AMajor, const TBytes& AFrames) {
    const std::string Path = FFolder.At("song.mp3");
    pvmp3::WriteFile(Path, pvmp3::Id3Tag(AMajor, AFrames, 0, 64) + FAudio);
    return Path;
  }
  // Reading again under the same file name keeps the same picture objects, so references taken
  // before Reopen stay usable.
  void Reopen() {
    Tag.Close();
    Tag.Open();
  }

  const TBytes FAudio = pvmp3::MpegFrames(4);
  TTempFolder FFolder;
  TPvID3v2 Tag{nullptr};
};

}  // namespace

// After the commit, only the logo's picture frame is left: the cleared cover made an empty frame,
// and so did the lead-artist read, and the commit writes neither; the audio at the end of the file
// is unchanged.
TEST_F(ComponentFileTest, PictureChangesReachTheFileAndAnEmptiedPictureLeavesIt) {
  const std::string Path = Make(3, pvmp3::Id3Frame(3, "TIT2", pvmp3::TextBody("Title")) +
                                       pvmp3::Id3Frame(3, "APIC", PictureBody("image/jpeg", ptCoverFront, Jpeg)));
  Tag.SetFileName(Path);
  Tag.Open();
  TPvID3Pictures& Pictures = Tag.Images().Pictures();
  EXPECT_EQ(BytesOf(Pictures.CoverFront()), Jpeg);
  // A read of a list adds a frame in memory only: it is empty and left out of the file.
  EXPECT_EQ(Tag.Texts().LeadArtist().Count(), 0);

  TPvPicture Logo;
  Logo.LoadFromBytes(Png, ".png");
  Pictures.SetBandLogotype(Logo);
  Tag.Images().Infos().SetBandLogotype(u"Логотип");
  Pictures.CoverFront().Clear();
  Tag.Commit();

  Reopen();
  EXPECT_EQ(Tag.GetFrameCountFor(fiPicture), 1u);
  EXPECT_FALSE(Tag.HasFrame(fiLeadArtist));
  EXPECT_TRUE(Pictures.CoverFront().Empty());
  EXPECT_EQ(BytesOf(Pictures.BandLogotype()), Png);
  EXPECT_EQ(TPvID3PictureFrame::Find(&Tag, ptBandLogotype)->MIMEType(), "image/png");
  EXPECT_EQ(Tag.Images().Infos().BandLogotype(), u"Логотип");
  EXPECT_EQ(Tag.Texts().Title(), u"Title");
  const TBytes Content = TTempFolder::Content(Path);
  EXPECT_EQ(Content.substr(Content.size() - FAudio.size()), FAudio);
}

TEST_F(ComponentFileTest, TheYearSurvivesACommitInEveryVersion) {
  // Each pass closes the previous file first; version 2.4 keeps the year in a recording-time
  // frame, the other versions in a year frame.
  for (int Major : {2, 3, 4}) {
    SCOPED_TRACE(Major);
    Tag.Close();
    Tag.SetFileName(Make(Major, pvmp3::Id3Frame(Major, Major == 2 ? "TT2" : "TIT2", pvmp3::TextBody("t"))));
    Tag.Open();
    EXPECT_EQ(Tag.Texts().Year(), 0u);
    Tag.Texts().SetYear(1988);
    Tag.Commit();
    Reopen();
    EXPECT_EQ(Tag.Texts().Year(), 1988u);
    EXPECT_TRUE(Tag.HasFrame(Major == 4 ? fiRecordingTime : fiYear));
  }
}

// CopyToID3v1 appends a 128-byte tag built from the texts in memory, with the title in the 1251
// page set by SetUp.
TEST_F(ComponentFileTest, CopyToID3v1AppendsTheTagAndLeavesTheID3v2TagAlone) {
  const std::string Path = Make(4, pvmp3::Id3Frame(4, "TIT2", pvmp3::TextBody("old")));
  const size_t Size = TTempFolder::Content(Path).size();
  Tag.SetFileName(Path);
  Tag.Open();
  Tag.Texts().SetTitle(u"Кукушка");
  Tag.Texts().SetTrackNum(u"3/9");
  ASSERT_TRUE(Tag.CopyToID3v1(true));
  const TBytes Content = TTempFolder::Content(Path);
  ASSERT_EQ(Content.size(), Size + 128);
  const TBytes V1 = Content.substr(Size);
  EXPECT_EQ(V1.substr(0, 10), "TAG\xCA\xF3\xEA\xF3\xF8\xEA\xE0");  // Windows-1251
  // Byte 126 is the ID3v1.1 track number, taken from the "3" of "3/9".
  EXPECT_EQ(V1[126], 3);
  // The tag in memory was not committed.
  Reopen();
  EXPECT_EQ(Tag.Texts().Title(), u"old");
  EXPECT_FALSE(Tag.HasFrame(fiTrackNum));
}
