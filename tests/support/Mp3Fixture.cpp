/*
 * Builds the bytes of test MP3 files as std::string. These include MPEG frames with seeded filler,
 * ID3v1 tags, and ID3v2 headers, frames and extended headers, plus helpers that read and write
 * whole files. Id3TagOf turns a TTagSpec into frames using Id3Frame and the body builders, and
 * Id3Tag wraps them in a header whose syncsafe size counts the body and the padding. File errors
 * throw std::runtime_error.
 */
#include "tests/support/Mp3Fixture.h"

#include <fstream>
#include <stdexcept>

namespace pvmp3 {

namespace {

// Zero side information follows each 4-byte header.
constexpr size_t CSideInfoSize = 32;  // MPEG-1, two channels

}  // namespace

TBytes MpegFrames(int AFrameCount, uint32_t ASeed) {
  TBytes Result;
  Result.reserve(CMpegFrameSize * static_cast<size_t>(AFrameCount));
  // A 32-bit xorshift state gives each filler byte its top 8 bits, so equal seeds always yield
  // equal files.
  uint32_t State = ASeed * 2654435761u + 1;
  for (int F = 0; F < AFrameCount; ++F) {
    Result.append(CMpegHeader, 4);
    Result.append(CSideInfoSize, '\0');
    // Filler starts after the 36 bytes of header and side information: 417 - 36 = 381 bytes per
    // frame.
    for (size_t I = 4 + CSideInfoSize; I < CMpegFrameSize; ++I) {
      State ^= State << 13;
      State ^= State >> 17;
      State ^= State << 5;
      Result.push_back(static_cast<char>(State >> 24));
    }
  }
  return Result;
}

TBytes Id3v1Tag(const TBytes& ATitle) {
  // The title is cut to 30 bytes and zeros pad the tag to 127 bytes, so the genre byte makes 128.
  TBytes Tag = "TAG" + ATitle.substr(0, 30);
  Tag.resize(127, '\0');
  Tag.push_back(static_cast<char>(255));  // no genre
  return Tag;
}

TBytes BigEndian(uint32_t AValue, int ASize) {
  TBytes Result(static_cast<size_t>(ASize), '\0');
  // Fills the result from the last byte backwards, for example 0x0102 with size 3 gives 00 01 02.
  for (int I = ASize - 1; I >= 0; --I, AValue >>= 8) Result[static_cast<size_t>(I)] = static_cast<char>(AValue & 0xFF);
  return Result;
}

TBytes SyncSafe(uint32_t AValue) {
  TBytes Result(4, '\0');
  // Keeps 7 bits per byte and only the low 28 bits overall, for example 200 gives 00 00 01 48.
  for (int I = 3; I >= 0; --I, AValue >>= 7) Result[static_cast<size_t>(I)] = static_cast<char>(AValue & 0x7F);
  return Result;
}

TBytes Unsynchronise(const TBytes& ABytes) {
  TBytes Result;
  for (size_t I = 0; I < ABytes.size(); ++I) {
    Result.push_back(ABytes[I]);
    if (static_cast<uint8_t>(ABytes[I]) != 0xFF) continue;
    // For example, FF E0 becomes FF 00 E0, while FF 41 stays as it is.
    if (I + 1 == ABytes.size() || ABytes[I + 1] == 0 || (static_cast<uint8_t>(ABytes[I + 1]) & 0xE0) == 0xE0)
      Result.push_back('\0');
  }
  return Result;
}

TBytes Id3Frame(int AMajor, const TBytes& AID, const TBytes& ABody, int AStatus, int AFormat) {
  const auto Size = static_cast<uint32_t>(ABody.size());
  // Version 2.2 frames have no flag bytes.
  if (AMajor == 2) return AID + BigEndian(Size, 3) + ABody;
  const TBytes SizeBytes = AMajor == 3 ? BigEndian(Size, 4) : SyncSafe(Size);
  return AID + SizeBytes + static_cast<char>(AStatus) + static_cast<char>(AFormat) + ABody;
}

TBytes TextBody(const TBytes& AText, int AEncoding) { return static_cast<char>(AEncoding) + AText; }

TBytes Utf16TextBody(const std::u16string& AText) {
  // Encoding byte 1, then the byte-order mark, then each unit with its low byte first.
  TBytes Result("\x01\xFF\xFE", 3);
  for (char16_t C : AText) {
    Result.push_back(static_cast<char>(C & 0xFF));
    Result.push_back(static_cast<char>(C >> 8));
  }
  return Result;
}

// The body is unsynchronised before Id3Frame measures it, so the size counts the stored bytes.
TBytes UnsyncFrame24(const TBytes& AID, const TBytes& ABody) { return Id3Frame(4, AID, Unsynchronise(ABody), 0, 0x02); }

// Size 6, two zero flag bytes, then the padding size.
TBytes ExtendedHeader23(uint32_t APadding) { return BigEndian(6, 4) + TBytes(2, '\0') + BigEndian(APadding, 4); }

// Syncsafe size 6, then one flag byte that is zero.
TBytes ExtendedHeader24() { return SyncSafe(6) + TBytes("\x01\x00", 2); }

TBytes Id3Header(int AMajor, int AFlags, uint32_t ASize) {
  // Version byte, revision 0, flags, then the size, which leaves out these 10 header bytes.
  return TBytes("ID3") + static_cast<char>(AMajor) + '\0' + static_cast<char>(AFlags) + SyncSafe(ASize);
}

TBytes Id3Tag(int AMajor, const TBytes& ABody, int AFlags, uint32_t APadding) {
  return Id3Header(AMajor, AFlags, static_cast<uint32_t>(ABody.size() + APadding)) + ABody + TBytes(APadding, '\0');
}

TBytes Id3TagOf(const TTagSpec& ASpec, uint32_t APadding) {
  TBytes Frames;
  const auto Text = [&](const char* AID, const std::u16string& AText) {
    if (!AText.empty()) Frames += Id3Frame(ASpec.Major, AID, Utf16TextBody(AText));
  };
  Text("TPE1", ASpec.Leads);
  Text("TPE2", ASpec.Band);
  Text("TIT2", ASpec.Title);
  Text("TALB", ASpec.Album);
  // Version 2.4 stores the year as TDRC; other versions use TYER. Plain texts use encoding 0.
  if (!ASpec.Year.empty()) Frames += Id3Frame(ASpec.Major, ASpec.Major == 4 ? "TDRC" : "TYER", TextBody(ASpec.Year));
  if (!ASpec.Track.empty()) Frames += Id3Frame(ASpec.Major, "TRCK", TextBody(ASpec.Track));
  if (!ASpec.Genre.empty()) Frames += Id3Frame(ASpec.Major, "TCON", TextBody(ASpec.Genre));
  if (!ASpec.Cover.empty())
    Frames += Id3Frame(ASpec.Major, "APIC", TBytes("\0image/jpeg\0\x03\0", 14) + ASpec.Cover);
  // With no frames there is no tag at all, not even an empty header.
  return Frames.empty() ? TBytes() : Id3Tag(ASpec.Major, Frames, 0, APadding);
}

void WriteFile(const std::string& APath, const TBytes& ABytes) {
  std::ofstream Out(APath, std::ios::binary | std::ios::trunc);
  Out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
  // The stream state is checked after writing, so an open or write failure both throw.
  if (!Out) throw std::runtime_error("cannot write " + APath);
}

// In one read: the fuzzers compare whole files, some with a tag area of a megabyte.
TBytes ReadFile(const std::string& APath) {
  // Opening at the end lets tellg give the size for a single buffer and a single read.
  std::ifstream In(APath, std::ios::binary | std::ios::ate);
  if (!In) throw std::runtime_error("cannot read " + APath);
  TBytes Bytes(static_cast<size_t>(In.tellg()), '\0');
  In.seekg(0);
  if (!In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()))) throw std::runtime_error("cannot read " + APath);
  return Bytes;
}

}  // namespace pvmp3
