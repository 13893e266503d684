#include "platform/PvMove.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/PvStreams.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// Straight to the kernel: older C libraries have no wrapper for it.
int RenameNoReplace(const std::string& ASource, const std::string& ATarget) {
#ifdef SYS_renameat2
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, ASource.c_str(), AT_FDCWD,
                                    ATarget.c_str(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// What a kernel or file system without the no-replace flag answers.
bool FlagUnsupported(int AError) {
  return AError == EINVAL || AError == ENOSYS || AError == EOPNOTSUPP;
}

// FAT and many network file systems have no hard links; a protected-links policy refuses them too.
bool LinkUnsupported(int AError) { return FlagUnsupported(AError) || AError == EPERM; }

[[noreturn]] void RaiseMoveError(int AError, const std::string& ASource,
                                 const std::string& ATarget) {
  errno = AError;
  RaiseLastOSError("Cannot rename \"" + ASource + "\" to \"" + ATarget + "\"");
}

// True when the folder of APath has an entry whose name is exactly APath's file name.
bool NameIsListed(const std::string& APath) {
  const size_t Slash = APath.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "." : APath.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? APath : APath.substr(Slash + 1);
  DIR* Dir = ::opendir(Folder.c_str());
  if (Dir == nullptr) return true;  // cannot tell: take the name as taken
  bool Found = false;
  while (const dirent* Entry = ::readdir(Dir))
    if (Name == Entry->d_name) {
      Found = true;
      break;
    }
  ::closedir(Dir);
  return Found;
}

// The source goes to a unique name first, so a target path that only led to the source itself
// is free for the last step; if that step still fails, the source gets its old name back.
void MoveThroughUniqueName(const std::string& ASource, const std::string& ATarget,
                           const TPvBeforeDetour& ABeforeDetour) {
  const std::string Between = PvMoveToUniqueName(ASource, ABeforeDetour);
  try {
    PvMoveFileNoReplace(Between, ATarget);
  } catch (const EPvOSError& E) {
    try {
      PvMoveFileNoReplace(Between, ASource);
    } catch (const EPvOSError&) {
      throw EPvOSError(std::string(E.what()) + "; the file is now \"" + Between + "\"",
                       E.ErrorCode());
    }
    // Told about the file the caller named, not about the intermediate name.
    RaiseMoveError(E.ErrorCode(), ASource, ATarget);
  }
}

}  // namespace

int PvMoveByLink(const std::string& ASource, const std::string& ATarget) {
  if (::link(ASource.c_str(), ATarget.c_str()) != 0) return errno;
  if (::unlink(ASource.c_str()) == 0) return 0;
  const int Error = errno;
  ::unlink(ATarget.c_str());  // the file keeps only its old name
  return Error;
}

int PvMoveAfterCheck(const std::string& ASource, const std::string& ATarget) {
  struct stat Status;
  if (::lstat(ATarget.c_str(), &Status) == 0) return EEXIST;
  return ::rename(ASource.c_str(), ATarget.c_str()) == 0 ? 0 : errno;
}

void PvMoveFileNoReplace(const std::string& ASource, const std::string& ATarget) {
  if (RenameNoReplace(ASource, ATarget) == 0) return;
  int Error = errno;
  if (FlagUnsupported(Error)) {
    Error = PvMoveByLink(ASource, ATarget);
    // Nothing atomic is left; the check stands right before the rename.
    if (LinkUnsupported(Error)) Error = PvMoveAfterCheck(ASource, ATarget);
  }
  if (Error != 0) RaiseMoveError(Error, ASource, ATarget);
}

std::string PvUniqueNameCandidate(const std::string& ASource, int AAttempt) {
  const size_t Slash = ASource.rfind('/');
  const std::string Folder = Slash == std::string::npos ? std::string() : ASource.substr(0, Slash + 1);
  return Folder + ".parvolin-" + std::to_string(::getpid()) + "-" + std::to_string(AAttempt);
}

std::string PvMoveToUniqueName(const std::string& ASource, const TPvBeforeDetour& ABeforeDetour) {
  for (int Attempt = 0;; ++Attempt) {
    const std::string Candidate = PvUniqueNameCandidate(ASource, Attempt);
    if (ABeforeDetour) ABeforeDetour(Candidate);
    try {
      PvMoveFileNoReplace(ASource, Candidate);
      return Candidate;
    } catch (const EPvOSError& E) {
      if (E.ErrorCode() != EEXIST || Attempt == 999) throw;
    }
  }
}

bool PvIsSameFile(const std::string& AFirst, const std::string& ASecond) {
  struct stat First, Second;
  return ::lstat(AFirst.c_str(), &First) == 0 && ::lstat(ASecond.c_str(), &Second) == 0 &&
         First.st_dev == Second.st_dev && First.st_ino == Second.st_ino;
}

void PvRenameFile(const std::string& ASource, const std::string& ATarget,
                  const TPvBeforeDetour& ABeforeDetour) {
  if (ASource == ATarget) return;
  if (!PvIsSameFile(ASource, ATarget)) {
    try {
      PvMoveFileNoReplace(ASource, ATarget);
      return;
    } catch (const EPvOSError& E) {
      // Some file systems that ignore case (FUSE ones) show each spelling with an inode of its
      // own; a taken name that no entry carries exactly may then be the source itself.
      if (E.ErrorCode() != EEXIST || NameIsListed(ATarget)) throw;
    }
  }
  MoveThroughUniqueName(ASource, ATarget, ABeforeDetour);
}
