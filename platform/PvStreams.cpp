/*
 * Implements byte streams over POSIX descriptors and over an in-memory string. The base class
 * builds exact-count ReadBuffer and WriteBuffer, a seek-based Size and chunked CopyFrom on the
 * virtual Read, Write and Seek. TPvFileStream opens a descriptor according to the mode, accepts
 * only regular files, retries calls interrupted by a signal and reports each failure through
 * RaiseLastOSError as EPvOSError carrying errno. TPvMemoryStream keeps its own position over a
 * string that grows on writes. File identities pack device, inode, size and modification time,
 * either from a path or from the open descriptor.
 */
#include "platform/PvStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr const char* CNotRegularFile = "Not a regular file";
}  // namespace

// errno is read first, because building the message may change it. Example: the context "Cannot
// open file \"a\"" with ENOENT yields "Cannot open file "a": No such file or directory" and code
// ENOENT.
void RaiseLastOSError(const std::string& AContext) {
  const int Code = errno;
  std::string Message = AContext;
  if (!Message.empty()) Message += ": ";
  Message += std::strerror(Code);
  throw EPvOSError(Message, Code);
}

// Seeks to the end and back, so the position is unchanged; a stream whose Seek throws cannot
// report its size this way.
int64_t TPvStream::Size() {
  const int64_t Saved = Position();
  const int64_t Result = Seek(0, TPvSeekOrigin::soEnd);
  Seek(Saved, TPvSeekOrigin::soBeginning);
  return Result;
}

// A zero or negative count succeeds without any call.
void TPvStream::ReadBuffer(void* ABuffer, int64_t ACount) {
  if (ACount > 0 && Read(ABuffer, ACount) != ACount) throw EPvStreamError("Stream read error");
}

void TPvStream::WriteBuffer(const void* ABuffer, int64_t ACount) {
  if (ACount > 0 && Write(ABuffer, ACount) != ACount) throw EPvStreamError("Stream write error");
}

// With ACount 0 the source is rewound first; otherwise copying starts at its current position.
// Example: 150000 bytes move as 65536, 65536 and 18928 through one buffer. A source that runs
// short throws from ReadBuffer after the earlier chunks are already written.
int64_t TPvStream::CopyFrom(TPvStream& ASource, int64_t ACount) {
  if (ACount == 0) {
    ASource.SetPosition(0);
    ACount = ASource.Size();
  }
  constexpr int64_t Chunk = 1 << 16;
  std::vector<char> Buffer(static_cast<size_t>(std::min(ACount, Chunk)));
  int64_t Left = ACount;
  while (Left > 0) {
    const int64_t N = std::min(Left, Chunk);
    ASource.ReadBuffer(Buffer.data(), N);
    WriteBuffer(Buffer.data(), N);
    Left -= N;
  }
  return ACount;
}

TPvFileStream::TPvFileStream(const std::string& AFileName, TPvFileMode AMode)
    : FFileName(AFileName) {
  // O_CLOEXEC keeps the descriptor from passing to programs started through exec.
  int Flags = O_CLOEXEC;
  switch (AMode) {
    case TPvFileMode::fmOpenRead: Flags |= O_RDONLY; break;
    case TPvFileMode::fmOpenReadWrite: Flags |= O_RDWR; break;
    case TPvFileMode::fmCreate: Flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TPvFileMode::fmCreateNew: Flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  // The umask still applies to both values.
  const mode_t Permissions = AMode == TPvFileMode::fmCreateNew ? 0600 : 0666;
  // Without O_NONBLOCK a FIFO's open waits for a writer that may never come; only a regular
  // file is kept, so a device or FIFO given a song's name is refused instead of read or written.
  do {
    FHandle = ::open(AFileName.c_str(), Flags | O_NONBLOCK, Permissions);
  } while (FHandle < 0 && errno == EINTR);
  const bool Creating = AMode == TPvFileMode::fmCreate || AMode == TPvFileMode::fmCreateNew;
  const std::string Context = (Creating ? "Cannot create file \"" : "Cannot open file \"") + AFileName + "\"";
  if (FHandle < 0) RaiseLastOSError(Context);
  struct stat St {};
  // errno is saved around close so the error reported is the one from fstat.
  if (::fstat(FHandle, &St) != 0) {
    const int Code = errno;
    ::close(FHandle);
    errno = Code;
    RaiseLastOSError(Context);
  }
  if (!S_ISREG(St.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    // A folder is reported as EISDIR; any other non-regular file as EINVAL.
    throw EPvOSError(Context + ": " + CNotRegularFile, S_ISDIR(St.st_mode) ? EISDIR : EINVAL);
  }
  ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
}

TPvFileStream::~TPvFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// Loops until ACount bytes arrive, so a short count means end of file. Interrupted calls are
// retried and any other error throws.
int64_t TPvFileStream::Read(void* ABuffer, int64_t ACount) {
  int64_t Done = 0;
  auto* P = static_cast<char*>(ABuffer);
  while (Done < ACount) {
    const ssize_t N = ::read(FHandle, P + Done, static_cast<size_t>(ACount - Done));
    if (N < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot read file \"" + FFileName + "\"");
    }
    if (N == 0) break;
    Done += N;
  }
  return Done;
}

// pread leaves the file offset alone; each pass asks at AOffset plus what has already arrived.
int64_t TPvFileStream::ReadAt(int64_t AOffset, void* ABuffer, int64_t ACount) {
  int64_t Done = 0;
  auto* P = static_cast<char*>(ABuffer);
  while (Done < ACount) {
    const ssize_t N = ::pread(FHandle, P + Done, static_cast<size_t>(ACount - Done), AOffset + Done);
    if (N < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot read file \"" + FFileName + "\"");
    }
    if (N == 0) break;
    Done += N;
  }
  return Done;
}

