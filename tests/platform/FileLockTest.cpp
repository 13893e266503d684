#include "platform/PvFileLock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/platform/TempFolder.h"

namespace {

// Whether another holder could take the lock on the file at APath now.
bool Free(const std::string& APath) {
  const int Handle = ::open(APath.c_str(), O_RDONLY);
  const bool Result = ::flock(Handle, LOCK_EX | LOCK_NB) == 0;
  ::close(Handle);
  return Result;
}

// The second taker waits for the first; when the first replaced the file meanwhile, the
// second ends up holding the file that has the name now.
TEST(FileLock, TakersTakeTurnsOnTheFileThatHasTheName) {
  TTempFolder Folder;
  const std::string Path = Folder.Make("song.mp3", "old");
  for (const bool Replace : {false, true}) {
    SCOPED_TRACE(Replace);
    std::atomic<bool> SecondHasIt{false};
    std::thread Second;
    {
      const TPvFileLock First(Path);
      ASSERT_TRUE(First.Locked());
      EXPECT_FALSE(Free(Path));
      Second = std::thread([&] {
        const TPvFileLock Lock(Path);
        SecondHasIt = Lock.Locked();
        while (SecondHasIt) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_FALSE(SecondHasIt);
      if (Replace) std::filesystem::rename(Folder.Make("new", "new"), Path);
    }
    while (!SecondHasIt) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(Free(Path));
    SecondHasIt = false;
    Second.join();
    EXPECT_TRUE(Free(Path));
  }
}

// What cannot be locked is not waited for: reading it says what is wrong.
TEST(FileLock, MissingAndSpecialFilesAreNotLocked) {
  TTempFolder Folder;
  const std::string Fifo = Folder.At("x.mp3");
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  EXPECT_FALSE(TPvFileLock(Fifo).Locked());
  EXPECT_FALSE(TPvFileLock(Folder.At("missing.mp3")).Locked());
  EXPECT_FALSE(TPvFileLock(Folder.Path().string()).Locked());
}

}  // namespace
