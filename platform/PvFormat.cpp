/*
 * Expands the %-specifiers of a format string into UTF-8 text in a single pass. Plain characters
 * are copied as they are. For each specifier it reads the index, alignment, width and precision,
 * then renders the current argument according to the type letter. Each letter accepts only certain
 * alternatives of TPvFormatArg's variant, and anything else goes to FormatError. The UTF-16
 * overload converts to UTF-8, formats, and converts back.
 */
#include "platform/PvFormat.h"

#include <cstdio>
#include <vector>

#include "platform/PvUtf8.h"

namespace {

[[noreturn]] void FormatError(std::string_view AFormat) {
  throw EPvException("Format '" + std::string(AFormat) + "' invalid or incompatible with argument");
}

// Builds the digits least significant first by inserting at the front; the do-while makes zero
// give "0" rather than an empty string. Example: 255 in base 16 gives "ff", or "FF" with AUpper.
std::string Digits(uint64_t AValue, unsigned ABase, bool AUpper) {
  const char* Set = AUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string Result;
  do {
    Result.insert(Result.begin(), Set[AValue % ABase]);
    AValue /= ABase;
  } while (AValue != 0);
  return Result;
}

// Reads a decimal number at APos; -1 when none is there.
int ReadNumber(std::string_view AFormat, size_t& APos) {
  if (APos >= AFormat.size() || AFormat[APos] < '0' || AFormat[APos] > '9') return -1;
  int Value = 0;
  while (APos < AFormat.size() && AFormat[APos] >= '0' && AFormat[APos] <= '9') {
    Value = Value * 10 + (AFormat[APos] - '0');
    if (Value > 100000) return -1;
    ++APos;
  }
  return Value;
}

}  // namespace

TPvFormatArg::TPvFormatArg(std::u16string_view AValue) : FValue(Utf16ToUtf8(AValue)) {}

std::string PvFormat(std::string_view AFormat, std::initializer_list<TPvFormatArg> AArgs) {
  // Copied into a vector so that an index can jump to any argument.
  const std::vector<TPvFormatArg> Args(AArgs);
  std::string Result;
  size_t NextArg = 0;
  size_t I = 0;
  while (I < AFormat.size()) {
    const char C = AFormat[I++];
    if (C != '%') {
      Result.push_back(C);
      continue;
    }
    if (I < AFormat.size() && AFormat[I] == '%') {
      Result.push_back('%');
      ++I;
      continue;
    }
    // [index:]
    size_t Save = I;
    // An index counts only when a colon follows it; otherwise the position is rolled back so the
    // same digits are read again as the width. Example: "%3:s" takes argument 3, while "%3s" pads
    // to width 3.
    const int Index = ReadNumber(AFormat, I);
    if (Index >= 0 && I < AFormat.size() && AFormat[I] == ':') {
      // Unindexed specifiers after this one continue from Index + 1, because NextArg is
      // incremented when the argument is taken.
      NextArg = static_cast<size_t>(Index);
      ++I;
    } else {
      I = Save;
    }
    const bool LeftAlign = I < AFormat.size() && AFormat[I] == '-';
    if (LeftAlign) ++I;
    // -1 when absent, so the padding test further down never pads.
    const int Width = ReadNumber(AFormat, I);
    int Precision = -1;
    if (I < AFormat.size() && AFormat[I] == '.') {
      ++I;
      Precision = ReadNumber(AFormat, I);
      if (Precision < 0) FormatError(AFormat);
    }
    // Running out of format text and running out of arguments both count as a bad specifier.
    if (I >= AFormat.size() || NextArg >= Args.size()) FormatError(AFormat);
    const char Type = AFormat[I++];
    const TPvFormatArg::TValue& V = Args[NextArg++].Value();

    std::string Text;
    switch (Type) {
      case 'd': case 'D': case 'u': case 'U': case 'x': case 'X': {
        uint64_t Magnitude;
        bool Negative = false;
        if (const auto* S = std::get_if<int64_t>(&V)) {
          const bool Unsigned = Type == 'u' || Type == 'U' || Type == 'x' || Type == 'X';
          // Only d and D print a minus sign. For them the magnitude is 0 minus the bit pattern,
          // which also gives 2^63 for the most negative int64_t without overflow.
          Negative = *S < 0 && !Unsigned;
          // u and x show a negative value as its 32-bit pattern, like the classic routines.
          Magnitude = Negative ? 0 - static_cast<uint64_t>(*S)
                      : *S < 0 ? static_cast<uint32_t>(*S)
                               : static_cast<uint64_t>(*S);
        } else if (const auto* U = std::get_if<uint64_t>(&V)) {
          Magnitude = *U;
        } else {
          FormatError(AFormat);
        }
        const bool Hex = Type == 'x' || Type == 'X';
        Text = Digits(Magnitude, Hex ? 16 : 10, Type == 'X');
        // Zeros are added before the sign: -5 with "%.3d" becomes "005" and then "-005".
        if (Precision > static_cast<int>(Text.size()))
          Text.insert(0, static_cast<size_t>(Precision) - Text.size(), '0');
        if (Negative) Text.insert(Text.begin(), '-');
        break;
      }
      case 'f': case 'F': {
        double D;
        if (const auto* F = std::get_if<double>(&V)) D = *F;
        else if (const auto* S = std::get_if<int64_t>(&V)) D = static_cast<double>(*S);
        else if (const auto* U = std::get_if<uint64_t>(&V)) D = static_cast<double>(*U);
        else FormatError(AFormat);
        char Buffer[512];
        // With no precision two decimals are shown, so 1.5 gives "1.50"; integer arguments are
        // converted to double.
        std::snprintf(Buffer, sizeof Buffer, "%.*f", Precision < 0 ? 2 : Precision, D);
        Text = Buffer;
        break;
      }
      case 's': case 'S': {
        const auto* S = std::get_if<std::string>(&V);
        if (S == nullptr) FormatError(AFormat);
        // Precision is a maximum length in bytes: "%.3s" on "abcdef" gives "abc".
        Text = Precision >= 0 && static_cast<size_t>(Precision) < S->size() ? S->substr(0, static_cast<size_t>(Precision)) : *S;
        break;
      }
      default:
        FormatError(AFormat);
    }
    // Width pads with spaces on the left, or on the right after '-', and never cuts wider text:
    // "%-4d" on 7 gives "7   ".
    if (Width > static_cast<int>(Text.size())) {
      const std::string Pad(static_cast<size_t>(Width) - Text.size(), ' ');
      Text = LeftAlign ? Text + Pad : Pad + Text;
    }
    Result += Text;
  }
  return Result;
}

std::u16string PvFormat(std::u16string_view AFormat, std::initializer_list<TPvFormatArg> AArgs) {
  return Utf8ToUtf16(PvFormat(Utf16ToUtf8(AFormat), AArgs));
}
