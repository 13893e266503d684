/*
 * Checks undo against the journal that rename and fix-encoding write. The fixture points
 * XDG_STATE_HOME at a temporary folder of its own before each test, so each test starts with an
 * empty journal. A test first runs a command, then lists the runs with undo --list --json, then
 * previews with --dry-run. It then undoes for real and compares names and bytes with their
 * starting state. Refusals are covered too: an old name taken by a new file, and a file whose tag
 * was edited after the run, are both left as found.
 */
#include <nlohmann/json.hpp>

#include "CliTestSupport.h"
#include "platform/PvCodePage.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// Each test has a journal of its own.
class CliUndo : public ::testing::Test {
protected:
  // FState is built before SetUp runs, so its path exists. The variable stays set after the test
  // until the next SetUp replaces it.
  void SetUp() override { ::setenv("XDG_STATE_HOME", FState.Path().c_str(), 1); }

  // Renaming by %title% turns these into "Группа крови.mp3" and "Song.mp3".
  std::vector<std::string> MakeFiles() {
    return {MakeMp3(FMusic, "1.mp3", Id3Tag(3, Id3Frame(3, "TIT2", Utf16TextBody(u"Группа крови")))),
            MakeMp3(FMusic, "2.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Song"))))};
  }
  TCliResult RenameAll(const std::vector<std::string>& AFiles) {
    std::vector<std::string> Args{"rename", "--pattern", "%title%"};
    Args.insert(Args.end(), AFiles.begin(), AFiles.end());
    return RunCli(Args);
  }

  TTempFolder FState;
  TTempFolder FMusic;
};

TEST_F(CliUndo, RenameThenUndoRestoresNamesAndBytesAndSaysWhenNothingIsLeft) {
  const std::vector<std::string> Files = MakeFiles();
  // The bytes are kept to show that undo brings back the contents and not just the name.
  const std::string Bytes = ReadFile(Files[0]);
  ASSERT_EQ(RenameAll(Files).Code, 0);
  ASSERT_EQ(FMusic.Names(), (std::vector<std::string>{"Song.mp3", "Группа крови.mp3"}));

  // The journal holds one run. It records its kind, its file count, the folder the files were in,
  // whether it is undone and whether it completed. Its id is used in the cases below.
  const TCliResult List = RunCli({"undo", "--list", "--json"});
  EXPECT_EQ(List.Code, 0) << List.Err;
  const nlohmann::json Runs = nlohmann::json::parse(List.Out);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0]["kind"], "rename");
  EXPECT_EQ(Runs[0]["files"], 2);
  EXPECT_EQ(Runs[0]["folder"], FMusic.Path().string());
  EXPECT_EQ(Runs[0]["undone"], false);
  EXPECT_EQ(Runs[0]["complete"], true);
  const std::string Id = Runs[0]["id"];

  // The preview lists each file's current path with the old path as target, in the order of the
  // rename, and moves nothing.
  const TCliResult Dry = RunCli({"undo", "--dry-run", "--json"});
  EXPECT_EQ(Dry.Code, 0) << Dry.Err;
  EXPECT_EQ(nlohmann::json::parse(Dry.Out),
            nlohmann::json::parse(R"([{"file":")" + FMusic.At("Группа крови.mp3") + R"(","target":")" + Files[0] +
                                  R"(","status":"planned"},{"file":")" + FMusic.At("Song.mp3") +
                                  R"(","target":")" + Files[1] + R"(","status":"planned"}])"));
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"Song.mp3", "Группа крови.mp3"}));

  const TCliResult Undo = RunCli({"undo"});
  EXPECT_EQ(Undo.Code, 0) << Undo.Err;
  EXPECT_EQ(Undo.Out, FMusic.At("Группа крови.mp3") + " -> " + Files[0] + "\n" + FMusic.At("Song.mp3") +
                          " -> " + Files[1] + "\n");
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"1.mp3", "2.mp3"}));
  EXPECT_EQ(ReadFile(Files[0]), Bytes);

  // Once every run is undone, plain undo prints a notice on stdout with code 0. With --json the
  // notice moves to stderr and stdout gets an empty array. Naming an undone run by its id also
  // succeeds, and an unknown id exits 1.
  const struct {
    std::vector<std::string> Args;
    int Code;
    std::string Out;
    std::string Err;
  } Cases[] = {
      {{"undo"}, 0, "nothing to undo: every run in the journal is undone\n", ""},
      {{"undo", "--json"}, 0, "[]\n", "nothing to undo: every run in the journal is undone\n"},
      {{"undo", Id}, 0, "run " + Id + " is already undone\n", ""},
      {{"undo", "no-such-run"}, 1, "", "parvolin-cli: no run no-such-run in the journal\n"},
  };
  for (const auto& C : Cases) {
    const TCliResult Result = RunCli(C.Args);
    EXPECT_EQ(Result.Code, C.Code) << C.Args.back();
    EXPECT_EQ(Result.Out, C.Out);
    EXPECT_EQ(Result.Err, C.Err);
  }
  // Two run ids at once are rejected with code 2.
  EXPECT_EQ(RunCli({"undo", "a", "b"}).Code, 2);
  // The text listing now marks the run as undone.
  EXPECT_NE(RunCli({"undo", "--list"}).Out.find("  rename  2 files  undone  " + FMusic.Path().string()),
            std::string::npos);
}

