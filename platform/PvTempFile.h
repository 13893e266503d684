#pragma once
// Replacing a file safely: the new content goes into a temporary file beside the original,
// which takes the original's place in one atomic rename once it is complete and on disk.
// Until then the original is never touched, and a failure leaves no temporary file behind:
// not on an error, not on SIGINT, SIGTERM or SIGHUP, and one left by a process that was
// killed outright goes the next time its file is written.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PvStreams.h"

class TPvTempFile : public TPvStream {
public:
  // A new, empty file beside ATarget named "." + ATarget's name + ".parvolin-" + random
  // characters, so a person who finds it sees whose it is; created exclusively, readable by
  // its owner only, and locked while this process has it. Stale ones of ATarget go first.
  explicit TPvTempFile(const std::string& ATarget);
  // Deletes the file unless ReplaceFile has moved it into place.
  ~TPvTempFile() override;
  TPvTempFile(const TPvTempFile&) = delete;
  TPvTempFile& operator=(const TPvTempFile&) = delete;

  int64_t Read(void* ABuffer, int64_t ACount) override { return FFile->Read(ABuffer, ACount); }
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TPvSeekOrigin AOrigin) override { return FFile->Seek(AOffset, AOrigin); }
  int64_t Size() override { return FFile->Size(); }
  void SetSize(int64_t ASize) override { FFile->SetSize(ASize); }
  const std::string& FileName() const { return FFile->FileName(); }

  // Gives the file ATarget's permission bits (and its owner and group where the system
  // allows) and its extended attributes, ACLs included, forces it to disk, renames it over
  // ATarget and syncs the folder. ATarget must be in the same folder; nothing else is done to
  // it before the rename. Answers false, replacing nothing, when ATarget is no longer the
  // file AExpected tells (another program wrote or replaced it since it was read).
  bool ReplaceFile(const std::string& ATarget, const TPvFileIdentity& AExpected);
  bool Replaced() const { return FReplaced; }
  TPvFileIdentity Identity() { return FFile->Identity(); }

private:
  std::unique_ptr<TPvFileStream> FFile;
  bool FReplaced = false;
  int64_t FWritten = 0;
  int FSignalSlot = -1;
};

// Deletes the temporary files beside AFileName that were made for it by processes that are
// gone (no process holds their lock any more); those of running processes stay.
void PvRemoveStaleTempFiles(const std::string& AFileName);

// The path whose directory entry a replacement must take: a link's final target, so that
// replacing through a link keeps the link. Other paths come back unchanged.
std::string PvReplacementTarget(const std::string& AFileName);

// The folder part of a path; "." for a bare name.
std::string PvFolderOf(const std::string& AFileName);

// Test seam: when ABytes is 0 or more, every temporary file's writes fail with ENOSPC once
// ABytes bytes have gone into that file; -1 switches it off.
void PvSetTempFileWriteLimit(int64_t ABytes);
// Test seam: when ABytes is 0 or more, the process raises ASignal at itself once ABytes
// bytes have gone into a temporary file, as a kill in the middle of a rewrite would; -1
// switches it off.
void PvSetTempFileSignal(int64_t ABytes, int ASignal);
