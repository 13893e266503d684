/*
 * Holds a tag in memory for the frame readers and writers; it is filled from a source stream on
 * demand and can be written to any stream. Loading runs BeginLoading, then Load for each span
 * needed, then EndLoading, which trims the buffer to what was read. Frames are read or written
 * inside one window at a time, opened by BeginReadFrame or BeginWriteFrame. Inside a read window,
 * reads stop at the frame's end, and a short read yields zeros or fewer bytes instead of raising.
 * Free routines remove or apply unsynchronisation while copying between streams.
 */
#include "id3/PvId3Stream.h"

#include <algorithm>
#include <cstring>

#include "id3/PvId3Errors.h"
#include "id3/PvId3SyncSafe.h"
#include "platform/PvFormat.h"

namespace {

[[noreturn]] void Raise(const char* AMessage) { throw EPvID3Error(AMessage); }

bool IsDigit(uint8_t B) { return B >= '0' && B <= '9'; }

// Bytes per chunk when applying unsync; the output buffer is twice this, the most a chunk can grow
// to.
constexpr int32_t ApplyUnsyncChunk = 30720;

}  // namespace

// --- TPvStream -------------------------------------------------------------------------------

int64_t TPvID3Stream::Read(void* ABuffer, int64_t ACount) {
  // Clamped to what is left, so a position past the end or a negative count reads nothing and
  // leaves the position.
  const int64_t N = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(ACount, 0));
  if (N > 0) std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TPvID3Stream::Write(const void* ABuffer, int64_t ACount) {
  // A non-positive count writes nothing; otherwise Reserve grows the buffer and moves the position
  // past the bytes.
  if (ACount <= 0) return 0;
  std::memcpy(Reserve(ACount), ABuffer, static_cast<size_t>(ACount));
  return ACount;
}

int64_t TPvID3Stream::Seek(int64_t AOffset, TPvSeekOrigin AOrigin) {
  int64_t Base = 0;
  if (AOrigin == TPvSeekOrigin::soCurrent) Base = FPosition;
  if (AOrigin == TPvSeekOrigin::soEnd) Base = Size();
  // A negative result clamps to 0; a position past the end is allowed, and the next write fills
  // the gap with zeros.
  FPosition = std::max<int64_t>(Base + AOffset, 0);
  return FPosition;
}

void TPvID3Stream::SetSize(int64_t ASize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(ASize, 0)), 0);
  // The position is pulled back inside a buffer that shrank.
  FPosition = std::min(FPosition, Size());
}

// Makes room for ACount bytes at the position and moves the position past them.
uint8_t* TPvID3Stream::Reserve(int64_t ACount) {
  const int64_t End = FPosition + ACount;
  // A gap left by a seek past the end reads as zeros; the reserved bytes are written next.
  if (FPosition > Size()) FData.resize(static_cast<size_t>(FPosition), 0);
  if (End > Size()) FData.resize(static_cast<size_t>(End));
  uint8_t* P = FData.data() + FPosition;
  FPosition = End;
  return P;
}

void TPvID3Stream::ReadFromStream(TPvStream& AStream, int32_t ASize) {
  BeginLoading(AStream, ASize);
  Load(Size());
  EndLoading();
}

void TPvID3Stream::BeginLoading(TPvStream& AStream, int32_t ASize) {
  FPosition = 0;
  // The buffer takes the announced size at once; bytes past FLoaded have not yet been read from
  // the source.
  FData.resize(static_cast<size_t>(std::max(ASize, 0)));
  FSource = &AStream;
  FLoaded = 0;
}