TEST_F(CliUndo, AFileThatStaysIsReportedWithItsReasonAndNothingIsReplaced) {
  const std::vector<std::string> Files = MakeFiles();
  ASSERT_EQ(RenameAll(Files).Code, 0);
  // A new file takes 2.mp3, the old name of Song.mp3, before undo runs.
  WriteFile(Files[1], "newcomer");

  const TCliResult Undo = RunCli({"undo", "--json"});
  // 1.mp3 comes back, but Song.mp3 is reported as "exists" and stays. The newcomer keeps its
  // bytes, and the run exits 1.
  EXPECT_EQ(Undo.Code, 1);
  const nlohmann::json Items = nlohmann::json::parse(Undo.Out);
  ASSERT_EQ(Items.size(), 2u);
  EXPECT_EQ(Items[0]["status"], "restored");
  EXPECT_EQ(Items[1]["status"], "exists");
  EXPECT_EQ(Items[1]["reason"], "Прежнее имя уже занято другим файлом");
  EXPECT_EQ(ReadFile(Files[1]), "newcomer");
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"1.mp3", "2.mp3", "Song.mp3"}));
}

// 8-bit title and artist in APage, an ASCII year and a UTF-16 frame that fix-encoding leaves
// alone, little padding or none (the converted tag outgrows the area), audio and an ID3v1 tag.
std::string MakeEightBitFile(const TTempFolder& AFolder, const std::string& AName, int AMajor, TPvAnsiCodePage APage,
                             uint32_t APadding = 8) {
  // The title and the artist are encoded in APage's 8-bit bytes, so fix-encoding converts them.
  // The ASCII year goes into TDRC for 2.4 and TYER otherwise. The ID3v1 title uses the same 8-bit
  // bytes.
  const TBytes Frames =
      Id3Frame(AMajor, "TIT2", TextBody(EncodeCodePage(u"Группа крови", APage))) +
      Id3Frame(AMajor, AMajor == 4 ? "TDRC" : "TYER", TextBody("1988")) +
      Id3Frame(AMajor, "TPE1", TextBody(EncodeCodePage(u"Кино", APage))) +
      Id3Frame(AMajor, "TCOP", Utf16TextBody(u"© Кино"));
  return AFolder.Make(AName, Id3Tag(AMajor, Frames, 0, APadding) + MpegFrames(12) +
                                 Id3v1Tag(EncodeCodePage(u"Группа крови", APage)));
}

