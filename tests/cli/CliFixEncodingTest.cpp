// `fix-encoding`: only the ISO-8859-1 frames with text beyond ASCII are rewritten, as Unicode;
// every other frame, the audio and the ID3v1 tag keep their bytes.
#include "CliTestSupport.h"

#include <map>

#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// The frames of the tag at the start of AFile by identifier (2.3 and 2.4 layouts), the body
// as stored; and what follows the tag area.
struct TStored {
  // Keyed by the 4-character identifier, so a second frame with the same identifier would replace
  // the first; TagFile writes each identifier once, so nothing is lost here.
  std::map<std::string, TBytes> Frames;
  // Every byte from 10 plus the header's tag size onward: the audio frames and the ID3v1 tag.
  TBytes AfterTag;
};

// Reads the major version from byte 3 and the tag size from bytes 6 to 9, then walks the frames. A
// frame's flags are not kept, so two frames that differ only in flags compare equal.
TStored Stored(const TBytes& AFile) {
  TStored Result;
  const auto Byte = [&](size_t I) { return static_cast<uint8_t>(AFile[I]); };
  const int Major = Byte(3);
  uint32_t TagSize = 0;
  // The tag size is syncsafe, 7 bits per byte: bytes 00 00 02 01 give (2 << 7) | 1 = 257.
  for (size_t I = 6; I < 10; ++I) TagSize = TagSize << 7 | Byte(I);
  // A whole 10-byte frame header must fit inside the tag area, and a zero byte where an identifier
  // should start ends the walk at the padding.
  for (size_t I = 10; I + 10 <= 10 + TagSize && AFile[I] != '\0';) {
    uint32_t Size = 0;
    // A 2.4 frame size is syncsafe and a 2.3 size is a plain 32-bit number: bytes 00 00 01 00 read
    // as 128 in 2.4 and as 256 in 2.3.
    for (size_t J = I + 4; J < I + 8; ++J) Size = Major == 4 ? Size << 7 | Byte(J) : Size << 8 | Byte(J);
    // The body starts after the 4-byte identifier, the 4-byte size and the 2 flag bytes.
    Result.Frames[AFile.substr(I, 4)] = AFile.substr(I + 10, Size);
    I += 10 + Size;
  }
  Result.AfterTag = AFile.substr(10 + TagSize);
  return Result;
}

TBytes Page(const std::u16string& AText, TPvAnsiCodePage APage) { return EncodeCodePage(AText, APage); }

// Encoding byte 1 (UTF-16 with byte-order mark), then FF FE for little-endian, then each code unit
// low byte first: U+041A is stored as 1A 04.
TBytes Utf16Body(const std::u16string& AText) {
  TBytes Body = "\x01\xFF\xFE";
  for (char16_t C : AText) Body += {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
  return Body;
}

// Title, artist and comment in APage, a year in ASCII, a UTF-16 frame, a picture; an ID3v1 tag.
TBytes TagFile(int AMajor, TPvAnsiCodePage APage, const std::u16string& ATitle, const std::u16string& AArtist) {
  // Only TIT2, TPE1 and COMM carry the page's bytes, which is where the "3 frames" in the run's
  // output comes from. The year is pure ASCII, TCOP is already UTF-16, and APIC holds binary image
  // data, so all three must come through unchanged.
  const TBytes Frames = Id3Frame(AMajor, "TIT2", TextBody(Page(ATitle, APage))) +
                        Id3Frame(AMajor, "TPE1", TextBody(Page(AArtist, APage))) +
                        Id3Frame(AMajor, AMajor == 4 ? "TDRC" : "TYER", TextBody("1988")) +
                        Id3Frame(AMajor, "COMM", TextBody("eng" + TBytes(1, '\0') + Page(ATitle, APage))) +
                        Id3Frame(AMajor, "TCOP", Utf16Body(u"© Кино")) +
                        Id3Frame(AMajor, "APIC", TextBody(TBytes("image/png\0\x03\0", 12) + "\x89PNG data"));
  // The ID3v1 tag also holds the title in the page, so the comparison of the bytes after the tag
  // shows that fix-encoding leaves it alone.
  return Id3Tag(AMajor, Frames, 0, 16) + MpegFrames(20) + Id3v1Tag(Page(ATitle, APage));
}

class CliFixEncoding : public ::testing::Test {
protected:
  // With no code page setting, the page is detected for each file. TearDown resets the
  // process-wide page so that later tests start from the default.
  void SetUp() override { SetCodePageSetting(std::nullopt); }
  void TearDown() override { ResetAnsiCodePage(); }
  TTempFolder Folder;
};

TEST_F(CliFixEncoding, RewritesOnlyTheEightBitFramesAsUnicode) {
  struct Case {
    int Major;
    TPvAnsiCodePage Page;
    std::u16string Title, Artist;
    const char* PageName;
    // The encoding byte each converted frame must carry: 1 (UTF-16) in a 2.3 tag and 3 (UTF-8) in
    // a 2.4 tag.
    char UnicodeByte;
  };
  // The Latin case counts because its text still goes beyond ASCII, so it is rewritten even though
  // ISO-8859-1 is the page it was written in.
  const Case Cases[] = {
      {3, TPvAnsiCodePage::cpKOI8_R, u"Что такое осень", u"ДДТ", "koi8-r", '\x01'},
      {4, TPvAnsiCodePage::cpWindows1251, u"Группа крови", u"Кино", "cp1251", '\x03'},
      {3, TPvAnsiCodePage::cpISO_8859_1, u"Désenchantée", u"Mylène Farmer", "latin1", '\x01'},
      {4, TPvAnsiCodePage::cpCP866, u"Город золотой", u"Аквариум", "cp866", '\x03'},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.PageName);
    const std::string File = Folder.Make("song.mp3", TagFile(C.Major, C.Page, C.Title, C.Artist));
    const TStored Before = Stored(TTempFolder::Content(File));

    const TCliResult Dry = RunCli({"fix-encoding", "--dry-run", "--json", File});
    EXPECT_EQ(Dry.Code, 0) << Dry.Err;
    const json Plan = json::parse(Dry.Out)[0];
    EXPECT_EQ(Plan["codepage"], C.PageName);
    EXPECT_EQ(Plan["status"], "planned");
    // The dry run must leave every stored frame body exactly as it was.
    EXPECT_EQ(Stored(TTempFolder::Content(File)).Frames, Before.Frames);

    const TCliResult Run = RunCli({"fix-encoding", File});
    EXPECT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Out, File + ": " + C.PageName + ", 3 frames\n");
    const TStored After = Stored(TTempFolder::Content(File));
    // The comparison starts at the first MPEG sync bytes, so a rewritten tag area of a different
    // size cannot hide a change to the audio or the ID3v1 tag.
    EXPECT_EQ(After.AfterTag.substr(After.AfterTag.find("\xFF\xFB")),
              Before.AfterTag.substr(Before.AfterTag.find("\xFF\xFB")));
    // TYER is present only in the 2.3 cases and TDRC only in the 2.4 cases, so count() skips
    // whichever one is absent.
    for (const char* Kept : {"TYER", "TDRC", "TCOP", "APIC"})
      if (Before.Frames.count(Kept)) {
        EXPECT_EQ(After.Frames.at(Kept), Before.Frames.at(Kept)) << Kept;
      }
    for (const char* Converted : {"TIT2", "TPE1", "COMM"}) EXPECT_EQ(After.Frames.at(Converted)[0], C.UnicodeByte);

    // Reading the file back shows that the new Unicode text decodes to the original characters.
    const json Report = InfoJson({File})[0];
    EXPECT_EQ(FrameOf(Report, "TIT2")["text"], Utf16ToUtf8(C.Title));
    EXPECT_EQ(FrameOf(Report, "TPE1")["text"], Utf16ToUtf8(C.Artist));
    EXPECT_EQ(FrameOf(Report, "COMM")["text"], Utf16ToUtf8(C.Title));
  }
}

