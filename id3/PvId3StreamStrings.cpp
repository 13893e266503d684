// The stream's texts: the encodings a tag allows, and strings read and written in them.
#include <cstring>

#include "id3/PvId3Errors.h"
#include "id3/PvId3Stream.h"
#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace {

// Throws for any value past ienUTF_8. TerminatorLength calls it so that an unknown encoding fails
// instead of getting a one-byte terminator.
void CheckEncoding(TPvID3Encoding AEncoding) {
  if (AEncoding > ienUTF_8) throw EPvID3Error(PvID3Msg::UnknownEncoding);
}

}  // namespace

// --- Encodings -------------------------------------------------------------------------------

void TPvID3Stream::InitAllowedEncodings(TPvID3Version AVersion, TPvID3ForceEncoding AEncoding) {
  // ID3v2.2 and 2.3 get the two-encoding set below: ISO-8859-1 and UTF-16 with its mark.
  const bool Old = AVersion == ive2_2 || AVersion == ive2_3;
  // Neither choice forces anything: the version's full set is allowed, and any other version
  // fails.
  if (AEncoding == ifeDontCare || AEncoding == ifeAuto) {
    if (Old)
      FAllowedEncodings = {ienISO_8859_1, ienUTF_16};
    else if (AVersion == ive2_4)
      FAllowedEncodings = {ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8};
    else
      throw EPvID3Error(PvID3Msg::UnknownVersion);
  } else {
    // The forced members follow the encodings' order, so subtracting ifeISO_8859_1 gives the
    // matching encoding. The member two past it yields the encoding two past ISO-8859-1.
    const auto Forced = static_cast<TPvID3Encoding>(AEncoding - ifeISO_8859_1);
    // A forced UTF-16BE or UTF-8 has no place in 2.2 or 2.3, so UTF-16 takes its place there.
    // Otherwise the set is the forced encoding alone.
    FAllowedEncodings = Old && (Forced == ienUTF_16BE || Forced == ienUTF_8)
                            ? TPvID3Encodings{ienUTF_16}
                            : TPvID3Encodings{Forced};
  }
  // Only a forced choice keeps ReadEnc from noting EncodingNotInVersion.
  FForcedEncoding = AEncoding != ifeDontCare && AEncoding != ifeAuto;
  // The allowed set has changed, so the destination is recomputed; it may no longer be allowed.
  UpdateDestEncoding();
}

void TPvID3Stream::SetSourceEncoding(TPvID3Encoding AEncoding) {
  // With no change there is nothing to recompute, and no chance to throw.
  if (AEncoding == FSourceEncoding) return;
  FSourceEncoding = AEncoding;
  UpdateDestEncoding();
}

// The destination keeps the source when allowed, else takes the first allowed of UTF-16, UTF-16BE,
// UTF-8, ISO-8859-1. A 2.3 set with source UTF-8 gives UTF-16; a forced ISO-8859-1 set with source
// UTF-16 gives ISO-8859-1.
void TPvID3Stream::UpdateDestEncoding() {
  if (FAllowedEncodings.Empty()) throw EPvID3Error(PvID3Msg::AllowedEncodingsEmpty);
  if (FAllowedEncodings.Contains(FSourceEncoding)) {
    FDestEncoding = FSourceEncoding;
    return;
  }
  for (TPvID3Encoding E : {ienUTF_16, ienUTF_16BE, ienUTF_8, ienISO_8859_1}) {
    if (FAllowedEncodings.Contains(E)) {
      FDestEncoding = E;
      return;
    }
  }
  // Reached when the set is not empty yet holds none of the four encodings.
  throw EPvID3Error(PvID3Msg::NoAllowableEncoding);
}

// Fields are copied as they stand, without UpdateDestEncoding, so the destination is taken over
// rather than recomputed.
void TPvID3Stream::CopyEncodingsFrom(const TPvID3Stream& ASource) {
  FSourceEncoding = ASource.FSourceEncoding;
  FDestEncoding = ASource.FDestEncoding;
  FAllowedEncodings = ASource.FAllowedEncodings;
  FForcedEncoding = ASource.FForcedEncoding;
}

