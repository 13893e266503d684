/*
 * Case mapping, word capitalisation, Cyrillic-Latin transliteration both ways and bounded
 * replacement over UTF-16 text. Case mapping walks the text code point by code point through
 * MapCodePointAt, which joins surrogate pairs and never applies a mapping that would change the
 * text's length. Each code point goes through the C.UTF-8 locale, or through the range table when
 * that locale cannot be made. The way back from Latin runs ReplaceAll once per table row, longest
 * Latin text first.
 */
#include "naming/pattern/PvTextTransforms.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Used only if the system lacks its UTF-8 character table: ASCII, Latin-1, Greek, Cyrillic.
struct TPvCaseRange {
  char32_t First, Last;  // lower-case letters
  char32_t Delta;        // subtracted to reach upper case
};
constexpr TPvCaseRange CFallbackRanges[] = {
    {U'a', U'z', 0x20},   {0xE0, 0xF6, 0x20},   {0xF8, 0xFE, 0x20},   {0x3B1, 0x3C1, 0x20},
    {0x3C3, 0x3C9, 0x20}, {0x430, 0x44F, 0x20}, {0x450, 0x45F, 0x50},
};

// Upper case takes Delta off a letter in a row's range, so 0x430 gives 0x410 and 0x450 gives
// 0x400. Lower case checks that range shifted down by Delta and adds Delta back. The first
// matching row wins.
char32_t FallbackCase(char32_t AChar, bool AUpper) {
  for (const TPvCaseRange& R : CFallbackRanges) {
    if (AUpper && AChar >= R.First && AChar <= R.Last) return AChar - R.Delta;
    if (!AUpper && AChar >= R.First - R.Delta && AChar <= R.Last - R.Delta) return AChar + R.Delta;
  }
  return AChar;
}

// The case tables of C.UTF-8 are the full Unicode ones and do not follow LANG or LC_*.
locale_t Utf8Ctype() {
  // Made on the first call and kept for the process. newlocale gives a null locale when C.UTF-8
  // cannot be made, and the callers then use FallbackCase.
  static const locale_t L = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  return L;
}

bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

using TPvCharMap = char32_t (*)(char32_t);

// Maps the code point at AIndex in place and answers how many units it takes. A mapping
// that would change the UTF-16 length is not applied, so a lone surrogate stays as it is.
size_t MapCodePointAt(std::u16string& AText, size_t AIndex, TPvCharMap AMap) {
  const char16_t C = AText[AIndex];
  if (IsHighSurrogate(C) && AIndex + 1 < AText.size() && IsLowSurrogate(AText[AIndex + 1])) {
    // Joins the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A mapping of it to
    // a BMP code point is dropped, and the two units stay.
    const char32_t Cp = 0x10000 + ((char32_t(C) - 0xD800) << 10) + (AText[AIndex + 1] - 0xDC00);
    const char32_t M = AMap(Cp);
    if (M > 0xFFFF && M <= 0x10FFFF) {
      AText[AIndex] = char16_t(0xD800 + ((M - 0x10000) >> 10));
      AText[AIndex + 1] = char16_t(0xDC00 + ((M - 0x10000) & 0x3FF));
    }
    return 2;
  }
  if (IsHighSurrogate(C) || IsLowSurrogate(C)) return 1;
  const char32_t M = AMap(C);
  if (M <= 0xFFFF && !IsHighSurrogate(char16_t(M)) && !IsLowSurrogate(char16_t(M)))
    AText[AIndex] = char16_t(M);
  return 1;
}

std::u16string MapCodePoints(const std::u16string& AText, TPvCharMap AMap) {
  std::u16string Result = AText;
  for (size_t I = 0; I < Result.size();) I += MapCodePointAt(Result, I, AMap);
  return Result;
}

bool IsWordStart(char16_t C) {
  return std::u16string_view(u" (,.<[{").find(C) != std::u16string_view::npos;
}

constexpr std::u16string_view CLetters =
    u"абвгдеёжзийклмнопрстуфхцчшщьыъэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ";
// The soft and hard signs share the apostrophe and come back crosswise.
constexpr std::u16string_view CBackTo =
    u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
