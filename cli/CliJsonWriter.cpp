#include "cli/CliJsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace {

// By ASCII byte: 0 when it goes as it is, 'u' for "\u00XX", else the letter after the backslash.
constexpr std::array<char, 128> CEscapes = [] {
  std::array<char, 128> Table{};
  for (int C = 0; C < 0x20; ++C) Table[C] = 'u';
  Table['\b'] = 'b';
  Table['\t'] = 't';
  Table['\n'] = 'n';
  Table['\f'] = 'f';
  Table['\r'] = 'r';
  Table['"'] = '"';
  Table['\\'] = '\\';
  return Table;
}();

bool NeedsEscape(char AByte) {
  const auto B = static_cast<unsigned char>(AByte);
  return B < 0x80 && CEscapes[B] != 0;
}

bool IsHighSurrogate(uint32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(uint32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Answers the position after the escape.
char* PutEscape(char* P, unsigned char AChar) {
  const char Escape = CEscapes[AChar];
  *P++ = '\\';
  if (Escape != 'u') {
    *P++ = Escape;
  } else {
    static constexpr char Hex[] = "0123456789abcdef";
    for (char C : {'u', '0', '0', Hex[AChar >> 4], Hex[AChar & 0xF]}) *P++ = C;
  }
  return P;
}

void AppendEscape(std::string& AOut, unsigned char AChar) {
  char Escape[6];
  AOut.append(Escape, static_cast<size_t>(PutEscape(Escape, AChar) - Escape));
}

// Valid UTF-8 (or ASCII) with its escapes; the runs between them go in whole.
void AppendEscaped(std::string& AOut, std::string_view ABytes) {
  size_t Run = 0;
  for (size_t I = 0; I < ABytes.size(); ++I) {
    if (!NeedsEscape(ABytes[I])) continue;
    AOut.append(ABytes.data() + Run, I - Run);
    AppendEscape(AOut, static_cast<unsigned char>(ABytes[I]));
    Run = I + 1;
  }
  AOut.append(ABytes.data() + Run, ABytes.size() - Run);
}

bool IsAscii(std::string_view ABytes) {
  return std::all_of(ABytes.begin(), ABytes.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

void AppendQuotedAscii(std::string& AOut, std::string_view ABytes) {
  AOut += '"';
  AppendEscaped(AOut, ABytes);
  AOut += '"';
}

}  // namespace

// Malformed input as the UTF-8 conversion repairs it, which is how the library repairs it too:
// one U+FFFD for each broken sequence's valid start, the byte that broke it read anew. A space
// after the end turns a sequence cut off there into a broken one.
void AppendJsonString(std::string& AOut, std::string_view AUtf8) {
  if (IsAscii(AUtf8)) {
    AppendQuotedAscii(AOut, AUtf8);
    return;
  }
  std::u16string Text = Utf8ToUtf16(std::string(AUtf8) + ' ');
  Text.pop_back();
  AppendJsonText(AOut, Text);
}

// One pass into room for the longest UTF-8 form, cut back afterwards: texts, lyrics above all,
// are most of a report, and measuring them first took as long as writing.
void AppendJsonText(std::string& AOut, std::u16string_view AText) {
  const size_t Start = AOut.size();
  AOut.resize(Start + 2 + 3 * AText.size());
  char* P = AOut.data() + Start;
  *P++ = '"';
  for (size_t I = 0; I < AText.size(); ++I) {
    uint32_t Code = AText[I];
    if (Code < 0x80) {
      if (CEscapes[Code] == 0) {
        *P++ = static_cast<char>(Code);
        continue;
      }
      if (CEscapes[Code] == 'u') {
        // Six bytes where three were kept: room for them, the rest at three each, the quote.
        const size_t Used = static_cast<size_t>(P - AOut.data());
        AOut.resize(std::max(AOut.size(), Used + 6 + 3 * (AText.size() - I - 1) + 1));
        P = AOut.data() + Used;
      }
      P = PutEscape(P, static_cast<unsigned char>(Code));
      continue;
    }
    if (Code < 0x800) {
      *P++ = static_cast<char>(0xC0 | (Code >> 6));
      *P++ = static_cast<char>(0x80 | (Code & 0x3F));
      continue;
    }
    // As the UTF-8 conversion has it: a pair is one code point, a lone surrogate U+FFFD.
    if (IsHighSurrogate(Code) && I + 1 < AText.size() && IsLowSurrogate(AText[I + 1])) {
      Code = 0x10000 + ((Code - 0xD800) << 10) + (AText[I + 1] - 0xDC00);
      ++I;
      *P++ = static_cast<char>(0xF0 | (Code >> 18));
      *P++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    } else {
      if (IsHighSurrogate(Code) || IsLowSurrogate(Code)) Code = 0xFFFD;
      *P++ = static_cast<char>(0xE0 | (Code >> 12));
    }
    *P++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    *P++ = static_cast<char>(0x80 | (Code & 0x3F));
  }
  *P++ = '"';
  AOut.resize(static_cast<size_t>(P - AOut.data()));
}

void AppendJsonAnsi(std::string& AOut, std::string_view ABytes) {
  if (IsAscii(ABytes))
    AppendQuotedAscii(AOut, ABytes);
  else
    AppendJsonText(AOut, AnsiToUnicode(ABytes));
}

void AppendJsonNumber(std::string& AOut, int64_t AValue) {
  char Digits[24];
  const auto Result = std::to_chars(Digits, Digits + sizeof Digits, AValue);
  AOut.append(Digits, Result.ptr);
}

void TPvCliJsonWriter::Key(std::string_view AKey) {
  // In one piece: keys go out a dozen times per frame.
  char Text[32];
  if (AKey.size() + 4 > sizeof Text) {
    if (FNeedComma) FOut += ',';
    FOut += '"';
    FOut += AKey;
    FOut += "\":";
  } else {
    char* P = Text;
    if (FNeedComma) *P++ = ',';
    *P++ = '"';
    P = std::copy(AKey.begin(), AKey.end(), P);
    *P++ = '"';
    *P++ = ':';
    FOut.append(Text, static_cast<size_t>(P - Text));
  }
  FNeedComma = false;
}

void TPvCliJsonWriter::Fraction(double AValue) {
  Value();
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "%.3f", AValue);
  FOut += Buffer;
}
