#include "platform/PvFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int OpenRegular(const std::string& AFileName) {
  const int Handle = ::open(AFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) return -1;
  struct stat St {};
  if (::fstat(Handle, &St) == 0 && S_ISREG(St.st_mode)) return Handle;
  ::close(Handle);
  return -1;
}

}  // namespace

// The holder before us may have replaced the file by a rename while we waited: the lock we
// got is then on a file that no longer has the name, and the new one is locked instead.
TPvFileLock::TPvFileLock(const std::string& AFileName) {
  for (;;) {
    const int Handle = OpenRegular(AFileName);
    if (Handle < 0) return;
    int Result;
    do {
      Result = ::flock(Handle, LOCK_EX);
    } while (Result != 0 && errno == EINTR);
    struct stat Locked {}, Named {};
    if (Result != 0 || ::fstat(Handle, &Locked) != 0 || ::stat(AFileName.c_str(), &Named) != 0) {
      ::close(Handle);
      return;
    }
    if (Locked.st_dev == Named.st_dev && Locked.st_ino == Named.st_ino) {
      FHandle = Handle;
      return;
    }
    ::close(Handle);
  }
}

TPvFileLock::~TPvFileLock() {
  if (FHandle >= 0) ::close(FHandle);
}
