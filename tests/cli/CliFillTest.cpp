// `fill --from-name`: tags from file names, written as the tag editor saves them, journalled so
// that `undo` gives every byte back; a name that does not match leaves its file alone.
#include "CliTestSupport.h"

#include <stdlib.h>

using namespace pvclitest;
using namespace pvmp3;

namespace {

class CliFill : public ::testing::Test {
protected:
  void SetUp() override { ::setenv("XDG_STATE_HOME", FState.Path().c_str(), 1); }

  // The text of each frame with AID in AFile, "" when there is none.
  static std::string Text(const std::string& AFile, const std::string& AID) {
    const json Frame = FrameOf(InfoJson({AFile})[0], AID);
    return Frame.is_null() ? "" : Frame["text"].get<std::string>();
  }

  TTempFolder Folder, FState;
};

TEST_F(CliFill, WritesEveryFieldAsTheEditorSavesIt) {
  const struct {
    int Major;
    const char* YearFrame;
  } Versions[] = {{3, "TYER"}, {4, "TDRC"}};
  for (const auto& V : Versions) {
    SCOPED_TRACE(V.Major);
    // A band and no lead artist: the editor's artist is the band, and goes there.
    const TBytes Tag = Id3Tag(V.Major,
                              Id3Frame(V.Major, "TPE2", TextBody("Various")) +
                                  Id3Frame(V.Major, "TRCK", TextBody("3/12")) +
                                  Id3Frame(V.Major, "TCON", TextBody("Pop")),
                              0, 32);
    const std::string File =
        MakeMp3(Folder, "2-07 Кино - Группа крови (1988) [Рок].mp3", Tag);
    const TCliResult R = RunCli({"fill", "--from-name", "%disc%-%track% %artist% - %title% (%year%) [%genre%]", File});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, File + ": artist=Кино, title=Группа крови, year=1988, track=07, disc=2, genre=Рок\n");
    const json Report = InfoJson({File})[0];
    EXPECT_EQ(FrameOf(Report, "TPE1")["list"], json::array({"Кино"}));
    EXPECT_EQ(Text(File, "TPE2"), "Кино");
    EXPECT_EQ(Text(File, "TIT2"), "Группа крови");
    EXPECT_EQ(Text(File, V.YearFrame), "1988");
    EXPECT_EQ(Text(File, "TRCK"), "07/12");  // the total stays
    EXPECT_EQ(Text(File, "TPOS"), "2");
    EXPECT_EQ(FrameOf(Report, "TCON")["list"], json::array({"Рок"}));
    EXPECT_EQ(Text(File, "TALB"), "");  // not in the pattern: not written
  }
  // The album artist is written as it is, after the artist.
  const std::string File = MakeMp3(Folder, "VA - Кино - Кукушка.mp3", Id3Tag(3, Id3Frame(3, "TPE1", TextBody("Old")), 0, 32));
  ASSERT_EQ(RunCli({"fill", "--from-name", "%albumartist% - %artist% - %title%", File}).Code, 0);
  EXPECT_EQ(Text(File, "TPE2"), "VA");
  EXPECT_EQ(Text(File, "TPE1"), "Кино");
}

