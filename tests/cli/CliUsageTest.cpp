/*
 * Runs the command-line program in-process through RunCli and checks its status, standard output
 * and standard error for the usage side of the tool. Usage errors give status 2, the
 * "parvolin-cli: " message and the full SCliUsage text. Help and version give status 0. Folder
 * arguments expand to audio files, "--" ends the options and "=" joins a value to its option. A
 * path whose bytes are no valid UTF-8 still yields parseable JSON.
 */
#include "CliTestSupport.h"

#include <filesystem>
#include <regex>

#include "cli/CliTexts.h"

using namespace pvclitest;

// Each case pairs the arguments with the message expected between the program's prefix and the
// usage text.
TEST(CliUsage, ErrorsGiveStatusTwoTheMessageAndTheUsage) {
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  const Case Cases[] = {
      {{}, "no command given"},
      {{"list", "a.mp3"}, "unknown command 'list'"},
      {{"info"}, "no file given"},
      {{"info", "--json"}, "no file given"},
      {{"info", "--verbose", "a.mp3"}, "unknown option '--verbose'"},
      {{"info", "--json=yes", "a.mp3"}, "option '--json' takes no argument"},
      {{"set", "a.mp3", "--title"}, "option '--title' needs an argument"},
      {{"set", "--version", "2.5", "a.mp3"}, "invalid value '2.5' for option '--version'"},
      {{"set", "--year", "19x8", "a.mp3"}, "invalid value '19x8' for option '--year'"},
      {{"set", "--year", "-1", "a.mp3"}, "invalid value '-1' for option '--year'"},
      {{"set", "--text", "TIT2", "a.mp3"}, "--text needs ID=VALUE, got 'TIT2'"},
      {{"set", "--text", "COMM=x", "a.mp3"}, "'COMM' is not the identifier of a text or list frame"},
      {{"set", "--text", "TXXX=x", "a.mp3"}, "'TXXX' is not the identifier of a text or list frame"},
      {{"set", "--text", "TT2=x", "a.mp3"}, "'TT2' is not the identifier of a text or list frame"},
      {{"set", "--text", "tit2=x", "a.mp3"}, "'tit2' is not the identifier of a text or list frame"},
      {{"set", "--erase", "--title", "T", "a.mp3"}, "--erase removes the tag and takes no other change"},
      {{"set", "a.mp3"}, "set needs at least one change"},
      {{"set", "--json", "a.mp3"}, "unknown option '--json'"},
      {{"rename", "--case", "title", "a.mp3"}, "invalid value 'title' for option '--case'"},
      {{"rename", "--translit=greek", "a.mp3"}, "invalid value 'greek' for option '--translit'"},
      {{"rename", "--dry-run"}, "no file given"},
      {{"rename", "--pattern", "\xD0", "a.mp3"}, "invalid value '\xD0' for option '--pattern'"},
  };
  // Every case must end with status 2, the exact error line followed by the whole usage, and
  // nothing on standard output. The message is streamed into the failure so a broken case names
  // itself.
  for (const Case& K : Cases) {
    const TCliResult R = RunCli(K.Args);
    EXPECT_EQ(R.Code, 2) << K.Message;
    EXPECT_EQ(R.Err, "parvolin-cli: " + K.Message + "\n" + std::string(SCliUsage));
    EXPECT_EQ(R.Out, "");
  }
}

TEST(CliUsage, HelpPrintsTheUsageAndSucceeds) {
  // Help is asked for before any command, as the command, after a command and after a file name.
  // Each form must win over the missing file or the missing change.
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"--help"}, {"help"}, {"set", "-h"}, {"info", "a.mp3", "--help"}}) {
    const TCliResult R = RunCli(Args);
    EXPECT_EQ(R.Code, 0);
    // Help goes to standard output with status 0; the same usage text goes to standard error when
    // it follows an error.
    EXPECT_EQ(R.Out, SCliUsage);
    EXPECT_EQ(R.Err, "");
  }
}

TEST(CliUsage, VersionPrintsTheProgramAndItsVersion) {
  const TCliResult R = RunCli({"--version"});
  EXPECT_EQ(R.Code, 0);
  // The pattern wants the name, one space, at least two dot-separated numbers and one newline. So
  // "parvolin-cli 1.2\n" and "parvolin-cli 1.2.3\n" match, while "parvolin-cli 1\n" does not.
  EXPECT_TRUE(std::regex_match(R.Out, std::regex("parvolin-cli [0-9]+\\.[0-9]+(\\.[0-9]+)*\n"))) << R.Out;
  EXPECT_EQ(R.Err, "");
  // Only in place of the command: after it, --version is set's option or unknown.
  EXPECT_EQ(RunCli({"info", "--version", "a.mp3"}).Err.rfind("parvolin-cli: unknown option '--version'\n", 0), 0u);
}

