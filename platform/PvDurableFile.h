#pragma once
// Files that must outlast a crash or a kill, and the folder the program keeps its state in:
// what the undo journal stands on. Paths are byte strings in the file system's own encoding;
// failures raise EPvOSError (platform/PvStreams.h).
#include <functional>
#include <string>

// $XDG_STATE_HOME/parvolin, or ~/.local/state/parvolin when the variable is unset, empty or
// not an absolute path (as the base directory rules require).
std::string PvStateFolder();

// Creates AFolder and every missing folder above it. ABeforeCreate hears of each folder just
// before it is made, top down, so a caller can note it first.
void PvForceFolders(const std::string& AFolder,
                    const std::function<void(const std::string& AFolder)>& ABeforeCreate = nullptr);

// Removes AFolder when it is an empty folder; false when it is not there, holds anything or
// cannot be removed.
bool PvRemoveEmptyFolder(const std::string& AFolder);

// APath from the root: relative paths are taken from the working folder; nothing else is
// resolved (links stay links, ".." stays).
std::string PvAbsolutePath(const std::string& APath);

// Forces AFolder's entries (a file just made or renamed there) to the disk.
void PvSyncFolder(const std::string& AFolder);

// True when anything stands at APath: a file, a folder, a link (a dangling one too).
bool PvPathTaken(const std::string& APath);

// A file that is only ever appended to.
class TPvAppendFile {
public:
  // ACreateNew: the file must not exist yet (EEXIST), and once made its folder entry is forced
  // to the disk too, so the file is found after a crash. Otherwise an existing file is opened.
  TPvAppendFile(const std::string& AFileName, bool ACreateNew);
  ~TPvAppendFile();
  TPvAppendFile(const TPvAppendFile&) = delete;
  TPvAppendFile& operator=(const TPvAppendFile&) = delete;

  // Writes ABytes at the end in full. ASync: returns only once they are on the disk.
  void Append(const std::string& ABytes, bool ASync);
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
  int FHandle = -1;
};

// The time now in UTC: "2026-12-13T08:11:47Z"; AStamp gives a form that sorts and fits a file
// name, to the microsecond: "20261213-081147-123456".
std::string PvUtcNow(bool AStamp = false);

int PvProcessId();
// True while a process of that id exists (it may be another program that got the id since).
bool PvProcessRunning(int APid);
