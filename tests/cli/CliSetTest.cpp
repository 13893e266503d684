/*
 * Exercises the set command by tagging files with StartTag, running set on them in process, and
 * reading the result back through info --json. Shown picks the key compared for each frame, and
 * null stands for a frame that is gone. Further tests check four things. A frame the target
 * version cannot hold fails with the file left byte for byte. Converting to 2.4 with a tag that
 * grows keeps the audio at the end. --erase strips the tag and nothing else. One failing file does
 * not stop set from doing the others.
 */
#include "CliTestSupport.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// A 2.3 tag with 64 bytes of padding. TPE1 holds three "/"-separated artists, and IPLS holds one
// NUL-separated pair, which the version tests watch being converted.
TBytes StartTag() {
  return Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Old")) + Id3Frame(3, "TPE1", TextBody("A/B/C")) +
                       Id3Frame(3, "TPE2", TextBody("Band")) + Id3Frame(3, "TLEN", TextBody("1000")) +
                       Id3Frame(3, "TYER", TextBody("1990")) +
                       Id3Frame(3, "IPLS", TextBody(TBytes("Jane\0mixing", 11))),
                0, 64);
}

// The key of a frame a case looks at: "text", or "list" for list frames.
json Shown(const json& AReport, const std::string& AID) {
  const json Frame = FrameOf(AReport, AID);
  if (Frame.is_null()) return nullptr;
  // IPLS is compared by its "text" even when the report gives it a "list". Other list frames are
  // compared by their list.
  return Frame.contains("list") && AID != "IPLS" ? Frame["list"] : Frame["text"];
}

}  // namespace

TEST(CliSet, ChangesReadBackThroughInfo) {
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::pair<std::string, json>> Expected;  // null: no such frame
    const char* Version = "2.3";
  };
  // An empty value removes the frame, and "X/Y" becomes a two-item list. When --text repeats a
  // frame, the last value wins. Under --version 2.4 a year goes to TDRC, whether it comes from
  // --year or from TYER=. --year 0 and --year "" both remove TYER.
  const Case Cases[] = {
      {{"--text", "TIT2=New"}, {{"TIT2", "New"}, {"TPE1", {"A", "B", "C"}}}},
      {{"--text", "TIT2="}, {{"TIT2", nullptr}}},
      {{"--text", "TLEN="}, {{"TLEN", nullptr}, {"TYER", "1990"}}},
      {{"--text", "TPE1=Q"}, {{"TPE1", {"Q"}}, {"TPE2", "Band"}}},
      {{"--text", "TCOM=X/Y", "--text", "TLEN=2500"}, {{"TCOM", {"X", "Y"}}, {"TLEN", "2500"}}},
      {{"--text", "TDRC=2001-02-03", "--version", "2.4"}, {{"TDRC", "2001-02-03"}}, "2.4"},
      // The year of a 2.4 tag lives in its recording time.
      {{"--version", "2.4", "--year", "2002"}, {{"TYER", nullptr}, {"TDRC", "2002"}}, "2.4"},
      {{"--version", "2.4", "--text", "TYER=2003"}, {{"TDRC", "2003"}}, "2.4"},
      {{"--text", "TIT2=Первый", "--text", "TIT2=Второй"}, {{"TIT2", "Второй"}}},
      // The editor shows "A/B": a changed artist replaces those two, the third stays; the band
      // is the album artist and stays.
      {{"--artist", "X"}, {{"TPE1", {"X", "C"}}, {"TPE2", "Band"}}},
      {{"--artist", "A/B"}, {{"TPE1", {"A", "B", "C"}}, {"TPE2", "Band"}}},
      {{"--artist", ""}, {{"TPE1", {"C"}}, {"TPE2", "Band"}}},
      {{"--title", "Группа крови", "--album", "Альбом"},
       {{"TIT2", "Группа крови"}, {"TALB", "Альбом"}, {"TPE1", {"A", "B", "C"}}}},
      {{"--year", "2001"}, {{"TYER", "2001"}}},
      {{"--year", "0"}, {{"TYER", nullptr}}},
      {{"--year", ""}, {{"TYER", nullptr}}},
  };
  TTempFolder Folder;
  for (const Case& K : Cases) {
    // s.mp3 is made again from StartTag for each case, so no case sees another case's edits.
    const std::string File = MakeMp3(Folder, "s.mp3", StartTag());
    std::vector<std::string> Args{"set"};
    Args.insert(Args.end(), K.Args.begin(), K.Args.end());
    Args.push_back(File);
    const TCliResult R = RunCli(Args);
    ASSERT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, "");
    const json Report = InfoJson({File})[0];
    // A failure names the case by its first argument and the frame ID.
    for (const auto& [ID, Value] : K.Expected) EXPECT_EQ(Shown(Report, ID), Value) << K.Args[0] << " " << ID;
    EXPECT_EQ(Report["tag"]["version"], K.Version);
  }
}