constexpr std::array<std::u16string_view, 66> CLatin = {
    u"a",  u"b",  u"v",  u"g",  u"d",    u"e", u"yo", u"zh", u"z", u"i",  u"y",
    u"k",  u"l",  u"m",  u"n",  u"o",    u"p", u"r",  u"s",  u"t", u"u",  u"f",
    u"kh", u"ts", u"ch", u"sh", u"shch", u"'", u"y",  u"'",  u"e", u"yu", u"ya",
    u"A",  u"B",  u"V",  u"G",  u"D",    u"E", u"Yo", u"Zh", u"Z", u"I",  u"Y",
    u"K",  u"L",  u"M",  u"N",  u"O",    u"P", u"R",  u"S",  u"T", u"U",  u"F",
    u"Kh", u"Ts", u"Ch", u"Sh", u"Shch", u"'", u"Y",  u"'",  u"E", u"Yu", u"Ya",
};
static_assert(CLetters.size() == CLatin.size() && CBackTo.size() == CLatin.size());

// Longer Latin texts first so that "shch" is not eaten by "sh"; ties keep row order.
const std::array<size_t, 66>& BackwardOrder() {
  static const std::array<size_t, 66> Order = [] {
    std::array<size_t, 66> O{};
    for (size_t I = 0; I < O.size(); ++I) O[I] = I;
    std::stable_sort(O.begin(), O.end(),
                     [](size_t A, size_t B) { return CLatin[A].size() > CLatin[B].size(); });
    return O;
  }();
  return Order;
}

}  // namespace

char32_t PvUpperChar(char32_t AChar) {
  if (const locale_t L = Utf8Ctype()) return char32_t(towupper_l(wint_t(AChar), L));
  return FallbackCase(AChar, true);
}

char32_t PvLowerChar(char32_t AChar) {
  if (const locale_t L = Utf8Ctype()) return char32_t(towlower_l(wint_t(AChar), L));
  return FallbackCase(AChar, false);
}

std::u16string PvUpperCase(const std::u16string& AText) {
  return MapCodePoints(AText, PvUpperChar);
}

std::u16string PvLowerCase(const std::u16string& AText) {
  return MapCodePoints(AText, PvLowerChar);
}

std::u16string CapitalizeWords(const std::u16string& AText) {
  std::u16string Result = PvLowerCase(AText);
  for (size_t I = 0; I < Result.size();) {
    if (I == 0 || IsWordStart(Result[I - 1]))
      I += MapCodePointAt(Result, I, PvUpperChar);
    else
      ++I;
  }
  return Result;
}

std::u16string TranslitToLatin(const std::u16string& AText) {
  std::u16string Result;
  Result.reserve(AText.size() * 2);
  for (const char16_t C : AText) {
    // Each UTF-16 unit is looked up on its own. A unit outside CLetters, Latin text included, is
    // copied as it is, so "Щи" gives "Shchi".
    const size_t Row = CLetters.find(C);
    if (Row == std::u16string_view::npos)
      Result += C;
    else
      Result += CLatin[Row];
  }
  return Result;
}

std::u16string TranslitToCyrillic(const std::u16string& AText) {
  std::u16string Result = AText;
  // Each row's Latin text is replaced across the whole text in turn, and the inserted Cyrillic
  // letters never match a later Latin text. A Latin text that several rows share comes back as the
  // earliest of them in row order.
  for (const size_t Row : BackwardOrder())
    Result = ReplaceAll(Result, std::u16string(CLatin[Row]), std::u16string(1, CBackTo[Row]));
  return Result;
}

std::u16string ReplaceAll(const std::u16string& AText, const std::u16string& AFrom,
                          const std::u16string& ATo, size_t AMaxLength) {
  if (AFrom.empty()) return AText.substr(0, AMaxLength);
  std::u16string Result;
  Result.reserve(std::min(AText.size(), AMaxLength));
  size_t Start = 0;
  // Scanning stops once Result passes AMaxLength, and the tail is appended only up to the room
  // left. For example, "aXbXc" with "X" replaced by "--" and AMaxLength 4 builds "a--b--", appends
  // nothing more and is cut to "a--b".
  for (size_t Pos = AText.find(AFrom); Pos != std::u16string::npos && Result.size() <= AMaxLength;
       Pos = AText.find(AFrom, Start)) {
    Result.append(AText, Start, Pos - Start).append(ATo);
    Start = Pos + AFrom.size();
  }
  Result.append(AText, Start, AMaxLength - std::min(Result.size(), AMaxLength));
  if (Result.size() > AMaxLength) Result.resize(AMaxLength);
  return Result;
}
