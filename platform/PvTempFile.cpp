#include "platform/PvTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/PvDurableFile.h"

namespace {

constexpr int CNameLength = 16;
constexpr int CCreateTries = 100;

int64_t GWriteLimit = -1;

std::string RandomName(const std::string& APrefix) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device Random;
  std::uniform_int_distribution<size_t> Pick(0, sizeof(Alphabet) - 2);
  std::string Name = "." + APrefix + ".";
  for (int I = 0; I < CNameLength; ++I) Name += Alphabet[Pick(Random)];
  return Name;
}

std::string JoinPath(const std::string& AFolder, const std::string& AName) {
  if (AFolder.empty()) return AName;
  return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}


}  // namespace

void PvSetTempFileWriteLimit(int64_t ABytes) { GWriteLimit = ABytes; }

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

// Another name can be taken only by a file made meanwhile: the next random name is tried then.
TPvTempFile::TPvTempFile(const std::string& AFolder, const std::string& APrefix) {
  for (int Try = 1; !FFile; ++Try) {
    try {
      FFile = std::make_unique<TPvFileStream>(JoinPath(AFolder, RandomName(APrefix)), TPvFileMode::fmCreateNew);
    } catch (const EPvOSError& E) {
      if (E.ErrorCode() != EEXIST || Try == CCreateTries) throw;
    }
  }
}

TPvTempFile::~TPvTempFile() {
  if (!FReplaced) ::unlink(FileName().c_str());
}

int64_t TPvTempFile::Write(const void* ABuffer, int64_t ACount) {
  if (GWriteLimit >= 0 && FWritten + ACount > GWriteLimit) {
    errno = ENOSPC;
    RaiseLastOSError("Cannot write file \"" + FileName() + "\"");
  }
  const int64_t Done = FFile->Write(ABuffer, ACount);
  FWritten += Done;
  return Done;
}

void TPvTempFile::ReplaceFile(const std::string& ATarget) {
  FFile->Flush();
  struct stat St {};
  if (::stat(ATarget.c_str(), &St) != 0) RaiseLastOSError("Cannot read file \"" + ATarget + "\"");
  // Only a privileged process may give a file away; anyone else keeps it as its own.
  if (::fchown(FFile->Handle(), St.st_uid, St.st_gid) != 0) ::fchown(FFile->Handle(), static_cast<uid_t>(-1), St.st_gid);
  if (::fchmod(FFile->Handle(), St.st_mode & 07777) != 0) RaiseLastOSError("Cannot set permissions of \"" + FileName() + "\"");
  if (::rename(FileName().c_str(), ATarget.c_str()) != 0)
    RaiseLastOSError("Cannot replace file \"" + ATarget + "\"");
  FReplaced = true;
  PvSyncFolder(PvFolderOf(ATarget));
}
