/*
 * These tests check `info` on MP3 files built byte by byte with the shared helpers. The CLI runs
 * either through InfoJson, which returns the JSON report, or through RunCli or a shell, for the
 * readable listing, exit status and streams. They cover the keys of each frame class, tag versions
 * and header flags, the audio header, ID3v1 tags at every kind of file end, code pages, per-file
 * errors and warnings. Tests that change the process-wide code page reset it as soon as the report
 * is taken, before any expectation, so later tests never see the change.
 */
#include "CliTestSupport.h"

#include <sys/wait.h>

#include <cstdlib>

#include "platform/PvCodePage.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// The explicit length keeps embedded zero bytes, which the constructor from a bare C string would
// stop at.
TBytes Z(const char* AText, size_t ASize) { return TBytes(AText, ASize); }

// 8 signature bytes plus 20 bytes give 28, which is the APIC dataSize the report must show.
const TBytes CPng = Z("\x89PNG\r\n\x1a\n", 8) + TBytes(20, 'p');

// One frame of every class, in a 2.3 tag.
TBytes EveryClass23() {
  // The order matters because the test compares frames by index. Zero bytes separate the fields:
  // "engd\0text" means language eng, description d and text "text". "\x03" "cover" is split so
  // that the hex escape cannot swallow the c. The counts add up field by field, for example APIC's
  // 10 + 1 + 6 = 17 and OWNE's 6 + 8 + 4 = 18. In AENC, two 2-byte numbers (1 and 2) come before 3
  // data bytes, and XYZW is an identifier with no class.
  return Id3Frame(3, "TIT2", TextBody(Z("One\0Two", 7))) +
         Id3Frame(3, "TPE1", Utf16TextBody(u"Кино/Цой")) +
         Id3Frame(3, "TYER", TextBody("1988")) +
         Id3Frame(3, "TXXX", TextBody(Z("key\0value", 9))) +
         Id3Frame(3, "WOAR", "http://a/") +
         Id3Frame(3, "WXXX", TextBody(Z("home\0http://x/", 14))) +
         Id3Frame(3, "IPLS", TextBody(Z("Jane\0mixing\0", 12))) +
         Id3Frame(3, "COMM", TextBody(Z("engd\0text", 9))) +
         Id3Frame(3, "APIC", TextBody(Z("image/png\0\x03" "cover\0", 17) + CPng)) +
         Id3Frame(3, "GEOB", TextBody(Z("text/plain\0f.txt\0obj\0", 21) + "hello")) +
         Id3Frame(3, "PCNT", BigEndian(5, 4)) +
         Id3Frame(3, "POPM", Z("a@b\0\xC8", 5) + BigEndian(3, 4)) +
         Id3Frame(3, "OWNE", TextBody(Z("USD10\0" "20200101" "shop", 18))) +
         Id3Frame(3, "USER", TextBody("engterms")) +
         Id3Frame(3, "AENC", Z("own\0", 4) + BigEndian(1, 2) + BigEndian(2, 2) + "abc") +
         Id3Frame(3, "MCDI", "12345") +
         Id3Frame(3, "XYZW", "raw");
}

}  // namespace

