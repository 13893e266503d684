#pragma once
// The audio that follows the tag: the first MPEG audio frame header after it, an optional
// Xing/Info header in that frame, and the bit rate, frame count and playing time derived
// from them. Never raises of its own; stream errors propagate.
#include <bitset>
#include <cstdint>

#include "id3/PvId3v1Tag.h"
#include "platform/PvStreams.h"

// Each ordinal is the bit pattern it decodes from the frame header.
enum TPvMPEGVersion : uint8_t { mvVersion25, mvReserved, mvVersion2, mvVersion1 };
enum TPvMPEGLayer : uint8_t { mlNotDefined, mlLayerIII, mlLayerII, mlLayerI };
enum TPvMPEGChannelMode : uint8_t { mcStereo, mcJointStereo, mcDualChannel, mcSingleChannel };
enum TPvMPEGModeExtension : uint8_t { meModeExt0, meModeExt1, meModeExt2, meModeExt3 };
enum TPvMPEGEmphasis : uint8_t { meNone, me5015ms, meReserved, meCCITJ17 };
enum TPvMPEGBit : uint8_t { mbProtection, mbPrivate, mbCopyrighted, mbOriginal };
// Indexed by TPvMPEGBit: Bits().test(mbOriginal).
using TPvMPEGBits = std::bitset<4>;

class TPvID3FileInfo {
public:
  TPvID3FileInfo() { Reset(); }

  // Fills the object from the first frame header at or after AAudioStart (the offset just
  // after the ID3v2 tag, or 0 without one) that the next frame header follows where its
  // length says; only when no header is so followed, from the first sync found. The stream's position is left undefined.
  // AStreamSize spares asking the stream for its size again (negative: ask it).
  void Read(TPvStream& AStream, int64_t AAudioStart, int64_t AStreamSize = -1);
  void Reset();
  // The first frame header at or after AFrom that the next header follows: where the audio
  // starts; -1 when there is none.
  static int64_t FindAudio(TPvStream& AStream, int64_t AFrom, int64_t AStreamSize);

  int32_t Bitrate() const { return FBitrate; }
  TPvMPEGBits Bits() const { return FBits; }
  TPvMPEGChannelMode ChannelMode() const { return FChannelMode; }
  TPvMPEGEmphasis Emphasis() const { return FEmphasis; }
  int64_t FileSize() const { return FFileSize; }
  int32_t FrameCount() const { return FFrameCount; }
  int32_t FrameLengthInBytes() const { return FFrameLengthInBytes; }
  int64_t HeaderFoundAt() const { return FHeaderFoundAt; }
  bool IsVBR() const { return FIsVBR; }
  TPvMPEGLayer Layer() const { return FLayer; }
  int32_t LengthInSec() const { return FLengthInSec; }
  TPvMPEGModeExtension ModeExtension() const { return FModeExtension; }
  int32_t SamplingRateFrequency() const { return FSamplingRateFrequency; }
  TPvMPEGVersion Version() const { return FVersion; }
  bool IsValid() const {
    return FHeaderFoundAt >= 0 && FLayer != mlNotDefined && FVersion != mvReserved;
  }
  // Not published by the component; handy for callers that print what was found.
  int64_t AudioSize() const { return FAudioSize; }
  bool HasID3v1Tag() const { return FHasID3v1Tag; }
  // Whether Read looked at the file's last 128 bytes (it does when the audio size comes from
  // the file's size); HasID3v1Tag then tells whether they are a tag, and ID3v1Tag holds them.
  bool ID3v1Checked() const { return FID3v1Checked; }
  const TPvID3v1Buffer& ID3v1Tag() const { return FID3v1Tag; }

private:
  void ParseFrameHeader(const uint8_t* AHeader);
  void ParseVBRHeader(const uint8_t* AFrame);
  void CalcFrameInfo();
  int32_t FrameSizeFactor() const;

  int64_t FAudioSize;
  int32_t FBitrate;
  TPvMPEGBits FBits;
  TPvMPEGChannelMode FChannelMode;
  TPvMPEGEmphasis FEmphasis;
  int64_t FFileSize;
  int32_t FFrameCount;
  int32_t FFrameLengthInBytes;
  bool FHasID3v1Tag;
  bool FID3v1Checked;
  TPvID3v1Buffer FID3v1Tag{};
  int64_t FHeaderFoundAt;
  bool FIsVBR;
  TPvMPEGLayer FLayer;
  int32_t FLengthInSec;
  TPvMPEGModeExtension FModeExtension;
  int32_t FPaddingLength;
  int32_t FSamplingRateFrequency;
  TPvMPEGVersion FVersion;
};
