#include "platform/PvCodePage.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Bytes 0x80..0xFF of Windows-1251; 0x98 is unassigned and kept as its C1 control.
constexpr std::array<char16_t, 128> Windows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr char Substitute = '?';

// Unicode -> byte for the whole BMP; 0 marks "not on the page" (U+0000 itself is byte 0).
using TReverseTable = std::array<uint8_t, 0x10000>;

TReverseTable BuildReverse(TPvAnsiCodePage APage) {
  TReverseTable T{};
  for (unsigned B = 1; B < 0x100; ++B) {
    const char16_t C = B < 0x80 || APage == TPvAnsiCodePage::cpISO_8859_1
                           ? static_cast<char16_t>(B)
                           : Windows1251High[B - 0x80];
    T[C] = static_cast<uint8_t>(B);
  }
  return T;
}

const TReverseTable& Reverse(TPvAnsiCodePage APage) {
  static const TReverseTable W1251 = BuildReverse(TPvAnsiCodePage::cpWindows1251);
  static const TReverseTable Latin1 = BuildReverse(TPvAnsiCodePage::cpISO_8859_1);
  return APage == TPvAnsiCodePage::cpWindows1251 ? W1251 : Latin1;
}

char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool EqualsIgnoreCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}

TPvAnsiCodePage FromEnvironment() {
  const char* Value = std::getenv("PARVOLIN_CODEPAGE");
  if (Value == nullptr) return TPvAnsiCodePage::cpWindows1251;
  for (std::string_view Name : {"28591", "iso-8859-1", "iso8859-1", "latin1"})
    if (EqualsIgnoreCase(Value, Name)) return TPvAnsiCodePage::cpISO_8859_1;
  return TPvAnsiCodePage::cpWindows1251;
}

std::optional<TPvAnsiCodePage>& Chosen() {
  static std::optional<TPvAnsiCodePage> Page;
  return Page;
}

char16_t UpperChar(char16_t C) {
  if (C >= u'a' && C <= u'z') return static_cast<char16_t>(C - 0x20);
  if (C >= 0x00E0 && C <= 0x00FE && C != 0x00F7) return static_cast<char16_t>(C - 0x20);
  if (C >= 0x0430 && C <= 0x044F) return static_cast<char16_t>(C - 0x20);
  if (C >= 0x0450 && C <= 0x045F) return static_cast<char16_t>(C - 0x50);
  if (C == 0x0491) return 0x0490;
  return C;
}

}  // namespace

TPvAnsiCodePage AnsiCodePage() {
  auto& Page = Chosen();
  if (!Page) Page = FromEnvironment();
  return *Page;
}

void SetAnsiCodePage(TPvAnsiCodePage ACodePage) { Chosen() = ACodePage; }

void ResetAnsiCodePage() { Chosen().reset(); }

char16_t AnsiCharToUnicode(unsigned char AChar) {
  if (AChar < 0x80 || AnsiCodePage() == TPvAnsiCodePage::cpISO_8859_1) return AChar;
  return Windows1251High[AChar - 0x80];
}

std::u16string AnsiToUnicode(std::string_view AText) {
  std::u16string Result(AText.size(), u'\0');
  if (AnsiCodePage() == TPvAnsiCodePage::cpISO_8859_1) {
    for (size_t I = 0; I < AText.size(); ++I) Result[I] = static_cast<unsigned char>(AText[I]);
  } else {
    for (size_t I = 0; I < AText.size(); ++I) {
      const auto B = static_cast<unsigned char>(AText[I]);
      Result[I] = B < 0x80 ? B : Windows1251High[B - 0x80];
    }
  }
  return Result;
}

std::string UnicodeToAnsi(std::u16string_view AText) {
  const TReverseTable& T = Reverse(AnsiCodePage());
  std::string Result(AText.size(), '\0');
  for (size_t I = 0; I < AText.size(); ++I) {
    const char16_t C = AText[I];
    const uint8_t B = T[C];
    Result[I] = B != 0 || C == 0 ? static_cast<char>(B) : Substitute;
  }
  return Result;
}

bool AnsiCanHold(char16_t AChar) { return AChar == 0 || Reverse(AnsiCodePage())[AChar] != 0; }

bool AnsiCanHoldText(std::u16string_view AText) {
  const TReverseTable& T = Reverse(AnsiCodePage());
  for (char16_t C : AText)
    if (C != 0 && T[C] == 0) return false;
  return true;
}

std::string AnsiUpperCase(std::string_view AText) {
  std::u16string Wide = AnsiToUnicode(AText);
  for (char16_t& C : Wide) {
    const char16_t U = UpperChar(C);
    if (AnsiCanHold(U)) C = U;
  }
  return UnicodeToAnsi(Wide);
}
