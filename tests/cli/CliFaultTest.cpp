// Files that are not what a song file should be, and other programs at work on the same file.
#include <sys/stat.h>

#include "CliTestSupport.h"

using namespace pvclitest;
using namespace pvmp3;

// A FIFO named like a song would hold every command in open(); each refuses it and goes on.
TEST(CliFault, AFifoIsRefusedByEveryCommand) {
  TTempFolder Folder;
  const std::string Fifo = Folder.At("x.mp3");
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  const std::string Song = MakeMp3(Folder, "y.mp3");
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"info", "--json"}, {"set", "--title", "T"}, {"set", "--erase"}}) {
    std::vector<std::string> Full = Args;
    Full.insert(Full.end(), {Fifo, Song});
    const TCliResult R = RunCli(Full);
    EXPECT_EQ(R.Code, 1) << Args[0];
    EXPECT_EQ(R.Err, "parvolin-cli: " + Fifo + ": Cannot open file \"" + Fifo + "\": Not a regular file\n");
    if (Args[0] == "set") {
      EXPECT_EQ(InfoJson({Song})[0]["tag"].is_null(), Args[1] == "--erase");
    }
  }
  struct stat St {};
  ASSERT_EQ(::lstat(Fifo.c_str(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
}