// Encoding byte 7 is not defined by any ID3 version, so that file is an error and the exit status
// is 1. The ASCII file has nothing to convert, so it reports "unchanged" with no code page.
// Neither file's bytes change.
TEST_F(CliFixEncoding, UnreadableAndAsciiFilesAreLeftAsTheyAre) {
  const std::string Broken = Folder.Make("broken.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TBytes("\x07" "abc", 4))));
  const std::string Ascii = MakeMp3(Folder, "ascii.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Let It Be"))));
  const TBytes BrokenBytes = TTempFolder::Content(Broken), AsciiBytes = TTempFolder::Content(Ascii);
  const TCliResult R = RunCli({"fix-encoding", "--json", Broken, Ascii});
  EXPECT_EQ(R.Code, 1);
  EXPECT_NE(R.Err.find("broken.mp3: "), std::string::npos);
  const json Results = json::parse(R.Out);
  EXPECT_EQ(Results[0]["status"], "error");
  EXPECT_EQ(Results[1]["status"], "unchanged");
  EXPECT_EQ(Results[1]["codepage"], nullptr);
  EXPECT_EQ(TTempFolder::Content(Broken), BrokenBytes);
  EXPECT_EQ(TTempFolder::Content(Ascii), AsciiBytes);
}

TEST_F(CliFixEncoding, FromNamesThePage) {
  const std::string File =
      Folder.Make("song.mp3", TagFile(3, TPvAnsiCodePage::cpWindows1251, u"Группа крови", u"Кино"));
  // --from forces the page even though the file was written in cp1251. The plan then reports
  // confidence 1.0, "after" as those bytes read as KOI8-R, and "before" as the same bytes read as
  // ISO-8859-1.
  const json Plan = json::parse(RunCli({"fix-encoding", "--dry-run", "--json", "--from", "koi8-r", File}).Out)[0];
  EXPECT_EQ(Plan["codepage"], "koi8-r");
  EXPECT_EQ(Plan["confidence"], 1.0);
  EXPECT_EQ(FrameOf(Plan, "TIT2")["after"],
            Utf16ToUtf8(DecodeCodePage(Page(u"Группа крови", TPvAnsiCodePage::cpWindows1251),
                                       TPvAnsiCodePage::cpKOI8_R)));
  EXPECT_EQ(FrameOf(Plan, "TIT2")["before"],
            Utf16ToUtf8(DecodeCodePage(Page(u"Группа крови", TPvAnsiCodePage::cpWindows1251),
                                       TPvAnsiCodePage::cpISO_8859_1)));
  // An unknown page name is a usage error and gives exit status 2, not 1.
  EXPECT_EQ(RunCli({"fix-encoding", "--from", "ebcdic", File}).Code, 2);
}

}  // namespace