// The first read takes what most tags' frames fill; later ones a little more than asked, so
// that small frames do not cost a read each and little of the padding is read.
void TPvID3Stream::Load(int64_t AEnd) {
  if (FSource == nullptr || AEnd <= FLoaded) return;
  constexpr int64_t FirstStep = 4096, LaterStep = 1024;
  // With a 10000-byte tag, Load(100) first reads bytes 0 to 4095; a later Load(5000) reads up to
  // 5120, the larger of 5000 and 4096+1024, capped at the size.
  const int64_t End = std::min(Size(), std::max(AEnd, FLoaded + (FLoaded == 0 ? FirstStep : LaterStep)));
  if (End <= FLoaded) return;
  FSource->ReadBuffer(FData.data() + FLoaded, End - FLoaded);
  FLoaded = End;
}

void TPvID3Stream::EndLoading() {
  if (FSource == nullptr) return;
  FSource = nullptr;
  // The unread tail is dropped, so the buffer ends at the last byte the source gave, and the
  // position is pulled inside it.
  FData.resize(static_cast<size_t>(FLoaded));
  FPosition = std::min(FPosition, Size());
}

// --- Frame windows ---------------------------------------------------------------------------

void TPvID3Stream::BeginFrame(int32_t AFrameSize, bool& AFlag) {
  // Only one frame window may be open at a time, whether reading or writing.
  if (FReadingFrame || FWritingFrame) Raise(PvID3Msg::AlreadyReadingWritingFrame);
  FStartPosition = static_cast<int32_t>(FPosition);
  FCurrentFrameSize = AFrameSize;
  AFlag = true;
}

void TPvID3Stream::BeginReadFrame(int32_t AFrameSize) {
  BeginFrame(AFrameSize, FReadingFrame);
  // The whole frame is loaded before any field is read; a negative size loads nothing more.
  Load(FPosition + std::max(AFrameSize, 0));
}

void TPvID3Stream::BeginWriteFrame(int32_t AFrameSize) { BeginFrame(AFrameSize, FWritingFrame); }

void TPvID3Stream::EndReadFrame() {
  if (!FReadingFrame) Raise(PvID3Msg::NotReadingFrame);
  // Closing skips whatever the frame's fields left unread, never moving before 0.
  FPosition = std::max<int64_t>(FPosition + BytesTillEndOfFrame(), 0);
  FReadingFrame = false;
}

void TPvID3Stream::EndWriteFrame() {
  if (!FWritingFrame) Raise(PvID3Msg::NotWritingFrame);
  // A written frame must fill exactly the size announced at BeginWriteFrame.
  if (BytesTillEndOfFrame() != 0) Raise(PvID3Msg::FrameSizeDiffers);
  FWritingFrame = false;
}

bool TPvID3Stream::CanRead(uint32_t ACount) {
  if (FWritingFrame) Raise(PvID3Msg::CannotCallCanReadWhileWriting);
  // Inside a frame the count is checked against the frame's end, outside against the buffer's end;
  // a position already past either answers false.
  const int32_t Left = FReadingFrame ? BytesTillEndOfFrame() : BytesTillEndOfTag();
  return Left >= 0 && ACount <= static_cast<uint32_t>(Left);
}

bool TPvID3Stream::InFrame(int64_t AOffset) const {
  // Outside a read frame every offset counts as inside.
  return !FReadingFrame || AOffset < int64_t{FStartPosition} + FCurrentFrameSize;
}

int32_t TPvID3Stream::BytesTillEndOfFrame() const {
  return static_cast<int32_t>(int64_t{FStartPosition} + FCurrentFrameSize - FPosition);
}

int32_t TPvID3Stream::BytesTillEndOfTag() const { return static_cast<int32_t>(FData.size() - FPosition); }

int64_t TPvID3Stream::ReadLimit() const {
  // The buffer's end, or the frame's end if that comes sooner: a 100-byte buffer with a 20-byte
  // frame at 10 gives 30. It is never below the position, so the remaining count is never
  // negative.
  int64_t Limit = static_cast<int64_t>(FData.size());
  if (FReadingFrame) Limit = std::min(Limit, int64_t{FStartPosition} + FCurrentFrameSize);
  return std::max(Limit, FPosition);
}