int64_t TPvFileStream::Write(const void* ABuffer, int64_t ACount) {
  int64_t Done = 0;
  const auto* P = static_cast<const char*>(ABuffer);
  while (Done < ACount) {
    const ssize_t N = ::write(FHandle, P + Done, static_cast<size_t>(ACount - Done));
    if (N < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot write file \"" + FFileName + "\"");
    }
    Done += N;
  }
  return Done;
}

// Answers the new absolute offset, which is also how Position reads the current one.
int64_t TPvFileStream::Seek(int64_t AOffset, TPvSeekOrigin AOrigin) {
  const int Whence = AOrigin == TPvSeekOrigin::soBeginning ? SEEK_SET
                     : AOrigin == TPvSeekOrigin::soCurrent ? SEEK_CUR
                                                           : SEEK_END;
  const off_t Result = ::lseek(FHandle, AOffset, Whence);
  if (Result < 0) RaiseLastOSError("Cannot seek in file \"" + FFileName + "\"");
  return Result;
}

namespace {
// Example: tv_sec 1 and tv_nsec 500 give ModifiedNs 1000000500.
TPvFileIdentity IdentityOf(const struct stat& ASt) {
  return {static_cast<uint64_t>(ASt.st_dev), static_cast<uint64_t>(ASt.st_ino), ASt.st_size,
          int64_t(ASt.st_mtim.tv_sec) * 1000000000 + ASt.st_mtim.tv_nsec};
}
}  // namespace

// stat follows links, while Identity uses fstat on the open descriptor, even if the path now names
// another file.
TPvFileIdentity PvFileIdentityOf(const std::string& APath) {
  struct stat St {};
  if (::stat(APath.c_str(), &St) != 0) RaiseLastOSError("Cannot read file \"" + APath + "\"");
  return IdentityOf(St);
}

TPvFileIdentity TPvFileStream::Identity() {
  struct stat St {};
  if (::fstat(FHandle, &St) != 0) RaiseLastOSError("Cannot read file \"" + FFileName + "\"");
  return IdentityOf(St);
}

// Overrides the seeking Size with fstat, so the position is never touched.
int64_t TPvFileStream::Size() {
  struct stat St {};
  if (::fstat(FHandle, &St) != 0) RaiseLastOSError("Cannot read file \"" + FFileName + "\"");
  return St.st_size;
}

// The position stays where it was, possibly past the new end.
void TPvFileStream::SetSize(int64_t ASize) {
  if (::ftruncate(FHandle, ASize) != 0) RaiseLastOSError("Cannot resize file \"" + FFileName + "\"");
}

void TPvFileStream::Flush() {
  if (::fsync(FHandle) != 0) RaiseLastOSError("Cannot flush file \"" + FFileName + "\"");
}

// A position at or beyond the end, which Seek allows, reads 0 bytes.
int64_t TPvMemoryStream::Read(void* ABuffer, int64_t ACount) {
  const int64_t Avail = std::max<int64_t>(0, Size() - FPosition);
  const int64_t N = std::max<int64_t>(0, std::min(ACount, Avail));
  if (N > 0) std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TPvMemoryStream::Write(const void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return 0;
  // Writing past the end fills the gap with zeros: at size 4 and position 10, writing 2 bytes
  // gives size 12 with bytes 4 to 9 zero.
  if (FPosition + ACount > Size()) FData.resize(static_cast<size_t>(FPosition + ACount));
  std::memcpy(FData.data() + FPosition, ABuffer, static_cast<size_t>(ACount));
  FPosition += ACount;
  return ACount;
}

int64_t TPvMemoryStream::Seek(int64_t AOffset, TPvSeekOrigin AOrigin) {
  const int64_t Base = AOrigin == TPvSeekOrigin::soBeginning ? 0
                       : AOrigin == TPvSeekOrigin::soCurrent ? FPosition
                                                             : Size();
  // Clamped at 0 only, so the position may lie past the end.
  FPosition = std::max<int64_t>(0, Base + AOffset);
  return FPosition;
}

void TPvMemoryStream::SetSize(int64_t ASize) {
  // A negative size empties the data, and a position beyond the new size is pulled back to it.
  FData.resize(static_cast<size_t>(std::max<int64_t>(0, ASize)));
  FPosition = std::min(FPosition, ASize);
}
