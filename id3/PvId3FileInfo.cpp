#include "id3/PvId3FileInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Nearly every file's first frame starts right after the tag: a small first block copies
// little, and the search goes on in bigger ones when it does not.
constexpr int64_t CFirstBlockSize = 1024;
// A file without a sync is scanned to its end; bigger blocks after the first keep that to
// few system calls without costing the usual file anything.
constexpr int64_t CLaterBlockSize = 65536;
// The frame header plus the furthest fields of a VBR header: Xing at up to offset 36 (magic,
// flags, frames, bytes), VBRI at 36 (magic, version, delay, quality, bytes, frames).
constexpr int64_t CFrameBytes = 56;
constexpr int CVBRIOffset = 36;

// kbit/s by column and bit-rate index; 0 is free format (-2), 15 is invalid (-1).
constexpr int32_t CBitrates[5][16] = {
    {-2, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},  // V1 L1
    {-2, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},     // V1 L2
    {-2, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},      // V1 L3
    {-2, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},     // V2 L1
    {-2, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},          // V2 L2/L3
};

// Hz by version ordinal and index; the reserved version never gets this far.
constexpr int32_t CSamplingRates[4][4] = {
    {11025, 12000, 8000, -1},  // mvVersion25
    {-1, -1, -1, -1},          // mvReserved
    {22050, 24000, 16000, -1}, // mvVersion2
    {44100, 48000, 32000, -1}, // mvVersion1
};

constexpr int32_t CFrameSizeFactors[4] = {1, 144000, 144000, 48000};  // by TPvMPEGLayer

int BitrateColumn(TPvMPEGVersion AVersion, TPvMPEGLayer ALayer) {
  if (AVersion == mvVersion1) return ALayer == mlLayerI ? 0 : ALayer == mlLayerII ? 1 : 2;
  return ALayer == mlLayerI ? 3 : 4;
}

int32_t ToInt32(double AValue) {
  return static_cast<int32_t>(std::clamp(AValue, double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max())));
}

// Nearest integer, halves to even (the default rounding mode).
int32_t RoundToInt32(double AValue) { return ToInt32(std::nearbyint(AValue)); }

uint32_t BigEndian32(const uint8_t* P) {
  return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | uint32_t(P[3]);
}

// A file stream reads in one system call without a seek.
int64_t ReadAt(TPvStream& AStream, int64_t AOffset, void* ABuffer, int64_t ACount) {
  if (auto* File = dynamic_cast<TPvFileStream*>(&AStream)) return File->ReadAt(AOffset, ABuffer, ACount);
  AStream.SetPosition(AOffset);
  return AStream.Read(ABuffer, ACount);
}

// The block the search read last, so that the ID3v1 test of a short file needs no read. The
// first block, all that most files need, lives on the stack: no allocation per file.
struct TPvSearchBlock {
  TPvSearchBlock() = default;
  TPvSearchBlock(const TPvSearchBlock&) = delete;
  TPvSearchBlock& operator=(const TPvSearchBlock&) = delete;

  uint8_t First[CFirstBlockSize];
  std::vector<uint8_t> Later;
  uint8_t* Data = First;
  int64_t Capacity = CFirstBlockSize;
  int64_t Start = 0;
  int64_t Length = 0;

  bool Holds(int64_t AOffset, int64_t ACount) const {
    return AOffset >= Start && AOffset + ACount <= Start + Length;
  }
  void Grow() {
    if (Capacity >= CLaterBlockSize) return;
    Later.resize(CLaterBlockSize);
    Data = Later.data();
    Capacity = CLaterBlockSize;
    Length = 0;  // the new buffer holds nothing yet
  }
};

