#pragma once
// The in-memory tag stream: the body of one tag while it is read or written. Frames are
// read inside windows opened with their declared size; numbers, fixed fields and strings
// come in the forms of the ID3v2 standards. Every read answers the bytes it consumed and
// every write the bytes it wrote.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "id3/PvId3Enums.h"
#include "platform/PvDate.h"
#include "platform/PvStreams.h"

class TPvID3Stream : public TPvStream {
public:
  TPvID3Stream() = default;

  // TPvStream: a growable buffer; writing past the end extends it (a gap reads as zeros),
  // reading past it moves fewer bytes, the position may lie beyond it.
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TPvSeekOrigin AOrigin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t ASize) override;
  const uint8_t* Memory() const { return FData.data(); }
  uint8_t* Memory() { return FData.data(); }

  // Position 0, size ASize, then exactly ASize bytes from AStream ("Stream read error" when
  // it ends early); the position stays 0.
  void ReadFromStream(TPvStream& AStream, int32_t ASize);
  // The same in steps: the size is ASize at once, the bytes are read from AStream as Load
  // asks for them (and as frame windows open), so the padding after the last frame is never
  // read. EndLoading forgets AStream and cuts the data to what was read.
  void BeginLoading(TPvStream& AStream, int32_t ASize);
  void Load(int64_t AEnd);
  void EndLoading();

  // Frame windows.
  void BeginReadFrame(int32_t AFrameSize);
  void BeginWriteFrame(int32_t AFrameSize);
  // Moves to the window's end, forward over unread bytes or back from an overrun.
  void EndReadFrame();
  // Fails (the window stays open) unless exactly the declared size was written.
  void EndWriteFrame();
  // Closes an open window without its checks: the way out when its reader or writer failed.
  void CancelFrame() { FReadingFrame = FWritingFrame = false; }
  bool ReadingFrame() const { return FReadingFrame; }
  bool WritingFrame() const { return FWritingFrame; }
  bool CanRead(uint32_t ACount);
  // False only for an offset at or beyond the end of a window being read.
  bool InFrame(int64_t AOffset) const;
  int32_t BytesTillEndOfFrame() const;
  int32_t BytesTillEndOfTag() const;

  // Encodings: the source is what a frame asks for (or the byte just read), the destination
  // what the tag version allows of it.
  void InitAllowedEncodings(TPvID3Version AVersion, TPvID3ForceEncoding AEncoding);
  TPvID3Encoding SourceEncoding() const { return FSourceEncoding; }
  void SetSourceEncoding(TPvID3Encoding AEncoding);
  TPvID3Encoding DestEncoding() const { return FDestEncoding; }
  TPvID3Encodings AllowedEncodings() const { return FAllowedEncodings; }
  // The temp stream takes the main stream's settings when it comes into use.
  void CopyEncodingsFrom(const TPvID3Stream& ASource);
  int32_t ReadEnc(TPvID3Encoding& AEncoding);
  int32_t WriteEnc();

  // Single bytes and raw bytes; missing bytes at the end of a window or of the data read as 0.
  int32_t ReadByte(uint8_t& AValue);
  int32_t WriteByte(uint8_t AValue);
  int32_t ReadBytes(std::string& AData, int32_t ACount);
  int32_t WriteBytes(std::string_view AData);

  // Numbers, big-endian.
  int32_t ReadFixedNumber(uint32_t& AValue);
  int32_t WriteFixedNumber(uint32_t AValue);
  // Only when exactly 4 bytes are left in the window; else 0 and nothing consumed.
  int32_t ReadNumber(uint32_t& AValue);
  int32_t WriteNumber(uint32_t AValue);
  int32_t ReadFixedNumber3(uint32_t& AValue);
  int32_t WriteFixedNumber3(uint32_t AValue);
  int32_t ReadSyncSafeInteger(uint32_t& AInt);
  int32_t WriteSyncSafeInteger(uint32_t AInt);
  int32_t ReadSyncSafeInteger(uint32_t& AInt, uint8_t ASize);
  int32_t WriteSyncSafeInteger(uint32_t AInt, uint8_t ASize);
  int32_t ReadSyncSafeInteger(int64_t& AInt, uint8_t ASize);
  int32_t WriteSyncSafeInteger(int64_t AInt, uint8_t ASize);

  // Fixed fields.
  int32_t ReadLanguage(std::string& ALanguage);
  int32_t WriteLanguage(std::string_view ALanguage);
  int32_t ReadDate(TPvDateTime& ADate);
  int32_t WriteDate(TPvDateTime ADate);

  // Strings in the four encodings (read: source encoding, write: destination encoding).
  int32_t ReadStringEnc(std::u16string& S);
  int32_t WriteStringEnc(std::u16string_view S);
  int32_t WriteTerminatorEnc();
  int32_t ReadUserString(std::u16string& S1, std::u16string& S2);
  int32_t WriteUserString(std::u16string_view S1, std::u16string_view S2);
  // 8-bit byte strings, taken as they are: up to a zero byte (consumed) or the window's end.
  int32_t ReadByteString(std::string& S);
  int32_t WriteByteString(std::string_view S, bool ATerminated);

  int32_t WritePadding(int32_t ACount);

  // What a read since the last call had to repair in what it read (a UTF-16 text without its
  // byte-order mark, an encoding the version does not have), as a warning; nullptr when
  // nothing. The note is cleared.
  const char* TakeRepairNote() { return std::exchange(FRepair, nullptr); }