TEST(CliInfo, EveryFrameClassHasItsKeys) {
  TTempFolder Folder;
  const std::string File = MakeMp3(Folder, "every.mp3", Id3Tag(3, EveryClass23(), 0, 64));
  const json Report = InfoJson({File})[0];
  const json Expected = json::parse(R"([
    {"id": "TIT2", "encoding": "ISO-8859-1", "text": "One\u0000Two"},
    {"id": "TPE1", "encoding": "UTF-16", "text": "Кино/Цой", "list": ["Кино", "Цой"]},
    {"id": "TYER", "encoding": "ISO-8859-1", "text": "1988"},
    {"id": "TXXX", "encoding": "ISO-8859-1", "description": "key", "value": "value"},
    {"id": "WOAR", "url": "http://a/"},
    {"id": "WXXX", "encoding": "ISO-8859-1", "description": "home", "url": "http://x/"},
    {"id": "IPLS", "encoding": "ISO-8859-1", "list": ["Jane=mixing"]},
    {"id": "COMM", "encoding": "ISO-8859-1", "language": "eng", "description": "d", "text": "text"},
    {"id": "APIC", "encoding": "ISO-8859-1", "mime": "image/png", "pictureType": 3,
     "description": "cover", "dataSize": 28, "url": ""},
    {"id": "GEOB", "encoding": "ISO-8859-1", "mime": "text/plain", "fileName": "f.txt",
     "description": "obj", "dataSize": 5},
    {"id": "PCNT", "counter": 5},
    {"id": "POPM", "email": "a@b", "rating": 200, "counter": 3},
    {"id": "OWNE", "encoding": "ISO-8859-1", "price": "USD10", "date": "20200101", "seller": "shop"},
    {"id": "USER", "encoding": "ISO-8859-1", "language": "eng", "text": "terms"},
    {"id": "AENC", "owner": "own", "previewStart": 1, "previewLength": 2, "dataSize": 3},
    {"id": "MCDI", "dataSize": 5},
    {"id": "XYZW", "dataSize": 3}
  ])");
  // This assert comes first so that the loop never indexes past the end of the report.
  ASSERT_EQ(Report["frames"].size(), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) EXPECT_EQ(Report["frames"][I], Expected[I]);
  // The reported size covers the frames plus the 64 bytes of padding, without the 10-byte header.
  EXPECT_EQ(Report["tag"], json::parse(R"({"version": "2.3", "revision": 0, "size": )" +
                                       std::to_string(EveryClass23().size() + 64) +
                                       R"(, "flags": []})"));
  EXPECT_EQ(Report["id3v1"], nullptr);
}

TEST(CliInfo, EncodingsFlagsAndFramesKeptAsStored) {
  TTempFolder Folder;
  // The second argument of TextBody is the encoding byte: 3 for UTF-8 and 2 for UTF-16BE. The TPE2
  // body starts with a 4-byte data length indicator of 9, followed by 6 stored bytes, which is why
  // its dataSize is 6.
  const TBytes Frames = Id3Frame(4, "TIT2", TextBody("Заголовок", 3)) +
                        Id3Frame(4, "TALB", TextBody(Z("\x04\x10\x04\x11", 4), 2)) +
                        // Compressed: the engine keeps the body as it is.
                        Id3Frame(4, "TPE2", Z("\x00\x00\x00\x09", 4) + "xxxxxx", 0, 0x09);
  // Header flags 0xE0 set unsynchronisation (0x80), extended header (0x40) and experimental
  // (0x20), the three flags listed below. The extended header flag needs the extended header to be
  // present.
  const TBytes Tag = Id3Tag(4, ExtendedHeader24() + Frames, 0xE0, 32);
  const std::string File = MakeMp3(Folder, "flags.mp3", Tag);
  const json Report = InfoJson({File})[0];
  EXPECT_EQ(Report["tag"]["version"], "2.4");
  EXPECT_EQ(Report["tag"]["flags"], json::parse(R"(["unsynchronisation", "extendedHeader", "experimental"])"));
  EXPECT_EQ(FrameOf(Report, "TIT2"), json::parse(R"({"id": "TIT2", "encoding": "UTF-8", "text": "Заголовок"})"));
  EXPECT_EQ(FrameOf(Report, "TALB"), json::parse(R"({"id": "TALB", "encoding": "UTF-16BE", "text": "АБ"})"));
  // The stored body after the data length indicator, and no encoding.
  EXPECT_EQ(FrameOf(Report, "TPE2"), json::parse(R"({"id": "TPE2", "dataSize": 6})"));
  // The first MPEG frame header comes right after the whole tag.
  EXPECT_EQ(Report["audio"]["headerAt"], Tag.size());
}

