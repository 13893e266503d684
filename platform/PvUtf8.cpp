/*
 * Converts between UTF-8 and UTF-16 byte by byte. Utf8ToUtf16 checks each sequence against the
 * ranges from SequenceLength, writes U+FFFD for bad bytes, and throws only when the text ends
 * inside an otherwise valid sequence. Utf8ToUtf16Lenient retries with the tail cut off, so that
 * case becomes U+FFFD too. Utf16ToUtf8 writes into a string sized by Utf8Length, so the two must
 * count every case the same way, unpaired surrogates included.
 */
#include "platform/PvUtf8.h"

#include <cstdint>

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char B) { return (B & 0xC0) == 0x80; }

// The range the second byte must lie in after lead byte ALead (rejects overlong forms,
// surrogates and code points above U+10FFFF); 0 for a byte that cannot lead.
int SequenceLength(unsigned char ALead, unsigned char& ALow, unsigned char& AHigh) {
  // Continuation bytes 0x80-0xBF, C0, C1 and F5-FF all fall through to 0; C0 and C1 could only
  // start overlong two-byte forms.
  ALow = 0x80;
  AHigh = 0xBF;
  if (ALead >= 0xC2 && ALead <= 0xDF) return 2;
  if (ALead >= 0xE0 && ALead <= 0xEF) {
    if (ALead == 0xE0) ALow = 0xA0;
    if (ALead == 0xED) AHigh = 0x9F;
    return 3;
  }
  if (ALead >= 0xF0 && ALead <= 0xF4) {
    if (ALead == 0xF0) ALow = 0x90;
    if (ALead == 0xF4) AHigh = 0x8F;
    return 4;
  }
  return 0;
}

// Above the BMP the code point is split into a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
// giving 0xD800+0x3D = D83D and 0xDC00+0x200 = DE00.
void AppendCodePoint(std::u16string& AOut, uint32_t ACode) {
  if (ACode < 0x10000) {
    AOut.push_back(static_cast<char16_t>(ACode));
  } else {
    ACode -= 0x10000;
    AOut.push_back(static_cast<char16_t>(0xD800 + (ACode >> 10)));
    AOut.push_back(static_cast<char16_t>(0xDC00 + (ACode & 0x3FF)));
  }
}

bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view AText) {
  std::u16string Result;
  // Each input byte yields at most one unit: one- to three-byte sequences give one unit, four-byte
  // ones give two, and each U+FFFD consumes at least one byte.
  Result.reserve(AText.size());
  const size_t N = AText.size();
  size_t I = 0;
  while (I < N) {
    const auto Lead = static_cast<unsigned char>(AText[I]);
    if (Lead < 0x80) {
      Result.push_back(Lead);
      ++I;
      continue;
    }
    unsigned char Low, High;
    const int Length = SequenceLength(Lead, Low, High);
    if (Length == 0) {
      Result.push_back(Replacement);
      ++I;
      continue;
    }
    // Keeps the lead byte's payload bits, with mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4; E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC.
    uint32_t Code = Lead & (0xFF >> (Length + 1));
    int Taken = 1;
    bool Broken = false;
    while (Taken < Length) {
      // Reached only while every byte so far was in range, so a valid but truncated tail is the
      // one case that throws.
      if (I + Taken >= N) throw EPvConvertError(SPvUnexpectedEndOfSequence);
      const auto B = static_cast<unsigned char>(AText[I + Taken]);
      // Only the second byte gets the narrowed range from SequenceLength; each later byte just has
      // to be a continuation byte.
      const bool InRange = Taken == 1 ? B >= Low && B <= High : IsContinuation(B);
      if (!InRange) {
        Broken = true;
        break;
      }
      Code = (Code << 6) | (B & 0x3F);
      ++Taken;
    }
    // A broken sequence is one U+FFFD for its valid prefix; the offending byte starts anew.
    if (Broken)
      Result.push_back(Replacement);
    else
      AppendCodePoint(Result, Code);
    // Taken leaves out the offending byte, so E2 41 gives U+FFFD for E2 and then reads 41 as 'A'.
    I += static_cast<size_t>(Taken);
  }
  return Result;
}

// Sized once up front: long texts (lyrics) would otherwise grow the result several times.
std::string Utf16ToUtf8(std::u16string_view AText) {
  std::string Result(Utf8Length(AText), '\0');
  char* P = Result.data();
  for (size_t I = 0; I < AText.size(); ++I) {
    uint32_t Code = AText[I];
    if (Code < 0x80) {
      *P++ = static_cast<char>(Code);
      continue;
    }
    if (IsHighSurrogate(AText[I]) && I + 1 < AText.size() && IsLowSurrogate(AText[I + 1])) {
      // Joins a pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written
      // as four bytes below.
      Code = 0x10000 + ((Code - 0xD800) << 10) + (AText[I + 1] - 0xDC00);
      ++I;
    } else if (IsHighSurrogate(AText[I]) || IsLowSurrogate(AText[I])) {
      Code = Replacement;
    }
    if (Code < 0x800) {
      *P++ = static_cast<char>(0xC0 | (Code >> 6));
      *P++ = static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
      *P++ = static_cast<char>(0xE0 | (Code >> 12));
      *P++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      *P++ = static_cast<char>(0x80 | (Code & 0x3F));
    } else {
      *P++ = static_cast<char>(0xF0 | (Code >> 18));
      *P++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
      *P++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      *P++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
  }
  return Result;
}

size_t Utf8Length(std::u16string_view AText) {
  size_t Length = 0;
  for (size_t I = 0; I < AText.size(); ++I) {
    const char16_t C = AText[I];
    if (C < 0x80)
      Length += 1;
    else if (C < 0x800)
      Length += 2;
    else if (IsHighSurrogate(C) && I + 1 < AText.size() && IsLowSurrogate(AText[I + 1])) {
      Length += 4;
      ++I;
    } else
      Length += 3;  // BMP character, or an unpaired surrogate written as U+FFFD
  }
  return Length;
}

std::u16string Utf8ToUtf16Lenient(std::string_view AText) {
  // A cut-off sequence is at most three bytes long.
  for (size_t Dropped = 0;; ++Dropped) {
    try {
      // Each round cuts one more byte off. For "ab" E2 82, the full text throws, "ab" E2 throws,
      // and "ab" succeeds with one U+FFFD appended; when too little is left to cut, the answer is
      // a lone U+FFFD.
      std::u16string Result = Utf8ToUtf16(AText.substr(0, AText.size() - Dropped));
      if (Dropped > 0) Result += u'\uFFFD';
      return Result;
    } catch (const EPvConvertError&) {
      if (Dropped + 1 >= AText.size()) return u"\uFFFD";
    }
  }
}
