#pragma once
// Renaming files without ever replacing another file. Paths are byte strings in the file
// system's own encoding; failures raise EPvOSError (platform/PvStreams.h) whose ErrorCode()
// is the errno value, EEXIST when the target's path is taken.
#include <functional>
#include <string>

// Hears of an intermediate name before a file moves there, so a journal can note it first.
using TPvBeforeDetour = std::function<void(const std::string& ABetween)>;

// Gives ASource the path ATarget unless something already has that path. Atomic where the file
// system offers a no-replace rename; elsewhere a hard link and an unlink, and on file systems
// that have neither, a check just before a plain rename.
void PvMoveFileNoReplace(const std::string& ASource, const std::string& ATarget);

// The two fallbacks of PvMoveFileNoReplace on their own, so that every file system can try
// them; each answers 0 or the errno value of its failure.
int PvMoveByLink(const std::string& ASource, const std::string& ATarget);
int PvMoveAfterCheck(const std::string& ASource, const std::string& ATarget);

// The AAttempt-th name a file of ASource's folder may take for a moment (".parvolin-PID-N":
// hidden, marked with the process); whether it is free is for the move to find out.
std::string PvUniqueNameCandidate(const std::string& ASource, int AAttempt);

// Moves ASource to a name in its own folder that nothing has yet, and returns that path.
// ABeforeDetour hears of each name before the move to it is tried.
std::string PvMoveToUniqueName(const std::string& ASource, const TPvBeforeDetour& ABeforeDetour = nullptr);

// True when both paths lead to one directory entry's file (same device and inode, links not
// followed), e.g. "Song.mp3" and "song.mp3" on a file system that ignores letter case.
bool PvIsSameFile(const std::string& AFirst, const std::string& ASecond);

// The move a rename run makes. A target equal to the source does nothing. A target that is the
// source's own file under another spelling (a file system that ignores case: same inode, or a
// taken name that no folder entry carries exactly) is reached through a unique intermediate
// name, since a no-replace move sees the file itself as the existing target; when the last step
// fails the file goes back to its old name. Anything else is PvMoveFileNoReplace.
// ABeforeDetour hears of the intermediate name before the file goes there.
void PvRenameFile(const std::string& ASource, const std::string& ATarget,
                  const TPvBeforeDetour& ABeforeDetour = nullptr);