TEST(CliInfo, TagVersionsAndFilesWithoutTagOrAudio) {
  TTempFolder Folder;
  struct Case {
    int Major;
    const char* Version;
  };
  // Majors 1 and 5 fall outside 2.2 to 2.4. Only major 2 uses the 3-character identifier and its
  // own frame layout.
  const Case Cases[] = {{2, "2.2"}, {3, "2.3"}, {4, "2.4"}, {1, "lower"}, {5, "higher"}};
  for (const Case& K : Cases) {
    const TBytes Tag = Id3Tag(K.Major, Id3Frame(K.Major == 2 ? 2 : 3, K.Major == 2 ? "TT2" : "TIT2", TextBody("x")));
    const json Report = InfoJson({MakeMp3(Folder, "v.mp3", Tag)})[0];
    EXPECT_EQ(Report["tag"]["version"], K.Version);
    // Tags outside 2.2 to 2.4 are not read; the others show their frame by its 4-character name.
    EXPECT_EQ(FrameIds(Report), (K.Version[0] == '2' ? std::vector<std::string>{"TIT2"}
                                                      : std::vector<std::string>{}));
  }
  // Neither file has a tag, and the second file has zero bytes.
  const json Bare = InfoJson({MakeMp3(Folder, "bare.mp3"), Folder.Make("empty.mp3", "")});
  EXPECT_EQ(Bare[0]["tag"], nullptr);
  EXPECT_EQ(Bare[0]["frames"], json::array());
  // frameCount and frameLength are copied from the report itself, so only the other keys are
  // pinned; the count is checked separately to be above zero.
  EXPECT_EQ(Bare[0]["audio"], json::parse(R"({"valid": true, "version": "1", "layer": 3, "bitrate": 128,
      "samplingRate": 44100, "channelMode": "joint stereo", "frameCount": )" +
                                          Bare[0]["audio"]["frameCount"].dump() +
                                          R"(, "frameLength": )" + Bare[0]["audio"]["frameLength"].dump() +
                                          R"(, "lengthSec": 0, "vbr": false, "headerAt": 0})"));
  EXPECT_GT(Bare[0]["audio"]["frameCount"], 0);
  // With no bytes there is no frame header, which headerAt reports as -1.
  EXPECT_EQ(Bare[1]["audio"], json::parse(R"({"valid": false, "headerAt": -1})"));
  EXPECT_EQ(Bare[1]["id3v1"], nullptr);
}

TEST(CliInfo, Id3v1AndIso88591TextGoThroughTheCodePage) {
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  TTempFolder Folder;
  TBytes V1 = "TAG";
  // Title, artist and album are each padded to 30 bytes. Then come a 4-byte year, a 28-byte
  // comment, a zero byte, track 7 and genre 0x11 = 17, which makes 3 + 90 + 4 + 28 + 3 = 128
  // bytes.
  for (const TBytes& Field : {TBytes("Song"), TBytes("\xCA\xE8\xED\xEE"), TBytes("Album")}) {
    V1 += Field;
    V1.resize(V1.size() + 30 - Field.size(), '\0');
  }
  V1 += "1988";
  V1 += TBytes("note") + TBytes(24, '\0') + TBytes("\0\x07\x11", 3);
  ASSERT_EQ(V1.size(), 128u);
  const TBytes Tag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("\xC3\xF0\xF3\xEF\xEF\xE0")));
  const std::string File = Folder.Make("v1.mp3", Tag + MpegFrames(20) + V1);
  const json Report = InfoJson({File})[0];
  // The reset happens before the expectations, so a failing one cannot leave cp1251 in place.
  ResetAnsiCodePage();
  EXPECT_EQ(FrameOf(Report, "TIT2")["text"], "Группа");
  EXPECT_EQ(Report["id3v1"], json::parse(R"({"songName": "Song", "artist": "Кино", "album": "Album",
      "year": "1988", "comment": "note", "track": 7, "genre": 17})"));
}

