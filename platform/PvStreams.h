#pragma once
// Byte streams: the small stand-in for the form library's stream classes. The tag engine
// reads and writes files, memory and pictures through TPvStream only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PvException.h"

// An operating-system call failed; the message carries the system's reason.
class EPvOSError : public EPvException {
public:
  EPvOSError(const std::string& AMessage, int AErrorCode)
      : EPvException(AMessage), FErrorCode(AErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

// A read or write that moved fewer bytes than the caller required.
class EPvStreamError : public EPvException {
public:
  using EPvException::EPvException;
};

enum class TPvSeekOrigin { soBeginning, soCurrent, soEnd };

class TPvStream {
public:
  virtual ~TPvStream() = default;
  // Both answer the number of bytes actually moved.
  virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Write(const void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Seek(int64_t AOffset, TPvSeekOrigin AOrigin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t ASize) = 0;

  int64_t Position() { return Seek(0, TPvSeekOrigin::soCurrent); }
  void SetPosition(int64_t APosition) { Seek(APosition, TPvSeekOrigin::soBeginning); }
  // Raise EPvStreamError unless exactly ACount bytes move.
  void ReadBuffer(void* ABuffer, int64_t ACount);
  void WriteBuffer(const void* ABuffer, int64_t ACount);
  // Copies ACount bytes from ASource's position (the whole of ASource from its start when
  // ACount is 0); answers the bytes copied.
  int64_t CopyFrom(TPvStream& ASource, int64_t ACount);
};

// What tells one state of a file from another: the file itself (device and inode) and its
// size and last modification. Another program's write or replacement changes it.
struct TPvFileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  bool operator==(const TPvFileIdentity&) const = default;
};

// The identity of the file at APath now (through links); EPvOSError when it cannot be read.
TPvFileIdentity PvFileIdentityOf(const std::string& APath);

enum class TPvFileMode {
  // Every mode refuses what is not a regular file (a FIFO, a device, a folder).
  fmOpenRead,       // read only; others may read and write meanwhile
  fmOpenReadWrite,  // read and write an existing file
  fmCreate,         // create or truncate, read and write
  fmCreateNew,      // create a file that must not exist yet, owner-only permissions; read and write
};

class TPvFileStream : public TPvStream {
public:
  TPvFileStream(const std::string& AFileName, TPvFileMode AMode);
  ~TPvFileStream() override;
  TPvFileStream(const TPvFileStream&) = delete;
  TPvFileStream& operator=(const TPvFileStream&) = delete;

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TPvSeekOrigin AOrigin) override;
  int64_t Size() override;
  void SetSize(int64_t ASize) override;
  // Reads at an absolute offset without moving the position (one system call).
  int64_t ReadAt(int64_t AOffset, void* ABuffer, int64_t ACount);
  // Forces written data to the disk.
  void Flush();
  TPvFileIdentity Identity();
  int Handle() const { return FHandle; }
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
  int FHandle = -1;
};

class TPvMemoryStream : public TPvStream {
public:
  TPvMemoryStream() = default;
  explicit TPvMemoryStream(std::string ABytes) : FData(std::move(ABytes)) {}

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TPvSeekOrigin AOrigin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t ASize) override;

  const std::string& Bytes() const { return FData; }
  std::string& Bytes() { return FData; }
  void Clear() { FData.clear(); FPosition = 0; }

private:
  std::string FData;
  int64_t FPosition = 0;
};

// Raises EPvOSError for the calling thread's errno, prefixed with AContext.
[[noreturn]] void RaiseLastOSError(const std::string& AContext);
