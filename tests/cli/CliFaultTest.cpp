// Files that are not what a song file should be, and other programs at work on the same file.
#include <sys/stat.h>

#include <cstdlib>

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

// Two processes change one file at once, each change growing the tag so that each rewrites
// the file: they take turns on the file's lock, and both changes land.
TEST(CliFault, TwoSetsAtOnceBothLand) {
  TTempFolder Folder;
  const std::string Title(3000, 't'), Album(3000, 'a');
  for (int Trial = 0; Trial < 10; ++Trial) {
    const std::string File = MakeMp3(Folder, "s.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Old")), 0, 10));
    const std::string Cli = PV_CLI_PATH;
    const std::string Command = Cli + " set --title " + Title + " '" + File + "' & P=$!; " + Cli + " set --album " +
                                Album + " '" + File + "'; S=$?; wait $P; exit $(($? | S))";
    ASSERT_EQ(std::system(Command.c_str()), 0) << Trial;
    const json Report = InfoJson({File})[0];
    EXPECT_EQ(FrameOf(Report, "TIT2")["text"], Title) << Trial;
    EXPECT_EQ(FrameOf(Report, "TALB")["text"], Album) << Trial;
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"s.mp3"});
  }
}