TEST(CliInfo, AutoGivesEachFileItsCodePage) {
  // With no setting each file gets a detected page; the ASCII file gets none, so its report has no
  // codepage key.
  SetCodePageSetting(std::nullopt);
  TTempFolder Folder;
  const auto Koi = [](const std::u16string& AText) { return EncodeCodePage(AText, TPvAnsiCodePage::cpKOI8_R); };
  const std::string Cyrillic =
      Folder.Make("koi.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody(Koi(u"Группа крови")))) + MpegFrames(20) +
                                 Id3v1Tag(Koi(u"Кино")));
  const std::string Ascii = Folder.Make("ascii.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Kino"))) + MpegFrames(20));
  const json Report = InfoJson({Cyrillic, Ascii});
  ResetAnsiCodePage();
  EXPECT_EQ(Report[0]["codepage"], "koi8-r");
  EXPECT_EQ(FrameOf(Report[0], "TIT2")["text"], "Группа крови");
  EXPECT_EQ(Report[0]["id3v1"]["songName"], "Кино");
  EXPECT_FALSE(Report[1].contains("codepage"));
}

// The ID3v1 tag comes from the bytes the audio information read at the file's end; a file whose
// end it had no need to read (a Xing header with the byte count, no audio) is read again. One run,
// so that nothing of one file shows in the next.
TEST(CliInfo, Id3v1TagOfEveryKindOfFileEndInOneRun) {
  TTempFolder Folder;
  TBytes Xing = MpegFrames(10);
  // The Xing header sits 36 bytes into the first frame, after the 4-byte header and 32 bytes of
  // side information. Flags 3 say that the frame count (10) and the byte count (4170, ten frames
  // of 417 bytes) follow, so the reader has no need to reach the file's end.
  Xing.replace(36, 16, "Xing" + BigEndian(3, 4) + BigEndian(10, 4) + BigEndian(4170, 4));
  const TBytes Tag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("x")));
  struct Case {
    const char* Name;
    TBytes Bytes;
    const char* SongName;  // null: no ID3v1 tag
  };
  // The cases cover long, short, Xing-described and missing audio, each with and without a
  // trailing ID3v1 tag. "TAG" alone is shorter than the 128 bytes an ID3v1 tag takes, so it is not
  // one.
  const Case Cases[] = {
      {"long.mp3", Tag + MpegFrames(20) + Id3v1Tag("long"), "long"},
      {"none.mp3", Tag + MpegFrames(20), nullptr},
      {"short.mp3", Tag + MpegFrames(2) + Id3v1Tag("short"), "short"},
      {"xing.mp3", Tag + Xing + Id3v1Tag("xing"), "xing"},
      {"xing_none.mp3", Tag + Xing, nullptr},
      {"no_audio.mp3", Tag + Id3v1Tag("no audio"), "no audio"},
      {"tiny.mp3", "TAG", nullptr},
  };
  std::vector<std::string> Files;
  for (const Case& C : Cases) Files.push_back(Folder.Make(C.Name, C.Bytes));
  const json Reports = InfoJson(Files);
  ASSERT_EQ(Reports.size(), std::size(Cases));
  for (size_t I = 0; I < std::size(Cases); ++I) {
    SCOPED_TRACE(Cases[I].Name);
    const json& V1 = Reports[I]["id3v1"];
    if (Cases[I].SongName == nullptr) {
      EXPECT_EQ(V1, nullptr);
    } else {
      ASSERT_TRUE(V1.is_object());
      EXPECT_EQ(V1["songName"], Cases[I].SongName);
      EXPECT_EQ(V1["genre"], 255);
    }
  }
  // Index 3 is xing.mp3, reported as VBR from its Xing header. Index 5 has no audio, so no header
  // is found.
  EXPECT_EQ(Reports[3]["audio"]["vbr"], true);
  EXPECT_EQ(Reports[5]["audio"]["headerAt"], -1);
  // The readable listing takes the tag from the same place.
  const TCliResult Readable = RunCli({"info", Files[3]});
  // The readable listing must show the same ID3v1 tag as the JSON for the Xing file.
  EXPECT_NE(Readable.Out.find("\n  ID3v1: songName: \"xing\", artist: \"\""), std::string::npos) << Readable.Out;
}