TPvID3FrameWindow::TPvID3FrameWindow(TPvID3Stream& AStream, int32_t ASize, TKind AKind)
    : FStream(AStream), FKind(AKind) {
  if (AKind == fwRead)
    AStream.BeginReadFrame(ASize);
  else
    AStream.BeginWriteFrame(ASize);
}

TPvID3FrameWindow::~TPvID3FrameWindow() {
  // A read window whose frame is still open ends as Close would, skipping the unread rest;
  // anything else goes to CancelFrame.
  if (!FOpen) return;
  if (FKind == fwRead && FStream.ReadingFrame())
    FStream.EndReadFrame();
  else
    FStream.CancelFrame();
}

void TPvID3FrameWindow::Close() {
  if (FKind == fwRead)
    FStream.EndReadFrame();
  else
    FStream.EndWriteFrame();
  // FOpen is cleared only after End succeeds, so the destructor still hands a write frame whose
  // size differs to CancelFrame.
  FOpen = false;
}

// --- Bytes and numbers -----------------------------------------------------------------------

int32_t TPvID3Stream::ReadFixed(uint8_t* ABuffer, int ACount) {
  // Reads up to ReadLimit, zero-fills the rest and returns the count actually read: asking for 4
  // with 1 byte left gives that byte and three zeros, and returns 1.
  const auto N = static_cast<int>(std::min<int64_t>(ACount, ReadLimit() - FPosition));
  if (N > 0) std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(N));
  std::memset(ABuffer + N, 0, static_cast<size_t>(ACount - N));
  FPosition += N;
  return N;
}

int32_t TPvID3Stream::ReadByte(uint8_t& AValue) { return ReadFixed(&AValue, 1); }

int32_t TPvID3Stream::WriteByte(uint8_t AValue) {
  *Reserve(1) = AValue;
  return 1;
}

