/*
 * Tests for TPvID3FileInfo, which scans a stream from a given offset for the first MPEG frame
 * sync, decodes that header, and reads a Xing or Info header if one sits at the offset for the
 * frame's version and channel mode. It also looks for a trailing ID3v1 tag and derives the audio
 * size, frame count, frame length, bit rate and length. The helpers build synthetic audio: a
 * four-byte header padded with zeros, with an optional VBR header written over those zeros.
 * ReadFrom runs each read on a fresh object over a memory stream. Every expected number below
 * follows from the header bytes and the sizes chosen.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "id3/PvId3FileInfo.h"

namespace {

// Each int is cast to char, so values 0 to 255 each give exactly one byte, as the header tables
// need.
std::string Bytes(std::initializer_list<int> AValues) {
  std::string S;
  for (int V : AValues) S += static_cast<char>(V);
  return S;
}

// Most significant byte first, the order the Xing fields are read in.
std::string BigEndian(uint32_t AValue) {
  return Bytes({int(AValue >> 24), int(AValue >> 16 & 0xFF), int(AValue >> 8 & 0xFF), int(AValue & 0xFF)});
}

// A frame header followed by zeros, AFrameSize bytes in all, with an optional Xing/Info header.
std::string Frame(const std::string& AHeader, size_t AFrameSize) {
  // resize pads with zeros, so the result is exactly AFrameSize bytes and the only sync in it is
  // the header at offset 0.
  std::string S = AHeader;
  S.resize(AFrameSize, '\0');
  return S;
}

// Layout is magic, flags, then the frame count when flag bit 0 is set and the byte count when bit
// 1 is set; flags 3 gives 4 + 4 + 4 + 4 = 16 bytes. replace overwrites in place, so the frame
// keeps its length.
void PutVBRHeader(std::string& AFrame, size_t AAt, const char* AMagic, uint32_t AFlags,
                  uint32_t AFrames, uint32_t ABytes) {
  std::string V = std::string(AMagic, 4) + BigEndian(AFlags);
  if (AFlags & 1) V += BigEndian(AFrames);
  if (AFlags & 2) V += BigEndian(ABytes);
  AFrame.replace(AAt, V.size(), V);
}

// 128 bytes starting "TAG", the size the ID3v1 checks expect at the end of the stream.
std::string ID3v1Tag() {
  std::string Tag = "TAG";
  Tag.resize(128, '\0');
  return Tag;
}

// The data is taken by value and moved into the stream, so callers can pass temporaries.
TPvID3FileInfo ReadFrom(std::string AData, int64_t AStart) {
  TPvMemoryStream S(std::move(AData));
  TPvID3FileInfo Info;
  Info.Read(S, AStart);
  return Info;
}

const std::string CCbrHeader = Bytes({0xFF, 0xFB, 0x90, 0x64});  // MPEG-1 L3 128 kbit/s 44100 Hz

}  // namespace

TEST(FileInfo, ConstantBitRateWithAndWithoutID3v1) {
  const std::string Before(10, '\0');  // stands for the ID3v2 tag the controller skips
  for (bool WithTag : {false, true}) {
    SCOPED_TRACE(WithTag);
    // One header followed by zeros is enough. With no VBR header the numbers come from the stream
    // size: 4000000 * 8 / 128000 = 250 s. With the tag the audio is 3999872 bytes, which gives
    // 249.99, truncated to 249.
    std::string Audio = Frame(CCbrHeader, 4000000);
    // The tag replaces the last 128 bytes, so FileSize stays 4000010 (the 10 leading bytes
    // included) while AudioSize drops by 128.
    if (WithTag) Audio.replace(Audio.size() - 128, 128, ID3v1Tag());
    const TPvID3FileInfo Info = ReadFrom(Before + Audio, 10);

    EXPECT_TRUE(Info.IsValid());
    EXPECT_EQ(Info.HeaderFoundAt(), 10);
    EXPECT_EQ(Info.Version(), mvVersion1);
    EXPECT_EQ(Info.Layer(), mlLayerIII);
    EXPECT_EQ(Info.Bitrate(), 128);
    EXPECT_EQ(Info.SamplingRateFrequency(), 44100);
    EXPECT_EQ(Info.ChannelMode(), mcJointStereo);
    EXPECT_EQ(Info.ModeExtension(), meModeExt2);
    EXPECT_EQ(Info.Emphasis(), meNone);
    EXPECT_EQ(Info.Bits(), TPvMPEGBits().set(mbOriginal));
    EXPECT_FALSE(Info.IsVBR());
    EXPECT_EQ(Info.FileSize(), 4000010);
    EXPECT_EQ(Info.FrameLengthInBytes(), 418);
    EXPECT_EQ(Info.FrameCount(), 9570);
    EXPECT_EQ(Info.HasID3v1Tag(), WithTag);
    EXPECT_EQ(Info.AudioSize(), WithTag ? 3999872 : 4000000);
    EXPECT_EQ(Info.LengthInSec(), WithTag ? 249 : 250);
  }
}

TEST(FileInfo, XingHeaderGivesFrameCountSizeAndAverageBitrate) {
  std::string Audio = Frame(Bytes({0xFF, 0xFB, 0x90, 0x04}), 2000);  // MPEG-1 stereo
  // Offset 36 is where MPEG-1 stereo keeps the VBR header. Here 1000 frames of 1152 samples at
  // 44100 Hz last 26.12 s, giving 26, and 417000 bytes over that time give 127.7 kbit/s, reported
  // as 128.
  PutVBRHeader(Audio, 36, "Xing", 3, 1000, 417000);
  Audio += ID3v1Tag();  // not looked for: the VBR header gave the byte count
  const TPvID3FileInfo Info = ReadFrom(Audio, 0);

  EXPECT_TRUE(Info.IsVBR());
  EXPECT_EQ(Info.FrameCount(), 1000);
  EXPECT_EQ(Info.AudioSize(), 417000);
  EXPECT_FALSE(Info.HasID3v1Tag());
  EXPECT_EQ(Info.FrameLengthInBytes(), 417);
  EXPECT_EQ(Info.Bitrate(), 128);  // 127.7...
  EXPECT_EQ(Info.LengthInSec(), 26);
}

TEST(FileInfo, Mpeg2MonoInfoHeaderUsesHalfFactor) {
  // MPEG-2 L3, 64 kbit/s, 22050 Hz, single channel: "Info" sits at 13.
  std::string Audio = Frame(Bytes({0xFF, 0xF3, 0x80, 0xC0}), 1000);
  // 208980 bytes over 1000 frames is 208.98 bytes per frame, reported as 209; 1000 * 576 / 22050
  // gives 26.12 s, truncated to 26.
  PutVBRHeader(Audio, 13, "Info", 3, 1000, 208980);
  const TPvID3FileInfo Info = ReadFrom(Audio, 0);

  EXPECT_EQ(Info.Version(), mvVersion2);
  EXPECT_EQ(Info.ChannelMode(), mcSingleChannel);
  EXPECT_TRUE(Info.IsVBR());
  EXPECT_EQ(Info.FrameLengthInBytes(), 209);
  EXPECT_EQ(Info.Bitrate(), 64);  // 208.98 * 22050 / 72000; the full factor would give 32
  EXPECT_EQ(Info.LengthInSec(), 26);
}

TEST(FileInfo, VBRHeaderOffsetFollowsVersionAndChannels) {
  struct TCase {
    std::string Header;
    size_t At;
  } const Cases[] = {
      {Bytes({0xFF, 0xFB, 0x90, 0xC0}), 21},  // MPEG-1 mono
      {Bytes({0xFF, 0xF3, 0x80, 0x00}), 21},  // MPEG-2 stereo
      {Bytes({0xFF, 0xE3, 0x80, 0xC0}), 13},  // MPEG-2.5 mono
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.At);
    std::string Audio = Frame(C.Header, 500);
    // Flags 1 stores only the frame count, so the byte-count argument is not written.
    PutVBRHeader(Audio, C.At, "Xing", 1, 77, 0);
    const TPvID3FileInfo Info = ReadFrom(Audio, 0);
    EXPECT_TRUE(Info.IsVBR());
    EXPECT_EQ(Info.FrameCount(), 77);
    // At the offset of another mode it is not seen.
    std::string Moved = Frame(C.Header, 500);
    // MPEG-1 mono and MPEG-2 stereo (21) move to the MPEG-1 stereo offset 36, and MPEG-2.5 mono
    // (13) moves to 21. A header at the wrong offset must not count.
    PutVBRHeader(Moved, C.At == 21 ? 36 : 21, "Xing", 1, 77, 0);
    EXPECT_FALSE(ReadFrom(Moved, 0).IsVBR());
  }
}

TEST(FileInfo, HeaderTablesByVersionAndLayer) {
  struct TCase {
    std::string Header;
    TPvMPEGVersion Version;
    TPvMPEGLayer Layer;
    int32_t Bitrate, Rate, FrameLength;
  } const Cases[] = {
      {Bytes({0xFF, 0xFF, 0xE6, 0}), mvVersion1, mlLayerI, 448, 48000, 452},   // padding 4
      {Bytes({0xFF, 0xFD, 0xEA, 0}), mvVersion1, mlLayerII, 384, 32000, 1729}, // padding 1
      {Bytes({0xFF, 0xFB, 0x10, 0}), mvVersion1, mlLayerIII, 32, 44100, 104},
      {Bytes({0xFF, 0xF7, 0x94, 0}), mvVersion2, mlLayerI, 144, 24000, 288},
      {Bytes({0xFF, 0xF5, 0xE8, 0}), mvVersion2, mlLayerII, 160, 16000, 1440},
      {Bytes({0xFF, 0xE3, 0x18, 0}), mvVersion25, mlLayerIII, 8, 8000, 72},
      {Bytes({0xFF, 0xE7, 0x14, 0}), mvVersion25, mlLayerI, 32, 12000, 128},
      {Bytes({0xFF, 0xFB, 0x9C, 0}), mvVersion1, mlLayerIII, 128, -1, 0},     // reserved rate
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Bitrate);
    const TPvID3FileInfo Info = ReadFrom(Frame(C.Header, 10000), 0);
    EXPECT_TRUE(Info.IsValid());
    EXPECT_EQ(Info.Version(), C.Version);
    EXPECT_EQ(Info.Layer(), C.Layer);
    EXPECT_EQ(Info.Bitrate(), C.Bitrate);
    EXPECT_EQ(Info.SamplingRateFrequency(), C.Rate);
    EXPECT_EQ(Info.FrameLengthInBytes(), C.FrameLength);
  }
}

TEST(FileInfo, FlagBitsAndFields) {
  // No CRC protection bit, private, copyrighted, not original, dual channel, ext 3, CCIT J.17.
  const TPvID3FileInfo Info = ReadFrom(Frame(Bytes({0xFF, 0xFA, 0x91, 0xBB}), 1000), 0);
  EXPECT_EQ(Info.Bits(), TPvMPEGBits().set(mbProtection).set(mbPrivate).set(mbCopyrighted));
  EXPECT_EQ(Info.ChannelMode(), mcDualChannel);
  EXPECT_EQ(Info.ModeExtension(), meModeExt3);
  EXPECT_EQ(Info.Emphasis(), meCCITJ17);
}

TEST(FileInfo, SyncSplitAcrossBlocksIsReReadFromTheStream) {
  // 0xFF as the last byte of the first block, of the second, and inside the second.
  for (const size_t At : {size_t{1023}, size_t{1024 + 65536 - 1}, size_t{3839}}) {
    SCOPED_TRACE(At);
    std::string Audio = Frame(CCbrHeader, 3000);
    PutVBRHeader(Audio, 36, "Xing", 3, 1000, 417000);
    const std::string Data = std::string(At, '\0') + Audio;

    // The leading zeros push the sync to At, where it ends a block or falls inside one.
    const TPvID3FileInfo Info = ReadFrom(Data, 0);
    EXPECT_EQ(Info.HeaderFoundAt(), static_cast<int64_t>(At));
    EXPECT_EQ(Info.Layer(), mlLayerIII);
    EXPECT_TRUE(Info.IsVBR());
    EXPECT_EQ(Info.LengthInSec(), 26);

    // The same through a file, which is read without seeks.
    const auto Path = std::filesystem::temp_directory_path() /
                      ("pv_fileinfo_split_" + std::to_string(::getpid()) + ".mp3");
    {
      // The inner scope closes the writer before the file is opened for reading.
      TPvFileStream F(Path.string(), TPvFileMode::fmCreate);
      F.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    }
    TPvFileStream F(Path.string(), TPvFileMode::fmOpenRead);
    TPvID3FileInfo FromFile;
    FromFile.Read(F, 0);
    EXPECT_EQ(FromFile.HeaderFoundAt(), static_cast<int64_t>(At));
    EXPECT_EQ(FromFile.FrameCount(), 1000);
    EXPECT_EQ(FromFile.FileSize(), static_cast<int64_t>(Data.size()));
    // Removed for each offset, because the next pass creates it again under the same name.
    std::filesystem::remove(Path);
  }
}

TEST(FileInfo, NoUsableSyncLeavesTheObjectReset) {
  struct TCase {
    const char* Name;
    std::string Data;
    int64_t Start;
  } const Cases[] = {
      {"near misses only", Bytes({0, 0xFF, 0xDF, 0xFF, 0x7F}) + std::string(9000, 'x') + "\xFF", 0},
      {"sync before the offset", Frame(CCbrHeader, 500), 1},
      {"fewer than 52 bytes after the sync", std::string(100, '\0') + Frame(CCbrHeader, 51), 0},
      {"offset past the end", Frame(CCbrHeader, 500), 600},
      {"empty stream", "", 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case must leave every field at its reset value, FileSize included, even when the stream
    // has bytes.
    const TPvID3FileInfo Info = ReadFrom(C.Data, C.Start);
    EXPECT_EQ(Info.HeaderFoundAt(), -1);
    EXPECT_FALSE(Info.IsValid());
    EXPECT_EQ(Info.FileSize(), 0);
    EXPECT_EQ(Info.Layer(), mlNotDefined);
  }
}

TEST(FileInfo, UndecodableHeadersDeriveNothing) {
  struct TCase {
    const char* Name;
    std::string Header;
    bool Valid;
    int32_t Bitrate;
  } const Cases[] = {
      {"layer 00", Bytes({0xFF, 0xF9, 0x90, 0x64}), false, 0},
      {"version 01", Bytes({0xFF, 0xEB, 0x90, 0x64}), false, 0},
      {"bit-rate index 15", Bytes({0xFF, 0xFB, 0xF0, 0xC0}), true, -1},
      {"free format", Bytes({0xFF, 0xFB, 0x00, 0x64}), true, -2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Here a sync is found at 0 and FileSize is set, but nothing is derived. Bit rate is 0 when
    // version or layer cannot be decoded, -1 for index 15 and -2 for free format.
    const TPvID3FileInfo Info = ReadFrom(Frame(C.Header, 5000), 0);
    EXPECT_EQ(Info.HeaderFoundAt(), 0);
    EXPECT_EQ(Info.IsValid(), C.Valid);
    EXPECT_EQ(Info.Bitrate(), C.Bitrate);
    EXPECT_EQ(Info.LengthInSec(), 0);
    EXPECT_EQ(Info.FrameCount(), 0);
    EXPECT_EQ(Info.FrameLengthInBytes(), 0);
    EXPECT_EQ(Info.FileSize(), 5000);
  }
  // Index 15 leaves the fourth byte undecoded: mono is not seen.
  EXPECT_EQ(ReadFrom(Frame(Bytes({0xFF, 0xFB, 0xF0, 0xC0}), 500), 0).ChannelMode(), mcStereo);
}

TEST(FileInfo, FreeFormatTakesItsNumbersFromTheXingHeader) {
  std::string Audio = Frame(Bytes({0xFF, 0xFB, 0x00, 0x04}), 2000);
  PutVBRHeader(Audio, 36, "Xing", 3, 1000, 417000);
  // A free-format header has no bit rate of its own, so both numbers come from the Xing counts, as
  // in the Xing test above.
  const TPvID3FileInfo Info = ReadFrom(Audio, 0);
  EXPECT_EQ(Info.Bitrate(), 128);
  EXPECT_EQ(Info.LengthInSec(), 26);
}

TEST(FileInfo, DamagedNumbersNeverGoNegative) {
  // A Xing frame count with no usable sampling rate or layer must not divide by zero.
  std::string NoLayer = Frame(Bytes({0xFF, 0xF9, 0x90, 0x04}), 2000);
  PutVBRHeader(NoLayer, 36, "Xing", 1, 1000, 0);
  std::string ReservedRate = Frame(Bytes({0xFF, 0xFB, 0x9C, 0x04}), 2000);
  PutVBRHeader(ReservedRate, 36, "Xing", 3, 1000, 417000);
  // A byte count of 0xFFFFFFFF reads as -1: taken as absent, the size comes from the stream.
  std::string NegativeBytes = Frame(CCbrHeader, 4000);
  PutVBRHeader(NegativeBytes, 36, "Xing", 2, 0, 0xFFFFFFFF);
  // A sync inside a trailing ID3v1 tag (0xFF 0xFB is "яы" in the Cyrillic code page).
  std::string InsideTag = ID3v1Tag();
  InsideTag.replace(3, 4, CCbrHeader);

  // Pointers avoid copying the four buffers; each must yield only non-negative derived values.
  for (const std::string* Data : {&NoLayer, &ReservedRate, &NegativeBytes, &InsideTag}) {
    const TPvID3FileInfo Info = ReadFrom(*Data, 0);
    EXPECT_GE(Info.AudioSize(), 0);
    EXPECT_GE(Info.LengthInSec(), 0);
    EXPECT_GE(Info.FrameCount(), 0);
    EXPECT_GE(Info.FrameLengthInBytes(), 0);
  }
  EXPECT_EQ(ReadFrom(NoLayer, 0).LengthInSec(), 0);
  // The Xing frame count is unusable without a rate, so the length comes from 417000 * 8 / 128000
  // = 26.06 s, giving 26.
  EXPECT_EQ(ReadFrom(ReservedRate, 0).LengthInSec(), 26);  // from the header's bit rate
  // The byte count is taken as absent, so AudioSize is the whole 4000-byte stream.
  EXPECT_EQ(ReadFrom(NegativeBytes, 0).AudioSize(), 4000);
  EXPECT_TRUE(ReadFrom(InsideTag, 0).HasID3v1Tag());
  // The whole stream is the 128-byte tag, so once it is subtracted no audio remains.
  EXPECT_EQ(ReadFrom(InsideTag, 0).AudioSize(), 0);
}

TEST(FileInfo, ReadStartsFromReset) {
  TPvMemoryStream Good(Frame(CCbrHeader, 4000));
  TPvMemoryStream Empty;
  TPvID3FileInfo Info;
  Info.Read(Good, 0);
  ASSERT_TRUE(Info.IsValid());
  // A failed second read must clear what the first one set, not keep the old values.
  Info.Read(Empty, 0);
  EXPECT_FALSE(Info.IsValid());
  EXPECT_EQ(Info.Bitrate(), 0);
  EXPECT_EQ(Info.Bits().none(), true);
}