TEST(CliInfo, AFailedFileIsListedWithItsErrorAndTheOthersStillAre) {
  TTempFolder Folder;
  const std::string Good = MakeMp3(Folder, "good.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("ok"))));
  const std::string Missing = Folder.At("missing.mp3");
  // A frame with an encoding byte no version has.
  const std::string Cut = Folder.Make("bad.mp3", Id3Tag(3, Id3Frame(3, "TIT2", Z("\x07" "abc", 4))));
  const TCliResult R = RunCli({"info", "--json", Missing, Good, Cut});
  EXPECT_EQ(R.Code, 1);
  const json Reports = json::parse(R.Out);
  ASSERT_EQ(Reports.size(), 3u);
  EXPECT_EQ(FrameOf(Reports[1], "TIT2")["text"], "ok");
  std::string ErrorLines;
  for (const json& Failed : {Reports[0], Reports[2]}) {
    // A failed file's report holds only two keys: "file" and "error".
    ASSERT_EQ(Failed.size(), 2u) << Failed;
    const std::string Message = Failed["error"];
    EXPECT_FALSE(Message.empty());
    ErrorLines += "parvolin-cli: " + Failed["file"].get<std::string>() + ": " + Message + "\n";
  }
  EXPECT_EQ(Reports[0]["file"], Missing);
  // Error lines come out in the order of the files on the command line, one per failed file.
  EXPECT_EQ(R.Err, ErrorLines);

  // Without --json the failed files only leave their error lines.
  const TCliResult Readable = RunCli({"info", Missing, Good, Cut});
  EXPECT_EQ(Readable.Code, 1);
  EXPECT_EQ(Readable.Err, ErrorLines);
  EXPECT_EQ(Readable.Out.find("missing.mp3"), std::string::npos);
  EXPECT_NE(Readable.Out.find(Good + "\n"), std::string::npos);
}

TEST(CliInfo, ReadableListing) {
  TTempFolder Folder;
  // Header flag 0x80 is unsynchronisation. No audio comes between the tag and the ID3v1 tag, hence
  // "no MPEG frame header found".
  const TBytes Tag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody(Z("A\0B", 3))) +
                                   Id3Frame(3, "TPE1", TextBody("X/Y")) + Id3Frame(3, "PCNT", BigEndian(9, 4)),
                            0x80);
  const std::string File = Folder.Make("r.mp3", Tag + Id3v1Tag("T1"));
  const TCliResult R = RunCli({"info", File});
  EXPECT_EQ(R.Code, 0) << R.Err;
  // The listed size is the tag without its 10-byte header.
  EXPECT_EQ(R.Out, File + "\n"
                   "  ID3v2 2.3 (revision 0), " + std::to_string(Tag.size() - 10) + " bytes, flags: unsynchronisation\n"
                   "    TIT2 [ISO-8859-1] text: \"A\\u0000B\"\n"
                   "    TPE1 [ISO-8859-1] text: \"X/Y\", list: [\"X\",\"Y\"]\n"
                   "    PCNT counter: 9\n"
                   "  audio: no MPEG frame header found\n"
                   "  ID3v1: songName: \"T1\", artist: \"\", album: \"\", year: \"\", comment: \"\", "
                   "track: 0, genre: 255\n");
}