int32_t TPvID3Stream::ReadBytes(std::string& AData, int32_t ACount) {
  // Clamped like ReadFixed but without padding: AData gets only the bytes available, and is empty
  // when there are none.
  const auto N = static_cast<int32_t>(std::clamp<int64_t>(ReadLimit() - FPosition, 0, std::max(ACount, 0)));
  AData.clear();
  if (N > 0) AData.assign(reinterpret_cast<const char*>(FData.data() + FPosition), static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int32_t TPvID3Stream::WriteBytes(std::string_view AData) {
  return static_cast<int32_t>(Write(AData.data(), static_cast<int64_t>(AData.size())));
}

int32_t TPvID3Stream::ReadFixedNumber(uint32_t& AValue) {
  uint8_t B[4];
  const int32_t Result = ReadFixed(B, 4);
  // Big-endian: 00 00 01 02 gives 258.
  AValue = uint32_t{B[0]} << 24 | uint32_t{B[1]} << 16 | uint32_t{B[2]} << 8 | B[3];
  return Result;
}

int32_t TPvID3Stream::WriteFixedNumber(uint32_t AValue) {
  uint8_t* P = Reserve(4);
  for (int I = 3; I >= 0; --I, AValue >>= 8) P[I] = static_cast<uint8_t>(AValue);
  return 4;
}

int32_t TPvID3Stream::ReadNumber(uint32_t& AValue) {
  if (!FReadingFrame) Raise(PvID3Msg::NotReadingFrame);
  AValue = 0;
  // Only a frame with exactly four bytes left yields a number; any other leaves 0 and consumes
  // nothing.
  if (BytesTillEndOfFrame() != 4) return 0;
  return ReadFixedNumber(AValue);
}

int32_t TPvID3Stream::WriteNumber(uint32_t AValue) { return WriteFixedNumber(AValue); }

int32_t TPvID3Stream::ReadFixedNumber3(uint32_t& AValue) {
  uint8_t B[3];
  const int32_t Result = ReadFixed(B, 3);
  AValue = uint32_t{B[0]} << 16 | uint32_t{B[1]} << 8 | B[2];
  return Result;
}

int32_t TPvID3Stream::WriteFixedNumber3(uint32_t AValue) {
  // Raises before reserving, so nothing is written for a value wider than three bytes.
  if (AValue > 0xFFFFFF) Raise(PvID3Msg::ValueTooBigFor2_2);
  uint8_t* P = Reserve(3);
  P[0] = static_cast<uint8_t>(AValue >> 16);
  P[1] = static_cast<uint8_t>(AValue >> 8);
  P[2] = static_cast<uint8_t>(AValue);
  return 3;
}

int32_t TPvID3Stream::ReadSyncSafe(uint64_t& AValue, uint8_t ASize) {
  uint8_t B[UINT8_MAX];  // any ASize fits
  const int32_t Result = ReadFixed(B, ASize);
  AValue = PvDecodeSyncSafe(B, ASize);
  return Result;
}

int32_t TPvID3Stream::WriteSyncSafe(uint64_t AValue, uint8_t ASize) {
  PvEncodeSyncSafe(AValue, Reserve(ASize), ASize);
  return ASize;
}

int32_t TPvID3Stream::ReadSyncSafeInteger(uint32_t& AInt) { return ReadSyncSafeInteger(AInt, 4); }

int32_t TPvID3Stream::WriteSyncSafeInteger(uint32_t AInt) { return WriteSyncSafeInteger(AInt, 4); }

int32_t TPvID3Stream::ReadSyncSafeInteger(uint32_t& AInt, uint8_t ASize) {
  uint64_t V = 0;
  const int32_t Result = ReadSyncSafe(V, ASize);
  AInt = static_cast<uint32_t>(V);  // a 32-bit accumulator keeps the low 32 bits
  return Result;
}

int32_t TPvID3Stream::WriteSyncSafeInteger(uint32_t AInt, uint8_t ASize) { return WriteSyncSafe(AInt, ASize); }

int32_t TPvID3Stream::ReadSyncSafeInteger(int64_t& AInt, uint8_t ASize) {
  uint64_t V = 0;
  const int32_t Result = ReadSyncSafe(V, ASize);
  AInt = static_cast<int64_t>(V);
  return Result;
}

int32_t TPvID3Stream::WriteSyncSafeInteger(int64_t AInt, uint8_t ASize) {
  return WriteSyncSafe(static_cast<uint64_t>(AInt), ASize);
}

// --- Fixed fields ----------------------------------------------------------------------------

int32_t TPvID3Stream::ReadLanguage(std::string& ALanguage) {
  ALanguage.clear();
  // With fewer than three readable bytes, nothing is consumed and the language stays empty.
  if (!CanRead(3)) return 0;
  std::string Bytes;
  const int32_t Result = ReadBytes(Bytes, 3);
  if (Result == 3) ALanguage = Bytes;
  return Result;
}

int32_t TPvID3Stream::WriteLanguage(std::string_view ALanguage) {
  if (ALanguage.size() != 3) Raise(PvID3Msg::LanguageNotLength3);
  return WriteBytes(ALanguage);
}

int32_t TPvID3Stream::ReadDate(TPvDateTime& ADate) {
  ADate = 0;
  const int64_t Limit = ReadLimit();
  int Taken = 0;
  while (Taken < 8 && FPosition + Taken < Limit && IsDigit(FData[FPosition + Taken])) ++Taken;
  // Fewer than eight digits in a row leave 0 and consume nothing; the digits are read as four of
  // year, two of month and two of day.
  if (Taken < 8) return 0;
  int Fields[3] = {0, 0, 0};
  const int Widths[3] = {4, 2, 2};
  const uint8_t* P = FData.data() + FPosition;
  for (int F = 0; F < 3; ++F)
    for (int I = 0; I < Widths[F]; ++I) Fields[F] = Fields[F] * 10 + (*P++ - '0');
  const int Year = Fields[0], Month = Fields[1], Day = Fields[2];
  // Year 0000 lies outside the calendar; a plausible month and day still give a value.
  if (Year > 0 || (Day >= 1 && Day <= DaysInMonth(2000, Month))) ADate = EncodeDateOrApprox(Year, Month, Day);
  // All eight bytes are consumed even when no value was made, as for year 0000 with day 00.
  FPosition += 8;
  return 8;
}

int32_t TPvID3Stream::WriteDate(TPvDateTime ADate) {
  int Year, Month, Day;
  DecodeDate(ADate, Year, Month, Day);
  // Eight digits whatever the value: a wider field would break the frame's announced size.
  Year = std::clamp(Year, 0, 9999);
  return WriteBytes(PvFormat("%.4d%.2d%.2d", {Year, Month, Day}));
}

// --- Unit routines ---------------------------------------------------------------------------

int32_t RemoveUnsync(uint8_t* AData, int32_t ACount) {
  uint8_t* const End = AData + std::max(ACount, 0);
  uint8_t* In = AData;
  uint8_t* Out = AData;
  // The runs between the 0xFF bytes move whole.
  while (In < End) {
    auto* FF = static_cast<uint8_t*>(std::memchr(In, 0xFF, static_cast<size_t>(End - In)));
    uint8_t* const Stop = FF != nullptr ? FF + 1 : End;
    if (Out != In) std::memmove(Out, In, static_cast<size_t>(Stop - In));
    Out += Stop - In;
    In = Stop;
    if (FF != nullptr && In < End && *In == 0x00) ++In;
  }
  return static_cast<int32_t>(Out - AData);
}

// Read straight into the destination and undone there: no buffer of its own, whose
// allocation and release per tag would cost more than the scheme itself.
void CopyRemovingUnsync(TPvStream& ASource, TPvID3Stream& ADest, int32_t ACount) {
  if (ACount <= 0) return;
  const int64_t Start = ADest.Position();
  const int64_t OldSize = ADest.Size();
  // The destination first grows to hold the raw bytes at the position, then is cut back to the
  // kept ones, never below its old size; the position ends after them.
  ADest.SetSize(std::max(OldSize, Start + ACount));
  uint8_t* const Data = ADest.Memory() + Start;
  // A short source read raises before anything is undone.
  if (ASource.Read(Data, ACount) < ACount) Raise(PvID3Msg::CouldNotReadData);
  const int32_t Kept = RemoveUnsync(Data, ACount);
  ADest.SetSize(std::max(OldSize, Start + Kept));
  ADest.SetPosition(Start + Kept);
}

// In chunks, so memory stays bounded; whether the byte before was 0xFF carries over them.
void CopyApplyingUnsync(TPvID3Stream& ASource, TPvStream& ADest, int32_t ACount) {
  std::vector<uint8_t> In(static_cast<size_t>(std::clamp(ACount, 0, ApplyUnsyncChunk)));
  // Each input byte gives at most two output bytes, so twice the chunk always suffices.
  std::vector<uint8_t> Out(2 * In.size());
  bool AfterFF = false;
  int32_t Left = ACount;
  while (Left > 0) {
    const auto Got = static_cast<int32_t>(ASource.Read(In.data(), std::min(Left, ApplyUnsyncChunk)));
    // A source that runs dry raises; chunks already written stay in the destination.
    if (Got <= 0) Raise(PvID3Msg::CouldNotReadData);
    uint8_t* P = Out.data();
    for (int32_t I = 0; I < Got; ++I) {
      const uint8_t B = In[I];
      // After 0xFF, a 0x00 or a byte with its top three bits set gets a 0x00 inserted before it:
      // FF E0 becomes FF 00 E0, and FF 00 becomes FF 00 00.
      if (AfterFF && (B == 0x00 || (B & 0xE0) == 0xE0)) *P++ = 0x00;
      *P++ = B;
      AfterFF = B == 0xFF;
    }
    ADest.WriteBuffer(Out.data(), P - Out.data());
    Left -= Got;
  }
}
