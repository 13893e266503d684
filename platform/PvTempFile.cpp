#include "platform/PvTempFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "platform/PvDurableFile.h"

namespace {

constexpr int CNameLength = 16;
constexpr int CCreateTries = 100;
constexpr const char* CMarker = ".parvolin-";
// The longest name most file systems take; the target's name is cut to leave room.
constexpr size_t CNameMax = 255;

int64_t GWriteLimit = -1;
int64_t GSignalAt = -1;
int GSignal = 0;

// "." + the target's name + the marker; the random part follows.
std::string TempStem(const std::string& ATarget) {
  const std::string Name = std::filesystem::path(ATarget).filename().string();
  size_t Keep = std::min(Name.size(), CNameMax - 1 - std::strlen(CMarker) - CNameLength);
  // Never half a UTF-8 sequence: a name a person cannot read is what this name is meant to avoid.
  while (Keep > 0 && Keep < Name.size() && (static_cast<unsigned char>(Name[Keep]) & 0xC0) == 0x80) --Keep;
  return "." + Name.substr(0, Keep) + CMarker;
}

std::string RandomName(const std::string& AStem) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device Random;
  std::uniform_int_distribution<size_t> Pick(0, sizeof(Alphabet) - 2);
  std::string Name = AStem;
  for (int I = 0; I < CNameLength; ++I) Name += Alphabet[Pick(Random)];
  return Name;
}

bool IsTempName(const std::string& AName, const std::string& AStem) {
  if (AName.size() != AStem.size() + CNameLength || !AName.starts_with(AStem)) return false;
  for (size_t I = AStem.size(); I < AName.size(); ++I)
    if (!std::isalnum(static_cast<unsigned char>(AName[I]))) return false;
  return true;
}

std::string JoinPath(const std::string& AFolder, const std::string& AName) {
  if (AFolder.empty()) return AName;
  return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}


