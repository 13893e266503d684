/*
 * Wraps POSIX calls so that files and folders survive a crash. PvForceFolders finds the missing
 * folders from the bottom up and creates them from the top down. TPvAppendFile opens with O_APPEND
 * and, when the file is new, forces its folder entry to the disk. Append writes until every byte
 * is done and can then call fdatasync. Further helpers name the state folder, format UTC stamps
 * and probe process ids.
 */
#include "platform/PvDurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/PvStreams.h"
#include "platform/PvTempFile.h"

// A failure here is not reported: the entry is already made and nothing can take it back.
void PvSyncFolder(const std::string& AFolder) {
  const int Handle = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Handle < 0) return;
  ::fsync(Handle);
  ::close(Handle);
}

std::string PvStateFolder() {
  const char* State = std::getenv("XDG_STATE_HOME");
  // A relative or empty XDG_STATE_HOME is ignored.
  if (State != nullptr && State[0] == '/') return std::string(State) + "/parvolin";
  const char* Home = std::getenv("HOME");
  return std::string(Home != nullptr ? Home : "") + "/.local/state/parvolin";
}

void PvForceFolders(const std::string& AFolder,
                    const std::function<void(const std::string& AFolder)>& ABeforeCreate) {
  std::vector<std::string> Missing;
  // Climbs until a path that exists, the root, or a path with no slash. "/a/b" with only "/"
  // present collects "/a/b" and then "/a".
  for (std::string Folder = AFolder; !Folder.empty() && Folder != "/" && !PvPathTaken(Folder);) {
    Missing.push_back(Folder);
    const size_t Slash = Folder.find_last_of('/', Folder.size() - 1);
    if (Slash == std::string::npos) break;
    Folder.resize(Slash);
  }
  for (auto It = Missing.rbegin(); It != Missing.rend(); ++It) {
    if (ABeforeCreate) ABeforeCreate(*It);
    // EEXIST is accepted in case the folder appeared after the check.
    if (::mkdir(It->c_str(), 0777) != 0 && errno != EEXIST)
      RaiseLastOSError("Cannot create folder \"" + *It + "\"");
  }
}

bool PvRemoveEmptyFolder(const std::string& AFolder) { return ::rmdir(AFolder.c_str()) == 0; }

std::string PvAbsolutePath(const std::string& APath) {
  if (APath.starts_with('/')) return APath;
  std::error_code Ec;
  const std::filesystem::path Absolute = std::filesystem::absolute(APath, Ec);
  if (Ec) RaiseLastOSError("Cannot find the folder of \"" + APath + "\"");
  return Absolute.string();
}

bool PvPathTaken(const std::string& APath) {
  struct stat Status;
  // lstat rather than stat, so that a dangling link counts as taken.
  return ::lstat(APath.c_str(), &Status) == 0;
}

TPvAppendFile::TPvAppendFile(const std::string& AFileName, bool ACreateNew) : FFileName(AFileName) {
  const int Flags = O_WRONLY | O_APPEND | O_CLOEXEC | (ACreateNew ? O_CREAT | O_EXCL : 0);
  // Mode 0600 applies only when O_CREAT makes the file.
  FHandle = ::open(AFileName.c_str(), Flags, 0600);
  if (FHandle < 0) RaiseLastOSError("Cannot open file \"" + AFileName + "\"");
  if (ACreateNew) PvSyncFolder(PvFolderOf(AFileName));
}

TPvAppendFile::~TPvAppendFile() {
  if (FHandle >= 0) ::close(FHandle);
}

void TPvAppendFile::Append(const std::string& ABytes, bool ASync) {
  size_t Done = 0;
  while (Done < ABytes.size()) {
    // write may store fewer bytes than asked, so the loop goes on from Done. A signal interruption
    // (EINTR) retries.
    const ssize_t N = ::write(FHandle, ABytes.data() + Done, ABytes.size() - Done);
    if (N < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot write file \"" + FFileName + "\"");
    }
    Done += static_cast<size_t>(N);
  }
  if (ASync && ::fdatasync(FHandle) != 0) RaiseLastOSError("Cannot flush file \"" + FFileName + "\"");
}

std::string PvUtcNow(bool AStamp) {
  const auto Now = std::chrono::system_clock::now();
  const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
  std::tm Utc{};
  ::gmtime_r(&Seconds, &Utc);
  char Text[32];
  std::strftime(Text, sizeof Text, AStamp ? "%Y%m%d-%H%M%S" : "%Y-%m-%dT%H:%M:%SZ", &Utc);
  if (!AStamp) return Text;
  // The microseconds within the current second. 42 µs gives the suffix "-000042".
  const auto Micro = std::chrono::duration_cast<std::chrono::microseconds>(Now.time_since_epoch()).count() % 1000000;
  char Fraction[24];
  std::snprintf(Fraction, sizeof Fraction, "-%06lld", static_cast<long long>(Micro));
  return std::string(Text) + Fraction;
}

int PvProcessId() { return static_cast<int>(::getpid()); }

bool PvProcessRunning(int APid) {
  // Signal 0 sends nothing and only checks the id. EPERM means the process exists but may not be
  // signalled.
  return APid > 0 && (::kill(static_cast<pid_t>(APid), 0) == 0 || errno == EPERM);
}
