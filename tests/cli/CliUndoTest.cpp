#include <nlohmann/json.hpp>

#include "CliTestSupport.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// Each test has a journal of its own.
class CliUndo : public ::testing::Test {
protected:
  void SetUp() override { ::setenv("XDG_STATE_HOME", FState.Path().c_str(), 1); }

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
  const std::string Bytes = ReadFile(Files[0]);
  ASSERT_EQ(RenameAll(Files).Code, 0);
  ASSERT_EQ(FMusic.Names(), (std::vector<std::string>{"Song.mp3", "Группа крови.mp3"}));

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
  EXPECT_EQ(RunCli({"undo", "a", "b"}).Code, 2);
  EXPECT_NE(RunCli({"undo", "--list"}).Out.find("  rename  2 files  undone  " + FMusic.Path().string()),
            std::string::npos);
}

TEST_F(CliUndo, AFileThatStaysIsReportedWithItsReasonAndNothingIsReplaced) {
  const std::vector<std::string> Files = MakeFiles();
  ASSERT_EQ(RenameAll(Files).Code, 0);
  WriteFile(Files[1], "newcomer");

  const TCliResult Undo = RunCli({"undo", "--json"});
  EXPECT_EQ(Undo.Code, 1);
  const nlohmann::json Items = nlohmann::json::parse(Undo.Out);
  ASSERT_EQ(Items.size(), 2u);
  EXPECT_EQ(Items[0]["status"], "restored");
  EXPECT_EQ(Items[1]["status"], "exists");
  EXPECT_EQ(Items[1]["reason"], "Прежнее имя уже занято другим файлом");
  EXPECT_EQ(ReadFile(Files[1]), "newcomer");
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"1.mp3", "2.mp3", "Song.mp3"}));
}

}  // namespace