// Answers the position of the first 0xFF whose next byte has its top three bits set, with
// ACount bytes from there in ABuffer; -1 when there is none or too few bytes follow it.
// Reads stop at AStreamSize, which spares a read that only finds the end. A block that
// already holds the offset is searched without reading it again.
int64_t SearchSync(TPvStream& AStream, int64_t AStreamSize, int64_t AOffset, uint8_t* ABuffer,
                   int64_t ACount, TPvSearchBlock& ABlock) {
  bool PrevWasFF = false;  // carries over between blocks
  int64_t Pos = AOffset;
  for (;;) {
    if (!ABlock.Holds(Pos, 1)) {
      const int64_t Want = std::min(ABlock.Capacity, AStreamSize - Pos);
      if (Want <= 0) return -1;
      ABlock.Start = Pos;
      ABlock.Length = ReadAt(AStream, Pos, ABlock.Data, Want);
      if (ABlock.Length <= 0) return -1;
    }
    const uint8_t* P = ABlock.Data + (Pos - ABlock.Start);
    const int64_t Length = ABlock.Start + ABlock.Length - Pos;
    for (int64_t I = 0; I < Length; ++I) {
      if (PrevWasFF && (P[I] & 0xE0) == 0xE0) {
        const int64_t Found = Pos + I - 1;
        if (ABlock.Holds(Found, ACount)) {
          std::memcpy(ABuffer, ABlock.Data + (Found - ABlock.Start), static_cast<size_t>(ACount));
          return Found;
        }
        return ReadAt(AStream, Found, ABuffer, ACount) == ACount ? Found : -1;
      }
      PrevWasFF = P[I] == 0xFF;
    }
    Pos += Length;
    ABlock.Grow();
  }
}

// The bytes of the audio frame the header AHeader opens; 0 when its fields name no frame
// whose length is known (reserved values, free format).
int64_t AudioFrameLength(const uint8_t* AHeader) {
  const auto Version = static_cast<TPvMPEGVersion>((AHeader[1] >> 3) & 0x03);
  const auto Layer = static_cast<TPvMPEGLayer>((AHeader[1] >> 1) & 0x03);
  if (Version == mvReserved || Layer == mlNotDefined) return 0;
  const int32_t Bitrate = CBitrates[BitrateColumn(Version, Layer)][AHeader[2] >> 4];
  const int32_t Rate = CSamplingRates[Version][(AHeader[2] >> 2) & 0x03];
  if (Bitrate <= 0 || Rate <= 0) return 0;
  const int64_t Padding = (AHeader[2] >> 1) & 0x01;
  if (Layer == mlLayerI) return (int64_t{12000} * Bitrate / Rate + Padding) * 4;
  const int64_t Factor = Layer == mlLayerIII && Version != mvVersion1 ? 72000 : 144000;
  return Factor * Bitrate / Rate + Padding;
}

// Whether the header at AAt is followed, where its length says, by a header of the same
// stream (version, layer and sampling rate): a sync inside other data seldom is.
bool NextFrameFollows(TPvStream& AStream, int64_t AStreamSize, int64_t AAt, const uint8_t* AHeader,
                      const TPvSearchBlock& ABlock) {
  const int64_t Length = AudioFrameLength(AHeader);
  const int64_t Next = AAt + Length;
  if (Length == 0 || Next + 4 > AStreamSize) return false;
  uint8_t H[4];
  if (ABlock.Holds(Next, 4))
    std::memcpy(H, ABlock.Data + (Next - ABlock.Start), 4);
  else if (ReadAt(AStream, Next, H, 4) != 4)
    return false;
  return H[0] == 0xFF && (H[1] & 0xFE) == (AHeader[1] & 0xFE) && (H[2] & 0x0C) == (AHeader[2] & 0x0C);
}