int32_t TPvID3Stream::ReadEnc(TPvID3Encoding& AEncoding) {
  uint8_t B = 0;
  // At the end of the window or data nothing is read and B stays 0, so a missing encoding byte
  // reads as encoding 0.
  const int32_t Result = ReadByte(B);
  // The check comes before SetSourceEncoding, so an unknown value never becomes the source.
  if (B > ienUTF_8) throw EPvID3Error(PvID3Msg::UnknownEncoding);
  SetSourceEncoding(static_cast<TPvID3Encoding>(B));
  // The caller gets the destination. Strings are still read in the source, since ReadStringEnc
  // switches on FSourceEncoding.
  AEncoding = FDestEncoding;
  // The frame takes an encoding its version has; its stored bytes keep the other one.
  if (AEncoding != B && !FForcedEncoding) FRepair = PvID3Warning::EncodingNotInVersion;
  return Result;
}

// Writes the destination, the same encoding WriteStringEnc will use for the strings that follow.
int32_t TPvID3Stream::WriteEnc() { return WriteByte(FDestEncoding); }

// --- Strings ---------------------------------------------------------------------------------

int32_t TPvID3Stream::ReadUTF16(std::u16string& S, bool AWithMark) {
  S.clear();
  int32_t Consumed = 0;
  bool BigEndian = true;
  if (AWithMark) {
    // A window may announce more than the data holds; the data decides.
    if (!CanRead(2) || ReadLimit() - FPosition < 2) return 0;
    const uint8_t B0 = FData[FPosition], B1 = FData[FPosition + 1];
    // The mark FF FE means little-endian and FE FF means big-endian. The mark is consumed and
    // counted in the result.
    if ((B0 == 0xFF && B1 == 0xFE) || (B0 == 0xFE && B1 == 0xFF)) {
      BigEndian = B0 == 0xFE;
      FPosition += 2;
      Consumed = 2;
    } else {
      // Several writers leave the mark out; their byte order is little-endian.
      BigEndian = false;
      // A leading zero pair is an empty string's terminator, not a missing mark, so no note.
      // Nothing is consumed, and decoding starts at these bytes.
      if (B0 != 0 || B1 != 0) FRepair = PvID3Warning::NoByteOrderMark;
    }
  }
  // Only whole code units up to the limit count. With 7 bytes left there are 3 units, and an odd
  // last byte stays unread.
  const int64_t Units = (ReadLimit() - FPosition) / 2;
  if (Units <= 0) return Consumed;
  const uint8_t* Start = FData.data() + FPosition;
  int64_t N = 0;
  while (N < Units && (Start[2 * N] != 0 || Start[2 * N + 1] != 0)) ++N;
  S.resize(static_cast<size_t>(N));
  const int Hi = BigEndian ? 0 : 1;
  for (int64_t I = 0; I < N; ++I)
    S[I] = static_cast<char16_t>(Start[2 * I + Hi] << 8 | Start[2 * I + 1 - Hi]);
  // The terminator is consumed only when it was found inside the limit. For 00 41 00 00 read
  // big-endian, N is 1 and 4 bytes are taken; for 00 41 alone, 2.
  const int64_t Taken = 2 * N + (N < Units ? 2 : 0);
  FPosition += Taken;
  return Consumed + static_cast<int32_t>(Taken);
}

int32_t TPvID3Stream::ReadStringEnc(std::u16string& S) {
  switch (FSourceEncoding) {
    // UTF-16 looks for a mark. UTF-16BE skips it, so BigEndian stays true.
    case ienUTF_16: return ReadUTF16(S, true);
    case ienUTF_16BE: return ReadUTF16(S, false);
    case ienISO_8859_1:
    case ienUTF_8: {
      std::string Bytes;
      const int32_t Result = ReadByteString(Bytes);
      // Both are read up to a zero byte as raw bytes and only then converted.
      S = FSourceEncoding == ienUTF_8 ? Utf8ToUtf16(Bytes) : AnsiToUnicode(Bytes);
      return Result;
    }
  }
  // Reached for source values outside the four, which SetSourceEncoding stores without checking.
  throw EPvID3Error(PvID3Msg::UnknownEncoding);
}

int32_t TPvID3Stream::ReadByteString(std::string& S) {
  S.clear();
  // At or past the limit the result is 0 with S empty; the position may lie beyond the data.
  if (ReadLimit() <= FPosition) return 0;
  const auto* Start = reinterpret_cast<const char*>(FData.data() + FPosition);
  const auto Available = static_cast<size_t>(ReadLimit() - FPosition);
  // The search is bounded by Available, so a string without a terminator runs to the limit.
  const auto* Zero = static_cast<const char*>(std::memchr(Start, 0, Available));
  const size_t Length = Zero != nullptr ? static_cast<size_t>(Zero - Start) : Available;
  S.assign(Start, Length);
  // The zero byte is counted but not kept: bytes 61 62 00 63 give S of two bytes and a result of
  // 3.
  const int64_t Taken = static_cast<int64_t>(Length) + (Zero != nullptr ? 1 : 0);
  FPosition += Taken;
  return static_cast<int32_t>(Taken);
}