// The dry run shows what the run then does, and writes nothing; a name that does not match
// is told on standard error, its file untouched, and the exit status is 1.
TEST_F(CliFill, DryRunAndRunAgreeAndANameThatDoesNotMatchIsLeftAlone) {
  const std::vector<std::string> Files{
      MakeMp3(Folder, "01. ДДТ - Осень.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("old")), 0, 16)),
      MakeMp3(Folder, "Осень.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("old")), 0, 16)),
      MakeMp3(Folder, "02. Кино - Звезда.mp3"),
  };
  std::vector<TBytes> Before;
  for (const std::string& File : Files) Before.push_back(TTempFolder::Content(File));
  std::vector<std::string> Args{"fill", "--from-name", "%track%. %artist% - %title%", "--json"};
  Args.insert(Args.end(), Files.begin(), Files.end());

  std::vector<std::string> DryArgs = Args;
  DryArgs.push_back("--dry-run");
  const TCliResult Dry = RunCli(DryArgs);
  EXPECT_EQ(Dry.Code, 1);
  EXPECT_EQ(Dry.Err, "parvolin-cli: " + Files[1] + ": the name does not match the pattern\n");
  for (size_t I = 0; I < Files.size(); ++I) EXPECT_TRUE(TTempFolder::Content(Files[I]) == Before[I]);

  const TCliResult Real = RunCli(Args);
  EXPECT_EQ(Real.Code, 1);
  EXPECT_EQ(Real.Err, Dry.Err);
  json Planned = json::parse(Dry.Out), Done = json::parse(Real.Out);
  ASSERT_EQ(Planned.size(), 3u);
  EXPECT_EQ(Planned[0], json::parse(R"({"file": ")" + Files[0] + R"(", "status": "planned",
      "fields": {"artist": "ДДТ", "title": "Осень", "track": "01"}})"));
  EXPECT_EQ(Planned[1], json::parse(R"({"file": ")" + Files[1] + R"(", "status": "no-match", "fields": {}})"));
  for (json& Item : Planned)
    if (Item["status"] == "planned") Item["status"] = "filled";
  EXPECT_EQ(Done, Planned);
  EXPECT_TRUE(TTempFolder::Content(Files[1]) == Before[1]);
  EXPECT_EQ(Text(Files[0], "TIT2"), "Осень");
  EXPECT_EQ(Text(Files[2], "TIT2"), "Звезда");  // a file without a tag gets one
}

// Undo takes the run back to the byte: changed frames in their places, added frames gone, the
// tag area its old size, a file that had no tag without one.
TEST_F(CliFill, UndoGivesEveryFileItsBytesBack) {
  const TBytes Frames = Id3Frame(3, "TIT2", TextBody("old")) + Id3Frame(3, "COMM", TextBody(TBytes("eng\0note", 8))) +
                        Id3Frame(3, "TRCK", TextBody("5"));
  const std::vector<std::string> Files{
      MakeMp3(Folder, "01. Кино - Группа крови.mp3", Id3Tag(3, Frames, 0, 0)),
      MakeMp3(Folder, "02. Кино - Кукушка.mp3", Id3Tag(4, Id3Frame(4, "TIT2", TextBody("x")), 0, 2000)),
      MakeMp3(Folder, "03. Кино - Звезда.mp3"),
  };
  std::vector<TBytes> Before;
  for (const std::string& File : Files) Before.push_back(TTempFolder::Content(File));
  std::vector<std::string> Args{"fill", "--from-name", "%track%. %artist% - %title%"};
  Args.insert(Args.end(), Files.begin(), Files.end());
  ASSERT_EQ(RunCli(Args).Code, 0);
  for (size_t I = 0; I < Files.size(); ++I) EXPECT_FALSE(TTempFolder::Content(Files[I]) == Before[I]);

  const TCliResult Undo = RunCli({"undo"});
  EXPECT_EQ(Undo.Code, 0) << Undo.Err;
  for (size_t I = 0; I < Files.size(); ++I) EXPECT_TRUE(TTempFolder::Content(Files[I]) == Before[I]) << Files[I];
  EXPECT_NE(RunCli({"undo", "--list"}).Out.find("fill  3 files  undone"), std::string::npos);
}

// A missing file, and a tag whose frames cannot be walked (a commit would lose the rest).
TEST_F(CliFill, AFileItCannotWriteIsAnErrorInTheDryRunAsInTheRun) {
  const TBytes Damaged = Id3Header(3, 0, 100) + "TIT2" + BigEndian(5000, 4) + TBytes(2, '\0') + TextBody("abc") +
                         TBytes(82, '\0');
  const std::vector<std::string> Files{Folder.At("01. Кино - Нет.mp3"), MakeMp3(Folder, "02. Кино - Битый.mp3", Damaged)};
  const TBytes Before = TTempFolder::Content(Files[1]);
  for (const bool DryRun : {true, false}) {
    std::vector<std::string> Args{"fill", "--from-name", "%track%. %artist% - %title%", "--json", Files[0], Files[1]};
    if (DryRun) Args.push_back("--dry-run");
    const TCliResult R = RunCli(Args);
    EXPECT_EQ(R.Code, 1);
    const json Items = json::parse(R.Out);
    for (size_t I = 0; I < Files.size(); ++I) {
      EXPECT_EQ(Items[I]["status"], "error") << Files[I];
      EXPECT_NE(R.Err.find("parvolin-cli: " + Files[I] + ": " + Items[I]["error"].get<std::string>() + "\n"),
                std::string::npos) << R.Err;
    }
  }
  EXPECT_TRUE(TTempFolder::Content(Files[1]) == Before);
}

TEST_F(CliFill, RefusesAPatternThatCannotFill) {
  const std::string File = MakeMp3(Folder, "a.mp3");
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } Cases[] = {
      {{"fill", File}, "fill needs --from-name PATTERN"},
      {{"fill", "--from-name", "%skip% - x", File}, "the pattern '%skip% - x' holds no variable to fill"},
      {{"fill", "--from-name", "%index%. %title%", File}, "'%index%' cannot be filled from a name"},
      {{"fill", "--from-name", "%title% %title%", File}, "'%title%' stands twice in the pattern"},
  };
  for (const auto& C : Cases) {
    const TCliResult R = RunCli(C.Args);
    EXPECT_EQ(R.Code, 2);
    EXPECT_EQ(R.Err.rfind(std::string("parvolin-cli: ") + C.Message + "\n", 0), 0u) << R.Err;
  }
}

}  // namespace
