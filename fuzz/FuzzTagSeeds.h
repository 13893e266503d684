#pragma once
// The tag fuzzer's seeds: small MP3 files with real MPEG frames and hand-built tags of every
// version, frame class and tag feature. Header-only: the seed writer and the regression test
// share them.
#include <cstdint>
#include <string>

#include "fuzz/FuzzShared.h"
#include "id3/PvId3FrameIds.h"
#include "platform/PvUtf8.h"
#include "tests/support/Mp3Fixture.h"

namespace pvfuzz {

using pvmp3::TBytes;

// --- Tag seeds -------------------------------------------------------------------------------

inline const TBytes CPng = TBytes("\x89PNG\r\n\x1A\n", 8) + TBytes("\0\0\0\rIHDR\0\0\0\x01", 12);
inline const TBytes CJpeg = TBytes("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + TBytes("\xFF\xD9", 2);

// AText in a frame encoding (0 Latin-1, 1 UTF-16 with BOM, 2 UTF-16BE, 3 UTF-8), with the
// encoding's terminator when ATerminated.
inline TBytes Str(int AEncoding, const std::u16string& AText, bool ATerminated) {
  TBytes Result;
  switch (AEncoding) {
    case 0:
      for (char16_t C : AText) Result.push_back(static_cast<char>(C <= 0xFF ? C : '?'));
      break;
    case 1:
    case 2:
      if (AEncoding == 1) Result += "\xFF\xFE";
      for (char16_t C : AText) {
        const char Lo = static_cast<char>(C & 0xFF), Hi = static_cast<char>(C >> 8);
        Result += AEncoding == 1 ? TBytes{Lo, Hi} : TBytes{Hi, Lo};
      }
      break;
    default:
      Result = Utf16ToUtf8(AText);
  }
  if (ATerminated) Result.append(AEncoding == 1 || AEncoding == 2 ? 2 : 1, '\0');
  return Result;
}

// A body of the frame class AKind, its texts in AEncoding.
inline TBytes Body(TPvID3FrameClassKind AKind, int AMajor, int AEncoding, TPvID3FrameID AID) {
  const TBytes Enc(1, static_cast<char>(AEncoding));
  const std::u16string Ru = u"Кино — Группа крови";
  switch (AKind) {
    case fckText:
      return Enc + Str(AEncoding, AEncoding == 0 ? u"Title ä" : Ru, false);
    case fckNumber:
      return Enc + Str(AEncoding, u"2004", false);
    case fckTimestamp:
      return Enc + Str(AEncoding, u"2004-05-06T07:08:09", false);
    case fckSimpleList:
      return Enc + (AMajor == 4 ? Str(AEncoding, u"Кино", true) + Str(AEncoding, u"Ария", false)
                                : Str(AEncoding, u"Кино/Ария", false));
    case fckUser:
      return Enc + Str(AEncoding, u"описание", true) + Str(AEncoding, u"значение", false);
    case fckURL:
      return "http://example.org/a?b=c";
    case fckURLUser:
      return Enc + Str(AEncoding, u"сайт", true) + "http://example.org/";
    case fckContent:
      return Enc + "rus" + Str(AEncoding, u"кратко", true) + Str(AEncoding, Ru, false);
    case fckPicture: {
      const TBytes Head = AMajor == 2 ? TBytes("PNG") : TBytes("image/png") + '\0';
      return Enc + Head + '\x03' + Str(AEncoding, u"обложка", true) + (AEncoding == 0 ? CPng : CJpeg);
    }
    case fckGeneralObj:
      return Enc + "text/plain" + '\0' + Str(AEncoding, u"файл.txt", true) + Str(AEncoding, u"описание", true) + "data";
    case fckDoubleList:
      return Enc + Str(AEncoding, u"гитара", true) + Str(AEncoding, u"Цой", true) + Str(AEncoding, u"bass", true) +
             Str(AEncoding, u"Тихомиров", false);
    case fckBinary:
      return TBytes("\x01\x02\xFF\xE0\x00\xFF", 6) + "binary";
    case fckOwnership:
      return Enc + "RUB100" + '\0' + "20040506" + Str(AEncoding, u"Магазин", false);
    case fckPlayCounter:
      return pvmp3::BigEndian(AID == fiPlayCounter ? 1234 : 7, 4);
    case fckPopularimeter:
      return TBytes("user@example.org") + '\0' + '\x80' + pvmp3::BigEndian(99, 4);
    case fckTermsOfUse:
      return Enc + "eng" + Str(AEncoding, u"Terms — условия", false);
    case fckAudioEncryption:
      return TBytes("owner") + '\0' + pvmp3::BigEndian(1, 2) + pvmp3::BigEndian(2, 2) + "key";
    default:
      return TBytes("\x00\x01opaque\xFF\xFF", 10);
  }
}

// The encodings the version can write.
inline int EncodingFor(int AMajor, int ATurn) { return ATurn % (AMajor == 4 ? 4 : 2); }

inline std::string IDText(TPvID3FrameID AID, int AMajor) {
  return std::string(AMajor == 2 ? FrameIDTexts[AID].Short : FrameIDTexts[AID].Long);
}

inline TBytes Frame(int AMajor, TPvID3FrameID AID, int ATurn) {
  return pvmp3::Id3Frame(AMajor, IDText(AID, AMajor), Body(FrameClassKind(AID), AMajor, EncodingFor(AMajor, ATurn), AID));
}

inline TBytes Audio(int AFrames = 2) { return pvmp3::MpegFrames(AFrames); }

// A few usual frames for the seeds that are about one tag-level feature.
inline TBytes Usual(int AMajor) {
  return Frame(AMajor, fiTitle, 1) + Frame(AMajor, fiLeadArtist, 0) + Frame(AMajor, fiPicture, 1) +
         Frame(AMajor, fiComment, 1);
}

inline void AddClassSeeds(TSeeds& ASeeds) {
  auto Seed = [&](const std::string& AName, const TBytes& ABytes) { ASeeds.emplace_back(AName, ABytes); };
  for (int Major = 2; Major <= 4; ++Major) {
    TBytes Everything;
    for (int Kind = fckSkip; Kind <= fckURLUser; ++Kind) {
      TBytes Frames;
      int Turn = 0;
      for (size_t ID = fiUnknownFrame + 1; ID < PvID3FrameIDCount; ++ID) {
        const auto FrameID = static_cast<TPvID3FrameID>(ID);
        // IDs without a class of their own are kept as bytes, as unknown ones are.
        const TPvID3FrameClassKind Own = FrameClassKind(FrameID) == fckNone ? fckSkip : FrameClassKind(FrameID);
        if (Own != Kind || IDText(FrameID, Major).empty()) continue;
        const TBytes F = Frame(Major, FrameID, Turn);
        Everything += F;
        if (Turn++ < 4) Frames += F;
      }
      if (Kind == fckSkip) Frames += pvmp3::Id3Frame(Major, Major == 2 ? "XYZ" : "XYZ1", "unknown frame");
      if (Frames.empty()) continue;
      Seed("class" + std::to_string(Major) + "_" + std::string(FrameClassNames[Kind]), pvmp3::Id3Tag(Major, Frames, 0, 16) + Audio());
    }
    Seed("all" + std::to_string(Major), pvmp3::Id3Tag(Major, Everything, 0, 64) + Audio(1) + pvmp3::Id3v1Tag("all frames"));
  }
}

inline void AddFeatureSeeds(TSeeds& ASeeds) {
  auto Seed = [&](const std::string& AName, const TBytes& ABytes) { ASeeds.emplace_back(AName, ABytes); };
  using pvmp3::BigEndian;
  using pvmp3::Id3Frame;
  using pvmp3::Id3Header;
  using pvmp3::Id3Tag;
  using pvmp3::SyncSafe;
  const TBytes Title3 = Frame(3, fiTitle, 1), Title4 = Frame(4, fiTitle, 3);
  // Unsynchronisation of the whole tag (2.2, 2.3) and of every frame (2.4).
  for (int Major = 2; Major <= 3; ++Major) {
    const TBytes Body = pvmp3::Unsynchronise(Usual(Major));
    Seed("unsync" + std::to_string(Major), Id3Tag(Major, Body, 0x80, 8) + Audio());
  }
  TBytes Unsynced24;
  for (TPvID3FrameID ID : {fiTitle, fiPicture, fiComment, fiCDID})
    Unsynced24 += pvmp3::UnsyncFrame24(IDText(ID, 4), Body(FrameClassKind(ID), 4, 1, ID));
  Seed("unsync4_tag", Id3Tag(4, Unsynced24, 0x80, 8) + Audio());
  Seed("unsync4_frames", Id3Tag(4, Unsynced24 + Title4) + Audio());
  // Extended headers: 2.3 plain and with CRC, 2.4 plain and with every optional part.
  Seed("ext3", Id3Tag(3, pvmp3::ExtendedHeader23(32) + Usual(3), 0x40, 32) + Audio());
  Seed("ext3_crc", Id3Tag(3, BigEndian(10, 4) + TBytes("\x80\0", 2) + BigEndian(16, 4) + BigEndian(0xDEADBEEF, 4) + Usual(3), 0x40, 16) + Audio());
  Seed("ext3_unsync", Id3Tag(3, pvmp3::Unsynchronise(pvmp3::ExtendedHeader23(4) + Usual(3)), 0xC0, 4) + Audio());
  Seed("ext4", Id3Tag(4, pvmp3::ExtendedHeader24() + Usual(4), 0x40, 8) + Audio());
  const TBytes Ext4Full = SyncSafe(15) + TBytes("\x01\x70\x00\x05", 4) + SyncSafe(0x1234) + TBytes(1, '\0') + TBytes("\x01\xA5", 2);
  Seed("ext4_full", Id3Tag(4, Ext4Full + Usual(4), 0x40, 8) + Audio());
  // 2.4 footer, experimental flag, status flags.
  const TBytes Body4 = Usual(4);
  const TBytes Footer = TBytes("3DI\x04\0\x10", 6) + SyncSafe(static_cast<uint32_t>(Body4.size()));
  Seed("footer4", Id3Header(4, 0x10, static_cast<uint32_t>(Body4.size())) + Body4 + Footer + Audio());
  Seed("experimental3", Id3Tag(3, Usual(3), 0x20) + Audio());
  Seed("status3", Id3Tag(3, Id3Frame(3, "TALB", Body(fckText, 3, 1, fiAlbum), 0xE0, 0) + Title3) + Audio());
  Seed("status4", Id3Tag(4, Id3Frame(4, "TALB", Body(fckText, 4, 3, fiAlbum), 0x70, 0) + Title4) + Audio());
  // Frame format flags: compression, encryption, grouping, data length indicator.
  const TBytes Raw = "zlib?data";
  Seed("format3", Id3Tag(3, Id3Frame(3, "TIT2", BigEndian(40, 4) + Raw, 0, 0x80) + Id3Frame(3, "COMM", TBytes("\x81") + Raw, 0, 0x40) +
                                Id3Frame(3, "TPE1", TBytes("\x07") + Body(fckSimpleList, 3, 1, fiLeadArtist), 0, 0x20) + Title3) +
                            Audio());
  Seed("format4", Id3Tag(4, Id3Frame(4, "TIT2", SyncSafe(40) + Raw, 0, 0x09) + Id3Frame(4, "COMM", TBytes("\x81") + Raw, 0, 0x04) +
                                Id3Frame(4, "TPE1", TBytes("\x07") + Body(fckSimpleList, 4, 3, fiLeadArtist), 0, 0x40) +
                                Id3Frame(4, "TALB", SyncSafe(6) + pvmp3::TextBody("Album"), 0, 0x01) + Title4) +
                            Audio());
  // Versions outside 2.2 to 2.4, a size beyond the file, a frame beyond the tag, garbage.
  Seed("version5", Id3Tag(5, Usual(4)) + Audio());
  Seed("version1", Id3Tag(1, Usual(3)) + Audio());
  Seed("oversized", Id3Header(3, 0, 5000) + Usual(3));
  Seed("frame_overrun3", Id3Tag(3, Title3 + TBytes("TALB\0\0\x10\0\0\0\0Alb", 14)) + Audio());
  Seed("frame_overrun4", Id3Tag(4, Title4 + TBytes("TALB\x7F\x7F\x7F\x7F\0\0\0Alb", 14)) + Audio());
  Seed("padding_garbage", Id3Tag(3, Title3 + TBytes(16, '\0') + "TALB garbage", 0, 4) + Audio());
  Seed("empty_tag", Id3Tag(4, "", 0, 0) + Audio());
  // Real-world damage: sizes past the end (cut, corrupt), plain 2.4 sizes, malformed
  // identifiers, a text without its byte-order mark, a second tag, compressed frames.
  const TBytes Whole3 = Id3Tag(3, Usual(3), 0, 32);
  Seed("cut_tag", Whole3.substr(0, Whole3.size() - 60));
  TBytes Corrupt = Id3Tag(3, Usual(3), 0, 32) + Audio(3);
  Corrupt[6] = '\x7F';
  Seed("size_past_end", Corrupt);
  Seed("size_all_ff", TBytes("ID3") + TBytes(7, '\xFF') + Audio(3));
  const auto Plain = [](const TBytes& AID, const TBytes& ABody) {
    return AID + BigEndian(static_cast<uint32_t>(ABody.size()), 4) + TBytes(2, '\0') + ABody;
  };
  Seed("plain_sizes4", Id3Tag(4, Plain("TIT2", pvmp3::TextBody("t")) + Plain("COMM", TBytes("\0eng\0", 5) + TBytes(200, 'c')) +
                                     Plain("PRIV", TBytes("o\0", 2) + TBytes(254, 'p')) + Title4, 0, 16) + Audio());
  Seed("malformed_id", Id3Tag(3, Title3 + Id3Frame(3, "TXXh", "odd") + Frame(3, fiPicture, 0), 0, 8) + Audio());
  Seed("no_bom3", Id3Tag(3, Id3Frame(3, "TIT2", TBytes("\x01K\0i\0", 5)) + Title3) + Audio());
  Seed("stacked", Id3Tag(3, Title3) + Id3Tag(4, Title4, 0, 8) + Audio());
  // zlib streams made by hand: stored blocks need no compressor here.
  const auto Stored = [](const TBytes& AData) {
    uint32_t A = 1, B = 0;
    for (unsigned char C : AData) {
      A = (A + C) % 65521;
      B = (B + A) % 65521;
    }
    const auto N = static_cast<uint16_t>(AData.size());
    return TBytes("\x78\x01\x01", 3) + TBytes{static_cast<char>(N & 0xFF), static_cast<char>(N >> 8)} +
           TBytes{static_cast<char>(~N & 0xFF), static_cast<char>((~N >> 8) & 0xFF)} + AData + BigEndian((B << 16) | A, 4);
  };
  const TBytes Lyrics = TBytes("\0eng\0", 5) + "la la la";
  Seed("compressed3", Id3Tag(3, Id3Frame(3, "USLT", BigEndian(static_cast<uint32_t>(Lyrics.size()), 4) + Stored(Lyrics), 0, 0x80) + Title3) + Audio());
  Seed("compressed4", Id3Tag(4, Id3Frame(4, "USLT", SyncSafe(static_cast<uint32_t>(Lyrics.size())) + Stored(Lyrics), 0, 0x09) + Title4) + Audio());
  // Audio without a tag: junk before the sync, a Xing header, MPEG-2, ID3v1 with a track.
  Seed("no_tag", Audio(3));
  Seed("junk_then_audio", TBytes("\xFF\x00junk\xFF", 7) + Audio());
  TBytes Xing = Audio(3);
  Xing.replace(36, 16, TBytes("Xing\0\0\0\x03", 8) + BigEndian(100, 4) + BigEndian(41700, 4));
  Seed("xing", Id3Tag(3, Title3) + Xing);
  TBytes Vbri = Audio(3);
  Vbri.replace(36, 18, TBytes("VBRI\0\x01\0\0\0\x50", 10) + BigEndian(41700, 4) + BigEndian(100, 4));
  Seed("vbri", Id3Tag(3, Title3) + Vbri);
  TBytes Mpeg2 = Audio(2);
  Mpeg2[1] = '\xF3';
  Seed("mpeg2", Mpeg2);
  TBytes V1 = pvmp3::Id3v1Tag("Группа");
  V1.replace(33, 30, TBytes("Кино") + TBytes(26, '\0'));
  V1[125] = '\0';
  V1[126] = '\x07';
  V1[127] = '\x11';
  Seed("id3v1_track", Id3Tag(4, Title4) + Audio(1) + V1);
  Seed("id3v1_only", V1);
  Seed("tiny", "ID3");
}

// The files alone; a fuzz input is a mode byte and a file (FuzzTagCheck.h).
inline TSeeds TagSeedFiles() {
  TSeeds S;
  AddClassSeeds(S);
  AddFeatureSeeds(S);
  return S;
}

// Each file with a mode byte of its own, so the modes are spread over the seeds.
inline TSeeds TagSeeds() {
  TSeeds S = TagSeedFiles();
  for (size_t I = 0; I < S.size(); ++I) S[I].second.insert(0, 1, static_cast<char>(I % 32));
  return S;
}

}  // namespace pvfuzz
