/*
 * Tests, reads, writes and removes the 128-byte tag at a file's end through TPvFileStream.
 * EndsInTag is the shared check and also gives the file size that the writer and the remover
 * position by. The reading and writing routines turn any std::exception into false, while the
 * removal lets it through.
 */
#include "id3/PvId3v1Tag.h"

#include <cstring>
#include <exception>

#include "platform/PvStreams.h"

namespace {

bool StartsWithTAG(const char* ABytes) { return std::memcmp(ABytes, "TAG", 3) == 0; }

// Answers the file's size in ASize, and whether its last 128 bytes start with "TAG".
bool EndsInTag(TPvFileStream& AFile, int64_t& ASize) {
  ASize = AFile.Size();
  char Id[3];
  // A file shorter than 128 bytes, or a short read, counts as having no tag.
  return ASize >= ID3v1TagSize && AFile.ReadAt(ASize - ID3v1TagSize, Id, 3) == 3 && StartsWithTAG(Id);
}

}  // namespace

bool IsID3v1Tag(const TPvID3v1Buffer& ABuffer) { return StartsWithTAG(ABuffer.data()); }

bool FileHasID3v1Tag(const std::string& AFileName) {
  try {
    TPvFileStream File(AFileName, TPvFileMode::fmOpenRead);
    int64_t Size;
    return EndsInTag(File, Size);
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadID3v1Tag(const std::string& AFileName, TPvID3v1Buffer& ABuffer) {
  try {
    TPvFileStream File(AFileName, TPvFileMode::fmOpenRead);
    const int64_t Size = File.Size();
    return Size >= ID3v1TagSize &&
           File.ReadAt(Size - ID3v1TagSize, ABuffer.data(), ID3v1TagSize) == ID3v1TagSize &&
           IsID3v1Tag(ABuffer);
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteID3v1Tag(const std::string& AFileName, const TPvID3v1Buffer& ABuffer) {
  try {
    TPvFileStream File(AFileName, TPvFileMode::fmOpenReadWrite);
    int64_t Size;
    const bool Overwrite = EndsInTag(File, Size);
    // Overwrites the old tag in place, else appends at the end.
    File.SetPosition(Overwrite ? Size - ID3v1TagSize : Size);
    try {
      File.WriteBuffer(ABuffer.data(), ID3v1TagSize);
    } catch (const std::exception&) {
      // Half a tag after the audio would read as audio; give the file its old length back.
      if (!Overwrite) {
        try {
          // A failing cut is ignored, so the write's own exception is rethrown and the call
          // answers false.
          File.SetSize(Size);
        } catch (const std::exception&) {
        }
      }
      throw;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RemoveID3v1Tag(const std::string& AFileName) {
  TPvFileStream File(AFileName, TPvFileMode::fmOpenReadWrite);
  int64_t Size;
  if (EndsInTag(File, Size)) File.SetSize(Size - ID3v1TagSize);
}