TEST_F(CliUndo, FixEncodingThenUndoGivesBackTheFilesByteForByte) {
  // The 2.3 file has no padding and uses one page, while the 2.4 file keeps the default 8 bytes
  // and uses another. Both must come back exactly.
  const std::vector<std::string> Files = {MakeEightBitFile(FMusic, "23.mp3", 3, TPvAnsiCodePage::cpWindows1251, 0),
                                          MakeEightBitFile(FMusic, "24.mp3", 4, TPvAnsiCodePage::cpKOI8_R)};
  const std::vector<std::string> Bytes = {ReadFile(Files[0]), ReadFile(Files[1])};
  const TCliResult Fix = RunCli({"fix-encoding", Files[0], Files[1]});
  ASSERT_EQ(Fix.Code, 0) << Fix.Err;
  ASSERT_TRUE(ReadFile(Files[0]) != Bytes[0]);
  ASSERT_TRUE(ReadFile(Files[1]) != Bytes[1]);
  // Nothing to convert: no run.
  EXPECT_EQ(RunCli({"fix-encoding", Files[0]}).Out, Files[0] + ": cp1251, unchanged\n");

  const nlohmann::json Runs = nlohmann::json::parse(RunCli({"undo", "--list", "--json"}).Out);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0]["kind"], "fix-encoding");
  EXPECT_EQ(Runs[0]["files"], 2);
  EXPECT_EQ(Runs[0]["complete"], true);

  const TCliResult Dry = RunCli({"undo", "--dry-run", "--json"});
  EXPECT_EQ(Dry.Code, 0) << Dry.Err;
  // The preview plans both files without touching either one.
  for (const nlohmann::json& Item : nlohmann::json::parse(Dry.Out)) EXPECT_EQ(Item["status"], "planned");
  EXPECT_TRUE(ReadFile(Files[0]) != Bytes[0]);

  const TCliResult Undo = RunCli({"undo", "--json"});
  EXPECT_EQ(Undo.Code, 0) << Undo.Err;
  const nlohmann::json Items = nlohmann::json::parse(Undo.Out);
  ASSERT_EQ(Items.size(), 2u);
  for (const nlohmann::json& Item : Items) EXPECT_EQ(Item["status"], "restored");
  EXPECT_TRUE(ReadFile(Files[0]) == Bytes[0]);
  EXPECT_TRUE(ReadFile(Files[1]) == Bytes[1]);
  EXPECT_EQ(RunCli({"undo"}).Out, "nothing to undo: every run in the journal is undone\n");
}

TEST_F(CliUndo, AFileWhoseTagChangedAfterFixEncodingStaysAsItIs) {
  const std::vector<std::string> Files = {MakeEightBitFile(FMusic, "a.mp3", 3, TPvAnsiCodePage::cpWindows1251),
                                          MakeEightBitFile(FMusic, "b.mp3", 3, TPvAnsiCodePage::cpWindows1251)};
  const std::string Original = ReadFile(Files[1]);
  // Files[0] is edited with set after fix-encoding. Files[1] is left as fix-encoding made it.
  ASSERT_EQ(RunCli({"fix-encoding", Files[0], Files[1]}).Code, 0);
  ASSERT_EQ(RunCli({"set", "--text", "TIT2=Звезда по имени Солнце", Files[0]}).Code, 0);
  const std::string Edited = ReadFile(Files[0]);

  const TCliResult Undo = RunCli({"undo", "--json"});
  EXPECT_EQ(Undo.Code, 1);
  const nlohmann::json Items = nlohmann::json::parse(Undo.Out);
  ASSERT_EQ(Items.size(), 2u);
  // b.mp3 is listed first even though it was given second to fix-encoding, followed by the failed
  // a.mp3.
  EXPECT_EQ(Items[0]["file"], Files[1]);
  EXPECT_EQ(Items[0]["status"], "restored");
  EXPECT_EQ(Items[1]["file"], Files[0]);
  EXPECT_EQ(Items[1]["status"], "failed");
  EXPECT_EQ(Items[1]["reason"], "Теги файла изменены после этой команды: файл оставлен как есть");
  // The edited file keeps set's change, and the untouched one is back to its bytes from before
  // fix-encoding.
  EXPECT_TRUE(ReadFile(Files[0]) == Edited);
  EXPECT_TRUE(ReadFile(Files[1]) == Original);
}

}  // namespace