// What reading one attribute answers: its bytes, or nothing when it went away meanwhile.
bool ReadAttribute(const std::string& APath, const char* AName, std::string& AValue) {
  for (;;) {
    const ssize_t Size = ::getxattr(APath.c_str(), AName, nullptr, 0);
    if (Size < 0) return false;
    AValue.resize(static_cast<size_t>(Size));
    const ssize_t Got = ::getxattr(APath.c_str(), AName, AValue.data(), AValue.size());
    if (Got >= 0) {
      AValue.resize(static_cast<size_t>(Got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The user's own attributes and the access ACL are the file's and must come along; a failure
// there keeps the old file. Security labels and trusted attributes are the system's to give:
// the new file keeps those it is given.
bool AttributeRequired(const char* AName) {
  return std::strncmp(AName, "user.", 5) == 0 || std::strcmp(AName, "system.posix_acl_access") == 0;
}

// After the permission bits, since an ACL sets the group bits from its mask.
void CopyAttributes(const std::string& ASource, TPvFileStream& ATarget) {
  std::string Names;
  for (;;) {
    const ssize_t Size = ::listxattr(ASource.c_str(), nullptr, 0);
    if (Size < 0) {
      if (errno == ENOTSUP) return;
      RaiseLastOSError("Cannot read attributes of \"" + ASource + "\"");
    }
    Names.resize(static_cast<size_t>(Size));
    const ssize_t Got = ::listxattr(ASource.c_str(), Names.data(), Names.size());
    if (Got >= 0) {
      Names.resize(static_cast<size_t>(Got));
      break;
    }
    if (errno != ERANGE) RaiseLastOSError("Cannot read attributes of \"" + ASource + "\"");
  }
  std::string Value;
  for (size_t At = 0; At < Names.size(); At += std::strlen(Names.c_str() + At) + 1) {
    const char* Name = Names.c_str() + At;
    if (!ReadAttribute(ASource, Name, Value)) continue;
    if (::fsetxattr(ATarget.Handle(), Name, Value.data(), Value.size(), 0) != 0 && AttributeRequired(Name))
      RaiseLastOSError("Cannot copy attribute \"" + std::string(Name) + "\" to \"" + ATarget.FileName() + "\"");
  }
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// The temporary files of any target in AFolder. A batch writes many files of one folder, so
// the folder is listed again only when its entries have changed since the last listing.
std::vector<std::string> TempFilesIn(const std::string& AFolder) {
  struct TListing {
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Modified{};
    std::vector<std::string> Paths;
  };
  static std::mutex Lock;
  static std::map<std::string, TListing> Listings;
  struct stat St {};
  if (::stat(AFolder.c_str(), &St) != 0) return {};
  const std::lock_guard<std::mutex> Guard(Lock);
  TListing& Listing = Listings[AFolder];
  if (Listing.Device == St.st_dev && Listing.Inode == St.st_ino && Listing.Modified.tv_sec == St.st_mtim.tv_sec &&
      Listing.Modified.tv_nsec == St.st_mtim.tv_nsec)
    return Listing.Paths;
  Listing = {St.st_dev, St.st_ino, St.st_mtim, {}};
  std::error_code Ec;
  for (std::filesystem::directory_iterator It(AFolder, Ec); !Ec && It != std::filesystem::directory_iterator();
       It.increment(Ec)) {
    const std::string Name = It->path().filename().string();
    const size_t Marker = Name.rfind(CMarker);
    if (Name.starts_with('.') && Marker != std::string::npos && IsTempName(Name, Name.substr(0, Marker + std::strlen(CMarker))))
      Listing.Paths.push_back(It->path().string());
  }
  return Listing.Paths;
}

// --- Removal on a signal ---------------------------------------------------------------------
// The handler may only read plain memory and call unlink, so the live temporary files stand in
// fixed slots rather than in a container.

struct TSignalSlot {
  volatile sig_atomic_t Used = 0;
  char Path[PATH_MAX] = {};
};

constexpr int CSignalSlots = 8;
TSignalSlot GSlots[CSignalSlots];
std::mutex GSlotsLock;

extern "C" void OnSignal(int ASignal) {
  const int Saved = errno;
  for (TSignalSlot& Slot : GSlots)
    if (Slot.Used) ::unlink(Slot.Path);
  errno = Saved;
  // The default action was put back on entry: the process ends by the signal as it would have.
  ::raise(ASignal);
}

// Only where the signal still has its default action: a program that handles or ignores it
// keeps its own way, and its killed rewrites are swept up on the next write instead.
void InstallSignalHandlers() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction Old {};
      if (::sigaction(Signal, nullptr, &Old) != 0 || (Old.sa_flags & SA_SIGINFO) != 0 || Old.sa_handler != SIG_DFL)
        continue;
      struct sigaction New {};
      New.sa_handler = OnSignal;
      sigemptyset(&New.sa_mask);
      New.sa_flags = SA_RESETHAND;
      ::sigaction(Signal, &New, nullptr);
    }
  });
}

int Register(const std::string& APath) {
  std::error_code Ec;
  const std::string Absolute = std::filesystem::absolute(APath, Ec).string();
  if (Ec || Absolute.size() >= PATH_MAX) return -1;
  const std::lock_guard<std::mutex> Guard(GSlotsLock);
  for (int I = 0; I < CSignalSlots; ++I) {
    if (GSlots[I].Used) continue;
    std::memcpy(GSlots[I].Path, Absolute.c_str(), Absolute.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    GSlots[I].Used = 1;
    return I;
  }
  return -1;
}

void Unregister(int ASlot) {
  if (ASlot < 0) return;
  const std::lock_guard<std::mutex> Guard(GSlotsLock);
  GSlots[ASlot].Used = 0;
}

}  // namespace

void PvSetTempFileWriteLimit(int64_t ABytes) { GWriteLimit = ABytes; }

void PvSetTempFileSignal(int64_t ABytes, int ASignal) {
  GSignalAt = ABytes;
  GSignal = ASignal;
}

std::string PvFolderOf(const std::string& AFileName) {
  const std::filesystem::path Folder = std::filesystem::path(AFileName).parent_path();
  return Folder.empty() ? std::string(".") : Folder.string();
}

std::string PvReplacementTarget(const std::string& AFileName) {
  std::error_code Ec;
  if (!std::filesystem::is_symlink(AFileName, Ec)) return AFileName;
  const std::filesystem::path Target = std::filesystem::canonical(AFileName, Ec);
  return Ec ? AFileName : Target.string();
}

// A live writer holds the lock on its temporary file for as long as the file exists, so a
// file whose lock can be taken belongs to a process that is gone.
void PvRemoveStaleTempFiles(const std::string& AFileName) {
  const std::string Stem = TempStem(AFileName);
  for (const std::string& Path : TempFilesIn(PvFolderOf(AFileName))) {
    if (!IsTempName(std::filesystem::path(Path).filename().string(), Stem)) continue;
    const int Handle = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Handle < 0) continue;
    struct stat Locked {}, Now {};
    if (::fstat(Handle, &Locked) == 0 && S_ISREG(Locked.st_mode) && ::flock(Handle, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(Path.c_str(), &Now) == 0 && SameFile(Locked, Now))
      ::unlink(Path.c_str());
    ::close(Handle);
  }
}

// Another name can be taken only by a file made meanwhile: the next random name is tried then.
// The lock is taken right after the file is made; should a sweep of another process have
// taken it first, that sweep deletes the file and a new one is made.
TPvTempFile::TPvTempFile(const std::string& ATarget) {
  InstallSignalHandlers();
  PvRemoveStaleTempFiles(ATarget);
  const std::string Folder = PvFolderOf(ATarget);
  const std::string Stem = TempStem(ATarget);
  for (int Try = 1; !FFile; ++Try) {
    try {
      auto File = std::make_unique<TPvFileStream>(JoinPath(Folder, RandomName(Stem)), TPvFileMode::fmCreateNew);
      if (::flock(File->Handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
      struct stat Mine {}, Named {};
      if (::fstat(File->Handle(), &Mine) != 0 || ::lstat(File->FileName().c_str(), &Named) != 0 ||
          !SameFile(Mine, Named))
        continue;
      FFile = std::move(File);
    } catch (const EPvOSError& E) {
      if (E.ErrorCode() != EEXIST || Try == CCreateTries) throw;
    }
  }
  FSignalSlot = Register(FFile->FileName());
}

TPvTempFile::~TPvTempFile() {
  if (!FReplaced) ::unlink(FileName().c_str());
  Unregister(FSignalSlot);
}

int64_t TPvTempFile::Write(const void* ABuffer, int64_t ACount) {
  if (GWriteLimit >= 0 && FWritten + ACount > GWriteLimit) {
    errno = ENOSPC;
    RaiseLastOSError("Cannot write file \"" + FileName() + "\"");
  }
  const int64_t Done = FFile->Write(ABuffer, ACount);
  FWritten += Done;
  if (GSignalAt >= 0 && FWritten >= GSignalAt) ::raise(GSignal);
  return Done;
}

bool TPvTempFile::ReplaceFile(const std::string& ATarget, const TPvFileIdentity& AExpected) {
  struct stat St {};
  if (::stat(ATarget.c_str(), &St) != 0) RaiseLastOSError("Cannot read file \"" + ATarget + "\"");
  if (PvFileIdentityOf(ATarget) != AExpected) return false;
  // Only a privileged process may give a file away; anyone else keeps it as its own.
  if (::fchown(FFile->Handle(), St.st_uid, St.st_gid) != 0) ::fchown(FFile->Handle(), static_cast<uid_t>(-1), St.st_gid);
  if (::fchmod(FFile->Handle(), St.st_mode & 07777) != 0) RaiseLastOSError("Cannot set permissions of \"" + FileName() + "\"");
  CopyAttributes(ATarget, *FFile);
  FFile->Flush();
  // The last look before the rename: a write that came while the copy was made is not lost.
  if (PvFileIdentityOf(ATarget) != AExpected) return false;
  if (::rename(FileName().c_str(), ATarget.c_str()) != 0)
    RaiseLastOSError("Cannot replace file \"" + ATarget + "\"");
  FReplaced = true;
  Unregister(FSignalSlot);
  FSignalSlot = -1;
  PvSyncFolder(PvFolderOf(ATarget));
  return true;
}
