#pragma once
// Builders of test MP3 files: real MPEG audio frame sequences and hand-made ID3v2 tag bytes.
// Free of the test framework so that CLI tests, benchmarks and fuzz seeds can use it too
// (link pv_test_support).
#include <cstdint>
#include <string>

namespace pvmp3 {

using TBytes = std::string;

// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo, no CRC: 417 bytes per frame.
inline constexpr size_t CMpegFrameSize = 417;
inline constexpr char CMpegHeader[] = "\xFF\xFB\x90\x64";

// AFrameCount frames: the header, zero side information (a decoder plays silence) and main
// data filled from a pattern of ASeed, so that any moved or changed byte shows.
TBytes MpegFrames(int AFrameCount, uint32_t ASeed = 1);
// A 128-byte ID3v1 tag with a title.
TBytes Id3v1Tag(const TBytes& ATitle);

TBytes BigEndian(uint32_t AValue, int ASize);
TBytes SyncSafe(uint32_t AValue);
// 0x00 after every 0xFF that is followed by 0x00 or a byte of 0xE0 and above, and after a
// final 0xFF.
TBytes Unsynchronise(const TBytes& ABytes);

// A frame of version AMajor (2, 3 or 4): 3-character ID and 3-byte size in 2.2, 4-byte size
// with two flag bytes after it in 2.3 (plain) and 2.4 (syncsafe). ABody is stored as given.
TBytes Id3Frame(int AMajor, const TBytes& AID, const TBytes& ABody, int AStatus = 0, int AFormat = 0);
// A text frame body: the encoding byte and the text bytes.
TBytes TextBody(const TBytes& AText, int AEncoding = 0);
// A UTF-16 text frame body: encoding 1, the little-endian byte-order mark (FF FE, which needs
// unsynchronisation) and the text.
TBytes Utf16TextBody(const std::u16string& AText);
// A 2.4 frame with the unsynchronisation flag (0x02); its size counts the stored bytes.
TBytes UnsyncFrame24(const TBytes& AID, const TBytes& ABody);
// Extended headers: 2.3 with its padding-size field, 2.4 without optional parts.
TBytes ExtendedHeader23(uint32_t APadding);
TBytes ExtendedHeader24();

TBytes Id3Header(int AMajor, int AFlags, uint32_t ASize);
// Header and ABody followed by APadding zero bytes, all counted in the size.
TBytes Id3Tag(int AMajor, const TBytes& ABody, int AFlags = 0, uint32_t APadding = 0);

// The texts (and cover) of a test file's tag; an empty one leaves its frame out.
struct TTagSpec {
  std::u16string Leads{};  // the lead artists, more than one joined by "/"
  std::u16string Band{};
  std::u16string Title{};
  std::u16string Album{};
  std::string Year{};
  std::string Cover{};  // encoded JPEG bytes for a front cover
  std::string Track{};
  std::string Genre{};
  int Major = 3;  // 3 or 4
};
// A tag of ASpec.Major with UTF-16 texts and APadding bytes of padding; nothing when ASpec
// fills no frame.
TBytes Id3TagOf(const TTagSpec& ASpec, uint32_t APadding = 64);

void WriteFile(const std::string& APath, const TBytes& ABytes);
TBytes ReadFile(const std::string& APath);

}  // namespace pvmp3
