// Commits under faults from outside: signals in the middle of a rewrite, files that another
// process left or changed, files that may not be written, attributes a rewrite must keep.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "id3/PvId3Errors.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

class ControllerFaultTest : public ControllerIOTest {
protected:
  void TearDown() override {
    ControllerIOTest::TearDown();
    PvSetTempFileSignal(-1, 0);
  }
  const TBytes FTag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")), 0, 10);
};

// A signal while the new file is written (in its tag area, in its audio) ends the process as
// the signal would, and takes the temporary file along; the original stays whole.
TEST_F(ControllerFaultTest, ASignalDuringARewriteLeavesTheOriginalAndNoTemporaryFile) {
  for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) {
    // In the new tag area, in the audio (the erased file is the shorter).
    const struct {
      int64_t Commit, Erase;
    } Points[] = {{100, 100}, {9000, 3000}};
    for (const auto& At : Points) {
      SCOPED_TRACE(At.Commit);
      const std::string Path = Make(FTag);
      EXPECT_EXIT(
          {
            C.SetFileName(Path);
            C.Open();
            SetDataSize(5000);
            PvSetTempFileSignal(At.Commit, Signal);
            C.Commit();
          },
          ::testing::KilledBySignal(Signal), "");
      EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
      EXPECT_TRUE(SameBytes(Content(Path), FTag + FAudio));
      C.SetFileName(Path);
      C.Open();
      PvSetTempFileSignal(At.Erase, Signal);
      EXPECT_EXIT(C.Erase(), ::testing::KilledBySignal(Signal), "");
      PvSetTempFileSignal(-1, 0);
      EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
      EXPECT_TRUE(SameBytes(Content(Path), FTag + FAudio));
      C.Close();
    }
  }
}

// A kill that no handler sees leaves the temporary file; the next write of that file, in place
// or by a rewrite, takes it away.
TEST_F(ControllerFaultTest, TheNextWriteRemovesWhatAKilledRewriteLeft) {
  for (const int64_t Data : {100, 5000}) {
    SCOPED_TRACE(Data);
    const std::string Path = Make(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")), 0, 1000));
    FFolder.Make(".song.mp3.parvolin-0123456789abcdef", std::string(9000, 'x'));
    C.SetFileName(Path);
    C.Open();
    SetDataSize(Data);
    C.Commit();
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
    ExpectAudioIntact(Path);
    C.Close();
  }
}

}  // namespace