// The first sync at or after AOffset that NextFrameFollows accepts, its ACount bytes in ABuffer;
// -1 when none does. AFirstSync gets the first sync of all (-1 without one).
int64_t SearchCheckedFrame(TPvStream& AStream, int64_t AStreamSize, int64_t AOffset, uint8_t* ABuffer,
                           int64_t ACount, TPvSearchBlock& ABlock, int64_t& AFirstSync) {
  AFirstSync = -1;
  for (int64_t Pos = AOffset;;) {
    const int64_t Found = SearchSync(AStream, AStreamSize, Pos, ABuffer, ACount, ABlock);
    if (Found < 0) return -1;
    if (AFirstSync < 0) AFirstSync = Found;
    if (NextFrameFollows(AStream, AStreamSize, Found, ABuffer, ABlock)) return Found;
    Pos = Found + 1;
  }
}

}  // namespace

void TPvID3FileInfo::Reset() {
  FAudioSize = 0;
  FBitrate = 0;
  FBits.reset();
  FChannelMode = mcStereo;
  FEmphasis = meNone;
  FFileSize = 0;
  FFrameCount = 0;
  FFrameLengthInBytes = 0;
  FHasID3v1Tag = false;
  FID3v1Checked = false;
  FHeaderFoundAt = -1;
  FIsVBR = false;
  FLayer = mlNotDefined;
  FLengthInSec = 0;
  FModeExtension = meModeExt0;
  FPaddingLength = 0;
  FSamplingRateFrequency = 0;
  FVersion = mvVersion25;
}

void TPvID3FileInfo::Read(TPvStream& AStream, int64_t AAudioStart, int64_t AStreamSize) {
  Reset();
  uint8_t Frame[CFrameBytes];
  TPvSearchBlock Block;
  const int64_t Size = AStreamSize < 0 ? AStream.Size() : AStreamSize;
  int64_t FirstSync = -1;
  FHeaderFoundAt = SearchCheckedFrame(AStream, Size, AAudioStart, Frame, CFrameBytes, Block, FirstSync);
  // A lone header (a file of one frame, a header before silence) is still the best answer.
  if (FHeaderFoundAt < 0 && FirstSync >= 0)
    FHeaderFoundAt = ReadAt(AStream, FirstSync, Frame, CFrameBytes) == CFrameBytes ? FirstSync : -1;
  if (FHeaderFoundAt < 0) return;
  ParseFrameHeader(Frame);
  ParseVBRHeader(Frame);
  FFileSize = Size;
  // The whole tag in the one read its test needs, for callers that show it.
  FID3v1Checked = FAudioSize == 0;
  if (FID3v1Checked && FFileSize >= ID3v1TagSize) {
    const int64_t TagAt = FFileSize - ID3v1TagSize;
    if (Block.Holds(TagAt, ID3v1TagSize)) {
      std::memcpy(FID3v1Tag.data(), Block.Data + (TagAt - Block.Start), ID3v1TagSize);
      FHasID3v1Tag = IsID3v1Tag(FID3v1Tag);
    } else {
      FHasID3v1Tag =
          ReadAt(AStream, TagAt, FID3v1Tag.data(), ID3v1TagSize) == ID3v1TagSize && IsID3v1Tag(FID3v1Tag);
    }
  }
  CalcFrameInfo();
}

int64_t TPvID3FileInfo::FindAudio(TPvStream& AStream, int64_t AFrom, int64_t AStreamSize) {
  uint8_t Frame[4];
  TPvSearchBlock Block;
  int64_t FirstSync = -1;
  return SearchCheckedFrame(AStream, AStreamSize, AFrom, Frame, sizeof Frame, Block, FirstSync);
}

