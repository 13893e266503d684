#pragma once
// The advisory lock that Parvolin processes take on a song file for the whole of reading its
// tag, changing it and writing it back, so that two of them take turns and both changes land.
// Programs that take no lock are not held back by it; a commit's check that the file is still
// the one it read catches those.
#include <string>

class TPvFileLock {
public:
  // Waits until no other process holds the lock on AFileName. A file that cannot be opened
  // for reading, is no regular file or lives where locks are not kept is not locked: reading
  // it then says what is wrong, or it goes on without.
  explicit TPvFileLock(const std::string& AFileName);
  ~TPvFileLock();
  TPvFileLock(const TPvFileLock&) = delete;
  TPvFileLock& operator=(const TPvFileLock&) = delete;
  bool Locked() const { return FHandle >= 0; }

private:
  int FHandle = -1;
};