private:
  void BeginFrame(int32_t AFrameSize, bool& AFlag);
  void UpdateDestEncoding();
  // The end of what a read may take: the data's end, inside a read window its end too.
  int64_t ReadLimit() const;
  int32_t ReadFixed(uint8_t* ABuffer, int ACount);
  uint8_t* Reserve(int64_t ACount);
  int32_t ReadUTF16(std::u16string& S, bool AWithMark);
  int32_t ReadSyncSafe(uint64_t& AValue, uint8_t ASize);
  int32_t WriteSyncSafe(uint64_t AValue, uint8_t ASize);

  // Bytes made by a resize are left as they are: every one is written or read into before
  // it is used, and zeroing a whole tag's buffer on each read costs as much as parsing it.
  template <class T>
  struct TNoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = TNoInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* AAt) noexcept {
      ::new (static_cast<void*>(AAt)) U;
    }
    template <class U, class... TArgs>
    void construct(U* AAt, TArgs&&... AArgs) {
      ::new (static_cast<void*>(AAt)) U(std::forward<TArgs>(AArgs)...);
    }
  };

  std::vector<uint8_t, TNoInitAllocator<uint8_t>> FData;
  int64_t FPosition = 0;
  TPvStream* FSource = nullptr;  // while loading in steps
  int64_t FLoaded = 0;
  const char* FRepair = nullptr;
  bool FForcedEncoding = false;

  bool FReadingFrame = false;
  bool FWritingFrame = false;
  TPvID3Encoding FSourceEncoding = ienISO_8859_1;
  TPvID3Encoding FDestEncoding = ienISO_8859_1;
  TPvID3Encodings FAllowedEncodings;
  int32_t FStartPosition = 0;
  int32_t FCurrentFrameSize = 0;
};

// A window that is closed on every exit: Close is the checked close; leaving the scope
// without it (an error on the way) closes a read window normally and cancels a write window.
class TPvID3FrameWindow {
public:
  enum TKind { fwRead, fwWrite };
  TPvID3FrameWindow(TPvID3Stream& AStream, int32_t ASize, TKind AKind);
  ~TPvID3FrameWindow();
  TPvID3FrameWindow(const TPvID3FrameWindow&) = delete;
  TPvID3FrameWindow& operator=(const TPvID3FrameWindow&) = delete;
  void Close();

private:
  TPvID3Stream& FStream;
  TKind FKind;
  bool FOpen = true;
};

// Bytes WriteStringEnc produces for S in AEncoding (UTF-16 counts its byte-order mark).
int32_t ByteLengthInEncoding(std::u16string_view S, TPvID3Encoding AEncoding);
int32_t TerminatorLength(TPvID3Encoding AEncoding);

// The ID3v2 unsynchronisation scheme. Removing it works in place: RemoveUnsync answers the
// bytes left at AData; CopyRemovingUnsync reads ACount bytes into ADest at its position and
// leaves the position after the plain bytes. Applying it copies in fixed chunks.
int32_t RemoveUnsync(uint8_t* AData, int32_t ACount);
void CopyRemovingUnsync(TPvStream& ASource, TPvID3Stream& ADest, int32_t ACount);
void CopyApplyingUnsync(TPvID3Stream& ASource, TPvStream& ADest, int32_t ACount);