// A folder stands for its audio files in the folder command's order; -r adds its subfolders'.
TEST(CliUsage, FoldersStandForTheirAudioFiles) {
  // Layout: b.mp3 at the top, a.mp3 in the CD1 subfolder, and cover.jpg, which is no audio file
  // and must never be listed.
  TTempFolder Folder;
  std::filesystem::create_directories(Folder.Path() / "CD1");
  const std::string Top = MakeMp3(Folder, "b.mp3"), Deep = MakeMp3(Folder, "CD1/a.mp3");
  Folder.Make("cover.jpg", "not audio");
  const std::string Dir = Folder.Path().string();
  // Collects each report's "file" field in output order, so the order of the reports is compared
  // too.
  const auto Listed = [](const json& AReports) {
    std::vector<std::string> Files;
    for (const json& Report : AReports) Files.push_back(Report["file"]);
    return Files;
  };
  // Without -r the CD1 subfolder is skipped, so only the top file is reported.
  EXPECT_EQ(Listed(InfoJson({Dir})), std::vector<std::string>{Dir + "/b.mp3"});
  for (const char* Recursive : {"-r", "--recursive"}) {
    // The folder is followed by its own top file. The expected {Top, Deep, Top} shows the folder's
    // own files come before its subfolders' files, and a file named twice is reported twice.
    const TCliResult R = RunCli({"info", Recursive, "--json", Dir, Top});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(Listed(json::parse(R.Out)), (std::vector<std::string>{Top, Deep, Top}));
  }
  // A folder without audio files leaves nothing to do, which is no failure.
  std::filesystem::create_directories(Folder.Path() / "empty");
  // rename over a folder with no audio files must exit with 0 and print nothing on either stream.
  const TCliResult Empty = RunCli({"rename", "-r", Folder.At("empty")});
  EXPECT_EQ(Empty.Code, 0);
  EXPECT_EQ(Empty.Out + Empty.Err, "");
}

TEST(CliUsage, DoubleDashEndsTheOptionsAndValuesMayFollowAnEqualsSign) {
  TTempFolder Folder;
  const std::string Plain = MakeMp3(Folder, "plain.mp3");
  // "--json" after "--" is a file; "--title=A=B" keeps everything after the first "="; an
  // option's value is never taken for an option.
  ASSERT_EQ(RunCli({"set", "--title=A=B", "--album", "--help", "--", Plain}).Code, 0);
  // "--help" was taken as the value of --album, so it neither printed the usage nor stopped the
  // run.
  EXPECT_EQ(FrameOf(InfoJson({Plain})[0], "TALB")["text"], "--help");
  // After "--", "--json" is a file name that does not exist. Its report carries an error, the
  // run's status is 1, and standard error names the file after the prefix.
  const TCliResult R = RunCli({"info", "--json", "--", Plain, "--json"});
  EXPECT_EQ(R.Code, 1);
  const json Reports = json::parse(R.Out);
  ASSERT_EQ(Reports.size(), 2u);
  // Only the first "=" splits the option from its value, so the title keeps "A=B".
  EXPECT_EQ(FrameOf(Reports[0], "TIT2")["text"], "A=B");
  EXPECT_EQ(Reports[1]["file"], "--json");
  EXPECT_TRUE(Reports[1].contains("error"));
  EXPECT_EQ(R.Err.rfind("parvolin-cli: --json: ", 0), 0u) << R.Err;
}

TEST(CliUsage, PathsThatAreNoUtf8StillGiveValidJson) {
  TTempFolder Folder;
  // The file name holds a byte that is not valid UTF-8.
  const std::string Latin1 = MakeMp3(Folder, "caf\xE9.mp3");
  // The second path, with "x" appended, does not exist. Its failure makes the status 1 while the
  // first file is still reported.
  const TCliResult R = RunCli({"info", "--json", Latin1, Latin1 + "x"});
  EXPECT_EQ(R.Code, 1);
  const json Reports = json::parse(R.Out);
  ASSERT_EQ(Reports.size(), 2u);
  // MakeMp3 was given no tag here, so the report's tag is null.
  EXPECT_EQ(Reports[0]["tag"], nullptr);
  // The bad byte comes out as U+FFFD in the "file" field, which lets the output parse as JSON.
  EXPECT_NE(Reports[0]["file"].get<std::string>().find("caf\uFFFD.mp3"), std::string::npos);
  EXPECT_TRUE(Reports[1].contains("error"));
}