TEST(CliInfo, TheProgramKeepsListingOnStdoutAndErrorsOnStderr) {
  TTempFolder Folder;
  const std::string Good = MakeMp3(Folder, "good.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("ok"))));
  // The shell redirects each stream into its own file, so stdout and stderr are checked apart from
  // RunCli's capture.
  const std::string Command = std::string(PV_CLI_PATH) + " info --json '" + Good + "' '" +
                              Folder.At("none.mp3") + "' >'" + Folder.At("out") + "' 2>'" +
                              Folder.At("err") + "'";
  const int Status = std::system(Command.c_str());
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 1);
  const json Reports = json::parse(TTempFolder::Content(Folder.At("out")));
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_EQ(FrameOf(Reports[0], "TIT2")["text"], "ok");
  EXPECT_EQ(TTempFolder::Content(Folder.At("err")),
            "parvolin-cli: " + Folder.At("none.mp3") + ": " + Reports[1]["error"].get<std::string>() + "\n");
  // Shifting std::system's status right by 8 gives the exit status; an unknown option is a usage
  // error, so the status is 2.
  EXPECT_EQ(std::system((std::string(PV_CLI_PATH) + " info --bad x 2>/dev/null").c_str()) >> 8, 2);
}

// What the reader worked around is listed under "warnings", only when there is something.
TEST(CliInfo, WarningsNameWhatTheReaderWorkedAround) {
  TTempFolder Folder;
  // Builds a frame whose size is a plain 32-bit number. In the 2.4 tag below, COMM's 5 + 200 = 205
  // bytes gives size byte 0xCD, whose high bit no syncsafe byte may have.
  const auto Plain = [](const TBytes& AID, const TBytes& ABody) {
    return AID + BigEndian(static_cast<uint32_t>(ABody.size()), 4) + TBytes(2, '\0') + ABody;
  };
  TBytes Cut = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("kept")) + Id3Frame(3, "TALB", TextBody(TBytes(300, 'a'))));
  // Cutting the last 100 bytes makes TALB's 300-byte body run past the end of the file, while TIT2
  // before it is still read.
  Cut.resize(Cut.size() - 100);
  const std::vector<std::string> Files = {
      MakeMp3(Folder, "clean.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("ok")))),
      MakeMp3(Folder, "plain.mp3", Id3Tag(4, Plain("COMM", Z("\0eng\0", 5) + TBytes(200, 'c')) + Plain("TIT2", TextBody("t")))),
      MakeMp3(Folder, "nobom.mp3", Id3Tag(3, Id3Frame(3, "TIT2", Z("\x01K\0i\0", 5)))),
      Folder.Make("cut.mp3", Cut),
      MakeMp3(Folder, "stacked.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("1"))) + Id3Tag(4, "", 0, 10)),
      MakeMp3(Folder, "odd.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("1")) + Id3Frame(3, "T\x01XX", "x"))),
  };
  const json Reports = InfoJson(Files);
  ASSERT_EQ(Reports.size(), Files.size());
  EXPECT_FALSE(Reports[0].contains("warnings"));
  // The entries line up with Files[1] to Files[5]; each of those files must give exactly one
  // warning containing its phrase.
  const char* Expected[] = {"plain integers", "byte-order mark", "past the end of the file", "second ID3v2 tag",
                            "malformed identifier"};
  for (size_t I = 1; I < Files.size(); ++I) {
    SCOPED_TRACE(Files[I]);
    ASSERT_TRUE(Reports[I].contains("warnings")) << Reports[I];
    ASSERT_EQ(Reports[I]["warnings"].size(), 1u) << Reports[I]["warnings"];
    EXPECT_NE(Reports[I]["warnings"][0].get<std::string>().find(Expected[I - 1]), std::string::npos);
  }
  EXPECT_EQ(FrameOf(Reports[2], "TIT2")["text"], "Ki");
  EXPECT_EQ(FrameOf(Reports[3], "TIT2")["text"], "kept");
  // The frame with the control byte in its identifier is still listed under its raw identifier.
  EXPECT_EQ(Reports[5]["frames"][1]["id"], "T\x01XX");
}