// A 2.3 tag rejects TDRC and a 2.4 tag rejects TIME. The file must stay untouched even though
// --title T is valid on its own.
TEST(CliSet, AFrameTheVersionCannotHoldFailsTheFileUnchanged) {
  TTempFolder Folder;
  const std::string File = MakeMp3(Folder, "s.mp3", StartTag());
  const TBytes Before = TTempFolder::Content(File);
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"set", "--title", "T", "--text", "TDRC=2001", File},
        {"set", "--version", "2.4", "--text", "TIME=1200", File}}) {
    const TCliResult R = RunCli(Args);
    EXPECT_EQ(R.Code, 1);
    const std::string Version = Args[1] == "--version" ? "2.4" : "2.3";
    const std::string ID = Args[1] == "--version" ? "TIME" : "TDRC";
    EXPECT_EQ(R.Err, "parvolin-cli: " + File + ": a " + Version + " tag cannot hold the frame " + ID +
                         "; use --version\n");
    EXPECT_EQ(TTempFolder::Content(File), Before);
  }
}

TEST(CliSet, VersionConversionAndAudioKeptWhenTheTagGrows) {
  TTempFolder Folder;
  const TBytes Audio = MpegFrames(20, 7);
  const std::string File = Folder.Make("v.mp3", StartTag() + Audio);
  // A 5000-byte TIT3 cannot fit in 64 bytes of padding, so the tag must grow and the audio must
  // move behind it unchanged.
  const std::string Long(5000, 'x');
  ASSERT_EQ(RunCli({"set", "--version", "2.4", "--text", "TIT3=" + Long, File}).Code, 0);
  const json Report = InfoJson({File})[0];
  EXPECT_EQ(Report["tag"]["version"], "2.4");
  EXPECT_EQ(Shown(Report, "TIT3"), Long);
  EXPECT_EQ(FrameOf(Report, "TYER"), nullptr);
  // The 2.3 IPLS pair comes out as a single TIPL entry, with its two parts joined by "=".
  EXPECT_EQ(FrameOf(Report, "TIPL")["list"], json::parse(R"(["Jane=mixing"])"));
  const TBytes Bytes = TTempFolder::Content(File);
  ASSERT_GT(Bytes.size(), Audio.size());
  EXPECT_EQ(Bytes.substr(Bytes.size() - Audio.size()), Audio);
  EXPECT_EQ(Report["audio"]["headerAt"], Bytes.size() - Audio.size());
}

TEST(CliSet, EraseLeavesTheAudioAlone) {
  TTempFolder Folder;
  const TBytes Audio = MpegFrames(20, 3);
  const std::string Tagged = Folder.Make("t.mp3", StartTag() + Audio);
  const std::string Bare = Folder.Make("b.mp3", Audio);
  // The tagged file ends as exactly its audio. The bare file gets no tag added.
  const TCliResult R = RunCli({"set", "--erase", Tagged, Bare});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(TTempFolder::Content(Tagged), Audio);
  EXPECT_EQ(TTempFolder::Content(Bare), Audio);
  EXPECT_EQ(InfoJson({Tagged})[0]["tag"], nullptr);
}

TEST(CliSet, EveryFileIsDoneWhenOneFails) {
  TTempFolder Folder;
  const std::string First = MakeMp3(Folder, "1.mp3", StartTag());
  const std::string Missing = Folder.At("2.mp3");
  // The header claims 5000 bytes of tag, but only "TIT2" follows, so the tag is cut short.
  const std::string Cut = Folder.Make("3.mp3", Id3Header(3, 0, 5000) + "TIT2");
  const std::string Last = MakeMp3(Folder, "4.mp3");
  // Each option runs over four files. The missing file is the second of them, yet its error must
  // come first on stderr. The exit code is 1 and nothing is printed to stdout.
  for (const char* Option : {"--title", "--erase"}) {
    std::vector<std::string> Args{"set", Option};
    if (std::string(Option) == "--title") Args.push_back("Done");
    Args.insert(Args.end(), {First, Missing, Cut, Last});
    const TCliResult R = RunCli(Args);
    EXPECT_EQ(R.Code, 1);
    EXPECT_EQ(R.Out, "");
    EXPECT_EQ(R.Err.rfind("parvolin-cli: " + Missing + ": ", 0), 0u) << R.Err;
    // Only the --title run checks the cut file's error. First and Last must still end titled
    // "Done".
    if (std::string(Option) == "--title") {
      EXPECT_NE(R.Err.find("\nparvolin-cli: " + Cut + ": "), std::string::npos) << R.Err;
      const json Reports = InfoJson({First, Last});
      EXPECT_EQ(Shown(Reports[0], "TIT2"), "Done");
      EXPECT_EQ(Shown(Reports[1], "TIT2"), "Done");
    } else {
      EXPECT_EQ(InfoJson({First})[0]["tag"], nullptr);
    }
  }
}