void TPvID3FileInfo::ParseFrameHeader(const uint8_t* AHeader) {
  const uint8_t B1 = AHeader[1], B2 = AHeader[2], B3 = AHeader[3];
  if ((B1 & 0x01) == 0) FBits.set(mbProtection);
  FLayer = static_cast<TPvMPEGLayer>((B1 >> 1) & 0x03);
  FVersion = static_cast<TPvMPEGVersion>((B1 >> 3) & 0x03);
  if (FLayer == mlNotDefined || FVersion == mvReserved) return;

  if (B2 & 0x01) FBits.set(mbPrivate);
  const bool Padding = (B2 & 0x02) != 0;
  FSamplingRateFrequency = CSamplingRates[FVersion][(B2 >> 2) & 0x03];
  FBitrate = CBitrates[BitrateColumn(FVersion, FLayer)][B2 >> 4];
  if (FBitrate == -1) return;

  FEmphasis = static_cast<TPvMPEGEmphasis>(B3 & 0x03);
  if (B3 & 0x04) FBits.set(mbOriginal);
  if (B3 & 0x08) FBits.set(mbCopyrighted);
  FModeExtension = static_cast<TPvMPEGModeExtension>((B3 >> 4) & 0x03);
  FChannelMode = static_cast<TPvMPEGChannelMode>(B3 >> 6);
  FPaddingLength = !Padding ? 0 : FLayer == mlLayerI ? 4 : 1;
}

void TPvID3FileInfo::ParseVBRHeader(const uint8_t* AFrame) {
  const bool Mono = FChannelMode == mcSingleChannel;
  const int Offset = FVersion == mvVersion1 ? (Mono ? 21 : 36) : (Mono ? 13 : 21);
  const uint8_t* P = AFrame + Offset;
  if (std::memcmp(AFrame + CVBRIOffset, "VBRI", 4) == 0) {
    // The other common VBR header: byte count, then frame count, after three 2-byte fields.
    const uint8_t* V = AFrame + CVBRIOffset + 10;
    FIsVBR = true;
    FAudioSize = std::max<int64_t>(0, static_cast<int32_t>(BigEndian32(V)));
    FFrameCount = static_cast<int32_t>(BigEndian32(V + 4));
    return;
  }
  if (std::memcmp(P, "Xing", 4) != 0 && std::memcmp(P, "Info", 4) != 0) return;
  FIsVBR = true;
  const uint32_t Flags = BigEndian32(P + 4);
  P += 8;
  if (Flags & 0x01) {
    FFrameCount = static_cast<int32_t>(BigEndian32(P));
    P += 4;
  }
  // A count that is not above 0 is damage; the size then comes from the file as without one.
  if (Flags & 0x02) FAudioSize = std::max<int64_t>(0, static_cast<int32_t>(BigEndian32(P)));
}

int32_t TPvID3FileInfo::FrameSizeFactor() const {
  const int32_t Factor = CFrameSizeFactors[FLayer];
  const bool HalfFactor = FLayer == mlLayerIII && (FVersion == mvVersion2 || FVersion == mvVersion25);
  return HalfFactor ? Factor / 2 : Factor;
}

void TPvID3FileInfo::CalcFrameInfo() {
  const double Factor = FrameSizeFactor();
  // A header inside a trailing ID3v1 tag would give a negative size.
  if (FAudioSize == 0)
    FAudioSize = std::max<int64_t>(0, FFileSize - FHeaderFoundAt - (FHasID3v1Tag ? ID3v1TagSize : 0));

  if (FAudioSize > 0 && FFrameCount > 0 && FSamplingRateFrequency > 0) {
    const double X = double(FAudioSize) / FFrameCount;
    FFrameLengthInBytes = RoundToInt32(X);
    const double B = X * FSamplingRateFrequency / Factor;
    FBitrate = RoundToInt32(B);
    FLengthInSec = ToInt32(std::trunc(double(FAudioSize) * 8 / (B * 1000)));
  } else if (FBitrate > 0) {
    FLengthInSec = ToInt32(double(FAudioSize * 8 / (int64_t(FBitrate) * 1000)));
  }

  if (FFrameLengthInBytes == 0) {
    const double Len = FBitrate == -2 || FSamplingRateFrequency <= 0
                           ? 0
                           : Factor * FBitrate / FSamplingRateFrequency + FPaddingLength;
    if (Len > 0) {
      FFrameCount = RoundToInt32(double(FAudioSize) / Len);
      FFrameLengthInBytes = RoundToInt32(Len);
    }
  }
}
