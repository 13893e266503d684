// The commands that read many files at once print what reading them one after the other
// prints, byte for byte, errors and their order included.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PvCodePage.h"
#include "tests/cli/CliTestSupport.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// PARVOLIN_READ_THREADS while it lives (no thread runs while it is set).
class TReadThreads {
public:
  explicit TReadThreads(const char* ACount) {
    if (const char* Old = std::getenv("PARVOLIN_READ_THREADS")) FOld = Old;
    ::setenv("PARVOLIN_READ_THREADS", ACount, 1);
  }
  ~TReadThreads() {
    if (FOld) ::setenv("PARVOLIN_READ_THREADS", FOld->c_str(), 1);
    else ::unsetenv("PARVOLIN_READ_THREADS");
  }

private:
  std::optional<std::string> FOld;
};

TCliResult RunWith(const char* AThreads, const std::vector<std::string>& AArgs) {
  const TReadThreads Threads(AThreads);
  return RunCli(AArgs);
}

TBytes Latin(const std::string& ABytes) { return TextBody(ABytes); }

// Every kind of file a collection holds, each several times over, so that files finish out of
// order: tags in several pages, no tag, an ID3v1 tag only, a cut tag, an empty file, a missing
// one, a FIFO, a folder's name and a file no one may read.
std::vector<std::string> MixedFiles(const TTempFolder& AFolder) {
  std::vector<std::string> Files;
  for (int Round = 0; Round < 12; ++Round) {
    const std::string N = std::to_string(Round);
    Files.push_back(MakeMp3(AFolder, "cp1251_" + N + ".mp3",
                            Id3Tag(3, Id3Frame(3, "TIT2", Latin("\xCF\xE5\xF1\xED\xFF " + N)) +
                                          Id3Frame(3, "TPE1", Utf16TextBody(u"Кино")))));
    Files.push_back(MakeMp3(AFolder, "koi8_" + N + ".mp3",
                            Id3Tag(4, Id3Frame(4, "TIT2", Latin("\xE7\xF7\xE5\xDA\xE4\xC1")) +
                                          Id3Frame(4, "TALB", Latin("\xE7\xD2\xD5\xD0\xD0\xC1")))));
    Files.push_back(MakeMp3(AFolder, "plain_" + N + ".mp3"));
    Files.push_back(MakeMp3(AFolder, "v1_" + N + ".mp3") );
    WriteFile(Files.back(), ReadFile(Files.back()) + Id3v1Tag("\xC7\xE2\xE5\xE7\xE4\xE0"));
    Files.push_back(AFolder.Make("cut_" + N + ".mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21)));
    Files.push_back(AFolder.Make("empty_" + N + ".mp3", ""));
    Files.push_back(AFolder.At("missing_" + N + ".mp3"));
    Files.push_back(AFolder.At("fifo_" + N + ".mp3"));
    ::mkfifo(Files.back().c_str(), 0600);
    Files.push_back(MakeMp3(AFolder, "locked_" + N + ".mp3", Id3Tag(3, Id3Frame(3, "TIT2", Latin("x")))));
    ::chmod(Files.back().c_str(), 0);
  }
  return Files;
}

TEST(ConcurrentReadTest, ManyReadsInFlightPrintWhatOneAfterTheOtherPrints) {
  TTempFolder Folder;
  const std::vector<std::string> Files = MixedFiles(Folder);
  for (const std::vector<std::string>& Command :
       {std::vector<std::string>{"info"}, {"info", "--json"}, {"rename", "--dry-run", "--pattern", "%title%"},
        {"rename", "--dry-run", "--json"}, {"fix-encoding", "--dry-run"},
        {"fix-encoding", "--dry-run", "--json"}}) {
    std::vector<std::string> Args = Command;
    Args.insert(Args.end(), Files.begin(), Files.end());
    // The threads go first: what a program fills in lazily is then first filled from many
    // threads at once, as in a real run.
    const TCliResult Many = RunWith("12", Args), Few = RunWith("3", Args), One = RunWith("1", Args);
    EXPECT_EQ(One.Code, 1) << Command[0];
    for (const TCliResult* R : {&Many, &Few}) {
      EXPECT_EQ(R->Code, One.Code) << Command[0];
      EXPECT_EQ(R->Out, One.Out) << Command[0];
      EXPECT_EQ(R->Err, One.Err) << Command[0];
    }
    // The errors name the files in argument order (JSON holds them in its array).
    const std::string& Errors = One.Err.empty() ? One.Out : One.Err;
    EXPECT_LT(Errors.find("cut_0.mp3"), Errors.find("missing_0.mp3")) << Command[0];
    EXPECT_LT(Errors.find("fifo_0.mp3"), Errors.find("cut_1.mp3")) << Command[0];
  }
}

// A page named for every file reaches the threads that read.
TEST(ConcurrentReadTest, TheCodePageSettingHoldsOnEveryThread) {
  TTempFolder Folder;
  std::vector<std::string> Files;
  for (int I = 0; I < 40; ++I)
    Files.push_back(MakeMp3(Folder, std::to_string(I) + ".mp3", Id3Tag(3, Id3Frame(3, "TIT2", Latin("\xE7\xF7\xE5\xDA\xE4\xC1")))));
  std::vector<std::string> Args{"info", "--json"};
  Args.insert(Args.end(), Files.begin(), Files.end());
  ::setenv("PARVOLIN_CODEPAGE", "cp866", 1);
  ResetAnsiCodePage();
  const TCliResult Many = RunWith("8", Args);
  ::unsetenv("PARVOLIN_CODEPAGE");
  ResetAnsiCodePage();
  const json Reports = json::parse(Many.Out);
  ASSERT_EQ(Reports.size(), Files.size());
  for (const json& R : Reports) EXPECT_EQ(R["codepage"], "cp866");
}

}  // namespace