int32_t TPvID3Stream::WriteByteString(std::string_view S, bool ATerminated) {
  int32_t Result = WriteBytes(S);
  if (ATerminated) Result += WriteByte(0);
  return Result;
}

int32_t TPvID3Stream::WriteStringEnc(std::u16string_view S) {
  switch (FDestEncoding) {
    case ienISO_8859_1: return WriteBytes(UnicodeToAnsi(S));
    case ienUTF_8: return WriteBytes(Utf16ToUtf8(S));
    case ienUTF_16:
    case ienUTF_16BE: {
      const bool Mark = FDestEncoding == ienUTF_16;
      // Room for the whole text, mark included, is reserved in one step and then filled through P.
      uint8_t* P = Reserve(ByteLengthInEncoding(S, FDestEncoding));
      if (Mark) {
        *P++ = 0xFF;
        *P++ = 0xFE;
      }
      // Hi is the index of the high byte in each pair. With the mark it goes second, matching FF
      // FE: 0x0041 becomes FF FE 41 00, while UTF-16BE gives 00 41.
      const int Hi = Mark ? 1 : 0;  // little-endian after the mark, big-endian without
      for (char16_t C : S) {
        P[Hi] = static_cast<uint8_t>(C >> 8);
        P[1 - Hi] = static_cast<uint8_t>(C);
        P += 2;
      }
      // This matches the reserved size: two bytes per unit, plus two for the mark.
      return ByteLengthInEncoding(S, FDestEncoding);
    }
  }
  throw EPvID3Error(PvID3Msg::UnknownEncoding);
}

int32_t TPvID3Stream::WriteTerminatorEnc() {
  // Two zero bytes for either UTF-16 form, one otherwise.
  const int32_t N = TerminatorLength(FDestEncoding);
  std::memset(Reserve(N), 0, static_cast<size_t>(N));
  return N;
}

int32_t TPvID3Stream::ReadUserString(std::u16string& S1, std::u16string& S2) {
  int32_t Result = ReadStringEnc(S1);
  S2.clear();
  // The second string is read only when CanRead grants one unit's width, 2 bytes for UTF-16 forms
  // and 1 otherwise; else S2 stays empty.
  const bool Wide = FSourceEncoding == ienUTF_16 || FSourceEncoding == ienUTF_16BE;
  if (CanRead(Wide ? 2 : 1)) Result += ReadStringEnc(S2);
  return Result;
}

int32_t TPvID3Stream::WriteUserString(std::u16string_view S1, std::u16string_view S2) {
  // Only S1 is terminated; S2 runs to the end of what follows.
  return WriteStringEnc(S1) + WriteTerminatorEnc() + WriteStringEnc(S2);
}

int32_t TPvID3Stream::WritePadding(int32_t ACount) {
  // Zero or negative counts write nothing and answer 0.
  if (ACount <= 0) return 0;
  std::memset(Reserve(ACount), 0, static_cast<size_t>(ACount));
  return ACount;
}

// --- Unit routines ---------------------------------------------------------------------------

int32_t ByteLengthInEncoding(std::u16string_view S, TPvID3Encoding AEncoding) {
  const auto Units = static_cast<int32_t>(S.size());
  switch (AEncoding) {
    case ienISO_8859_1: return Units;
    // Two more bytes for the mark, and no terminator: 3 units give 8 bytes here and 6 for
    // UTF-16BE.
    case ienUTF_16: return 2 * Units + 2;
    case ienUTF_16BE: return 2 * Units;
    // The UTF-8 length depends on the characters, not only on the unit count.
    case ienUTF_8: return static_cast<int32_t>(Utf8Length(S));
  }
  throw EPvID3Error(PvID3Msg::UnknownEncoding);
}

int32_t TerminatorLength(TPvID3Encoding AEncoding) {
  CheckEncoding(AEncoding);
  return AEncoding == ienUTF_16 || AEncoding == ienUTF_16BE ? 2 : 1;
}
