#include "cli/CliJsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>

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

void AppendEscape(std::string& AOut, unsigned char AChar) {
  const char Escape = CEscapes[AChar];
  if (Escape != 'u') {
    const char Pair[] = {'\\', Escape};
    AOut.append(Pair, 2);
  } else {
    static constexpr char Hex[] = "0123456789abcdef";
    const char Code[] = {'\\', 'u', '0', '0', Hex[AChar >> 4], Hex[AChar & 0xF]};
    AOut.append(Code, 6);
  }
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

// The runs between the characters that need an escape go through the UTF-8 conversion whole.
void AppendJsonText(std::string& AOut, std::u16string_view AText) {
  AOut += '"';
  size_t Run = 0;
  for (size_t I = 0; I < AText.size(); ++I) {
    if (AText[I] >= 0x80 || CEscapes[AText[I]] == 0) continue;
    AppendUtf16AsUtf8(AOut, AText.substr(Run, I - Run));
    AppendEscape(AOut, static_cast<unsigned char>(AText[I]));
    Run = I + 1;
  }
  AppendUtf16AsUtf8(AOut, AText.substr(Run));
  AOut += '"';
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
  const size_t Old = FOut.size();
  FOut.resize(Old + AKey.size() + (FNeedComma ? 4 : 3));
  char* P = FOut.data() + Old;
  if (FNeedComma) *P++ = ',';
  *P++ = '"';
  P = std::copy(AKey.begin(), AKey.end(), P);
  *P++ = '"';
  *P = ':';
  FNeedComma = false;
}
