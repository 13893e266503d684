// Commits under faults from outside: signals in the middle of a rewrite, files that another
// process left or changed, files that may not be written, attributes a rewrite must keep.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <grp.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "id3/PvId3Errors.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

constexpr uid_t CNobody = 65534;

class ControllerFaultTest : public ControllerIOTest {
protected:
  void TearDown() override {
    ControllerIOTest::TearDown();
    PvSetTempFileSignal(-1, 0);
  }
  // Every way a controller writes: 0 erases, other sizes commit that many bytes of tag data.
  void Write(int64_t AData) {
    if (AData == 0) {
      C.Erase();
    } else {
      SetDataSize(AData);
      C.Commit();
    }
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

// Another program wrote to the file, or put another in its place, after the tag was read: no
// commit path writes, and the other program's file is left exactly as it made it.
TEST_F(ControllerFaultTest, AFileChangedSinceItWasReadIsNotWritten) {
  const TBytes Roomy = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")), 0, 1000);
  const struct {
    const char* Name;
    std::function<void(const std::string&)> Change;
  } Changes[] = {
      {"appended", [](const std::string& APath) { std::ofstream(APath, std::ios::app) << "+"; }},
      {"touched", [](const std::string& APath) {
         const timespec Times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
         ::utimensat(AT_FDCWD, APath.c_str(), Times, 0);
       }},
      {"replaced", [this](const std::string& APath) {
         std::filesystem::rename(Make(pvmp3::Id3Tag(3, "", 0, 1000), "other.mp3"), APath);
       }},
  };
  for (const auto& K : Changes) {
    for (const int64_t Data : {0, 100, 5000}) {  // erase, in place, rewrite
      SCOPED_TRACE(std::string(K.Name) + " " + std::to_string(Data));
      const std::string Path = Open(Roomy);
      K.Change(Path);
      const TBytes Changed = Content(Path);
      try {
        Write(Data);
        ADD_FAILURE() << "written";
      } catch (const EPvID3FileChanged& E) {
        EXPECT_STREQ(E.what(), "File was changed by another program");
        EXPECT_EQ(E.FileName(), Path);
      }
      EXPECT_TRUE(SameBytes(Content(Path), Changed));
      EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
      // Read afresh, the file takes the change.
      C.Close();
      C.Open();
      SetDataSize(Data == 0 ? 100 : Data);
      C.Commit();
      C.Close();
    }
  }
}

// What another program appends while the new file is being made would be lost with the old
// file; the rename does not happen then.
TEST_F(ControllerFaultTest, AnAppendDuringARewriteKeepsTheOriginal) {
  static std::string GPath;
  GPath = Open(FTag);
  std::signal(SIGUSR1, [](int) {
    const int Handle = ::open(GPath.c_str(), O_WRONLY | O_APPEND);
    [[maybe_unused]] const ssize_t N = ::write(Handle, "+", 1);
    ::close(Handle);
  });
  SetDataSize(5000);
  PvSetTempFileSignal(9000, SIGUSR1);
  EXPECT_THROW(C.Commit(), EPvID3FileChanged);
  std::signal(SIGUSR1, SIG_DFL);
  EXPECT_TRUE(SameBytes(Content(GPath), FTag + FAudio + "+"));
  EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
  EXPECT_TRUE(C.Modified());
}

// One controller commits again and again: each write leaves the file as the one it knows.
TEST_F(ControllerFaultTest, ItsOwnWritesDoNotCountAsChanges) {
  const std::string Path = Open(FTag);
  for (const int64_t Data : {5000, 100, 20000, 300}) {
    SetDataSize(Data);
    C.Commit();
  }
  C.Erase();
  SetDataSize(100);
  C.Commit();
  ExpectAudioIntact(Path);
}

// Runs AAction as a user without privileges (root may write any file): in a child process
// when the tests run as root. AAction answers what went wrong, empty when nothing did.
void AsUnprivileged(const std::string& AFolder, const std::function<std::string()>& AAction) {
  if (::geteuid() != 0) {
    EXPECT_EQ(AAction(), "");
    return;
  }
  ASSERT_EQ(::chmod(AFolder.c_str(), 0777), 0);
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setgid(CNobody) != 0 || ::setuid(CNobody) != 0) std::_Exit(2);
        const std::string Problem = AAction();
        std::fprintf(stderr, "%s", Problem.c_str());
        std::_Exit(Problem.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// Erase and Commit alike refuse a file that may not be written, whatever its folder allows: a
// file of one's own made read-only, and another user's file (a rewrite would make it one's own).
TEST_F(ControllerFaultTest, AFileThatMayNotBeWrittenIsRefusedByEveryCommit) {
  for (const bool OtherUsers : {false, true}) {
    SCOPED_TRACE(OtherUsers);
    if (OtherUsers && ::geteuid() != 0) continue;  // only root can make another user's file
    FFolder.Clear();
    const std::string Path = Make(FTag);
    ASSERT_EQ(::chmod(Path.c_str(), OtherUsers ? 0644 : 0444), 0);
    if (::geteuid() == 0 && !OtherUsers) {
      ASSERT_EQ(::chown(Path.c_str(), CNobody, CNobody), 0);
    }
    struct stat Before {};
    ::stat(Path.c_str(), &Before);
    AsUnprivileged(FFolder.Path().string(), [&]() -> std::string {
      for (const int64_t Data : {0, 20, 5000}) {
        C.SetFileName(Path);
        C.Open();
        try {
          Write(Data);
          return "written: " + std::to_string(Data);
        } catch (const EPvOSError& E) {
          if (E.ErrorCode() != EACCES) return E.what();
        }
        C.Close();
      }
      return "";
    });
    EXPECT_TRUE(SameBytes(Content(Path), FTag + FAudio));
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
    struct stat After {};
    ::stat(Path.c_str(), &After);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_uid, Before.st_uid);
    EXPECT_EQ(After.st_mode, Before.st_mode);
  }
}

}  // namespace
