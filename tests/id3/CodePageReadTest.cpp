// Reading a file's 8-bit text in its own code page: found from its ISO-8859-1 frames and its
// ID3v1 tag together under the auto setting, or named by the setting.
#include <gtest/gtest.h>

#include "id3/PvId3v1.h"
#include "id3/PvId3v2.h"
#include "platform/PvCodePage.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

using pvmp3::TBytes;

namespace {

// Runs each test with no code-page setting (the auto guess) unless the test sets one itself;
// TearDown restores the ANSI page.
class CodePageReadTest : public ::testing::Test {
protected:
  void SetUp() override { SetCodePageSetting(std::nullopt); }
  void TearDown() override { ResetAnsiCodePage(); }

  // A 2.3 tag with the title, artist and album as ISO-8859-1 frames in APage, and an ID3v1
  // tag with the title.
  std::string Make(TPvAnsiCodePage APage, const std::u16string& ATitle, const std::u16string& AArtist,
                   const std::u16string& AAlbum) {
    // Encodes the three text frames and the ID3v1 title with one page, so both sources point to
    // APage.
    const auto Bytes = [&](const std::u16string& AText) { return EncodeCodePage(AText, APage); };
    const TBytes Frames = pvmp3::Id3Frame(3, "TIT2", pvmp3::TextBody(Bytes(ATitle))) +
                          pvmp3::Id3Frame(3, "TPE1", pvmp3::TextBody(Bytes(AArtist))) +
                          pvmp3::Id3Frame(3, "TALB", pvmp3::TextBody(Bytes(AAlbum))) +
                          pvmp3::Id3Frame(3, "TCOP", pvmp3::Utf16TextBody(u"© Кино"));
    // Every call writes to the same song.mp3, so a later Make replaces the file an earlier one
    // wrote.
    const std::string Path = FFolder.At("song.mp3");
    pvmp3::WriteFile(Path, pvmp3::Id3Tag(3, Frames, 0, 64) + FAudio + pvmp3::Id3v1Tag(Bytes(ATitle)));
    return Path;
  }
  // Closes first so the one fixture tag can be reused across the loop iterations; Open is where
  // the page is found.
  void Open(const std::string& APath) {
    Tag.Close();
    Tag.SetFileName(APath);
    Tag.Open();
  }

  const TBytes FAudio = pvmp3::MpegFrames(4);
  TTempFolder FFolder;
  TPvID3v2 Tag{nullptr};
};

// Each case is written in its page and must be guessed as that page with confidence above 0.5; the
// texts must then decode back to the originals, including the empty album in the CP866 case.
TEST_F(CodePageReadTest, AutoReadsEachFileInItsOwnPage) {
  struct Case {
    TPvAnsiCodePage Page;
    std::u16string Title, Artist, Album;
  };
  const Case Cases[] = {
      {TPvAnsiCodePage::cpWindows1251, u"Группа крови", u"Кино", u"Группа крови"},
      {TPvAnsiCodePage::cpKOI8_R, u"Что такое осень", u"ДДТ", u"Актриса весна"},
      {TPvAnsiCodePage::cpCP866, u"Город золотой", u"Аквариум", u""},
      {TPvAnsiCodePage::cpISO_8859_1, u"Désenchantée", u"Mylène Farmer", u"L'autre..."},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(CodePageName(C.Page)));
    Open(Make(C.Page, C.Title, C.Artist, C.Album));
    // ASSERT stops the case before CodePage() is read through when no page was found.
    ASSERT_TRUE(Tag.CodePage());
    EXPECT_EQ(Tag.CodePage()->Page, C.Page);
    EXPECT_GT(Tag.CodePage()->Confidence, 0.5);
    EXPECT_EQ(Tag.Texts().Title(), C.Title);
    EXPECT_EQ(Tag.Texts().Album(), C.Album);
    EXPECT_EQ(Tag.Texts().LeadArtist().Strings(0), C.Artist);
  }
}

// The first file's frame is plain ASCII, so only the KOI8-R ID3v1 title can name the page; in the
// second file every text, the ID3v1 title included, is ASCII, so no page is reported and the title
// reads unchanged.
TEST_F(CodePageReadTest, TheId3v1TagCountsAndAsciiNeedsNoPage) {
  // The frames hold plain ASCII; only the ID3v1 title tells the page.
  const TBytes Frames = pvmp3::Id3Frame(3, "TPE1", pvmp3::TextBody("DDT"));
  const std::string Path = FFolder.At("v1.mp3");
  pvmp3::WriteFile(Path, pvmp3::Id3Tag(3, Frames, 0, 64) + FAudio +
                             pvmp3::Id3v1Tag(EncodeCodePage(u"Что такое осень", TPvAnsiCodePage::cpKOI8_R)));
  Open(Path);
  ASSERT_TRUE(Tag.CodePage());
  EXPECT_EQ(Tag.CodePage()->Page, TPvAnsiCodePage::cpKOI8_R);

  Open(Make(TPvAnsiCodePage::cpWindows1251, u"Let It Be", u"The Beatles", u""));
  EXPECT_FALSE(Tag.CodePage());
  EXPECT_EQ(Tag.Texts().Title(), u"Let It Be");
}

// The file is written in KOI8-R, but the 1251 setting wins without guessing (confidence 1.0), so
// the title reads as the KOI8-R bytes decoded as 1251, not as the original text.
TEST_F(CodePageReadTest, ASettingReadsEveryFileInItsPage) {
  const std::string Path = Make(TPvAnsiCodePage::cpKOI8_R, u"Кукушка", u"Кино", u"");
  SetCodePageSetting(TPvAnsiCodePage::cpWindows1251);
  Open(Path);
  ASSERT_TRUE(Tag.CodePage());
  EXPECT_EQ(Tag.CodePage()->Page, TPvAnsiCodePage::cpWindows1251);
  EXPECT_EQ(Tag.CodePage()->Confidence, 1.0);
  EXPECT_EQ(Tag.Texts().Title(), DecodeCodePage(EncodeCodePage(u"Кукушка", TPvAnsiCodePage::cpKOI8_R),
                                                TPvAnsiCodePage::cpWindows1251));
}

// The last 128 bytes are the ID3v1 tag, and a commit that changes only the album must leave them
// byte for byte; the reopened tag must still read the old title and the new album.
TEST_F(CodePageReadTest, ACommitKeepsTheTextsAndTheId3v1Tag) {
  for (TPvAnsiCodePage Page : {TPvAnsiCodePage::cpKOI8_R, TPvAnsiCodePage::cpISO_8859_1}) {
    SCOPED_TRACE(std::string(CodePageName(Page)));
    const bool Latin = Page == TPvAnsiCodePage::cpISO_8859_1;
    const std::u16string Title = Latin ? u"Désenchantée" : u"Что такое осень";
    const std::string Path = Make(Page, Title, Latin ? u"Mylène Farmer" : u"ДДТ", u"");
    const TBytes Before = TTempFolder::Content(Path);
    Open(Path);
    Tag.Texts().SetAlbum(Latin ? u"Ainsi soit je…" : u"Это всё");
    Tag.Commit();
    const TBytes After = TTempFolder::Content(Path);
    EXPECT_EQ(After.substr(After.size() - 128), Before.substr(Before.size() - 128));
    Open(Path);
    EXPECT_EQ(Tag.Texts().Title(), Title);
    EXPECT_EQ(Tag.Texts().Album(), Latin ? u"Ainsi soit je…" : u"Это всё");
  }
}

}  // namespace
