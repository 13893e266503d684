/*
 * Converts text between single-byte code pages and UTF-16, and keeps track of which page the
 * program treats as its ANSI page. Each entry of Pages sits at the index of its enum value.
 * Decoding looks each byte up in that page's high-half table. Encoding uses a 64K reverse table
 * per page, built once on first use; the UTF-8 entry decodes leniently and encodes only ASCII. The
 * current page is a per-thread TPvCodePageScope if one is open, else a process-wide atomic setting
 * read lazily from PARVOLIN_CODEPAGE, else cp1251. A scope can also collect the raw bytes passed
 * to AnsiToUnicode.
 */
#include "platform/PvCodePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/PvUtf8.h"

namespace {

using THighHalf = std::array<char16_t, 128>;

// Bytes 0x80..0xFF of each single-byte page. Bytes a page leaves unassigned keep their C1
// control, so that every byte reads back as itself.
constexpr THighHalf Windows1251High = {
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

constexpr THighHalf Koi8RHigh = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

constexpr THighHalf Cp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Both the latin1 entry and its windows-1252 and cp1252 aliases decode through this one table.
constexpr THighHalf Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

struct TPageInfo {
  TPvAnsiCodePage Page;
  const char* Name;
  const THighHalf* High;  // null for UTF-8
};
// Info and Reverse index this array by enum value, so the rows must stay in enum order; the two
// static_asserts below stop the build if they do not.
constexpr TPageInfo Pages[] = {
    {TPvAnsiCodePage::cpWindows1251, "cp1251", &Windows1251High},
    {TPvAnsiCodePage::cpISO_8859_1, "latin1", &Windows1252High},
    {TPvAnsiCodePage::cpKOI8_R, "koi8-r", &Koi8RHigh},
    {TPvAnsiCodePage::cpCP866, "cp866", &Cp866High},
    {TPvAnsiCodePage::cpUTF_8, "utf-8", nullptr},
};
static_assert(std::size(Pages) == std::size(CPvCodePages));
static_assert([] {
  for (size_t I = 0; I < std::size(Pages); ++I)
    if (static_cast<size_t>(Pages[I].Page) != I) return false;
  return true;
}());

struct TAlias {
  const char* Name;
  TPvAnsiCodePage Page;
};
// Names accepted besides each page's canonical Name. CodePageFromName tries them only after the
// canonical names, and compares them ignoring ASCII case.
constexpr TAlias Aliases[] = {
    {"windows-1251", TPvAnsiCodePage::cpWindows1251}, {"1251", TPvAnsiCodePage::cpWindows1251},
    {"koi8r", TPvAnsiCodePage::cpKOI8_R},             {"20866", TPvAnsiCodePage::cpKOI8_R},
    {"ibm866", TPvAnsiCodePage::cpCP866},             {"866", TPvAnsiCodePage::cpCP866},
    {"iso-8859-1", TPvAnsiCodePage::cpISO_8859_1},    {"iso8859-1", TPvAnsiCodePage::cpISO_8859_1},
    {"28591", TPvAnsiCodePage::cpISO_8859_1},         {"windows-1252", TPvAnsiCodePage::cpISO_8859_1},
    {"cp1252", TPvAnsiCodePage::cpISO_8859_1},        {"1252", TPvAnsiCodePage::cpISO_8859_1},
    {"utf8", TPvAnsiCodePage::cpUTF_8},
};

// There is no bounds check; this relies on the enum values being 0..4, which the static_asserts
// above guarantee.
const TPageInfo& Info(TPvAnsiCodePage APage) { return Pages[static_cast<size_t>(APage)]; }

constexpr char Substitute = '?';

// Unicode -> byte for the whole BMP; 0 marks "not on the page" (U+0000 itself is byte 0).
using TReverseTable = std::array<uint8_t, 0x10000>;

std::unique_ptr<TReverseTable> BuildReverse(const THighHalf* AHigh) {
  auto T = std::make_unique<TReverseTable>();
  for (unsigned B = 1; B < (AHigh != nullptr ? 0x100u : 0x80u); ++B)
    (*T)[B < 0x80 ? static_cast<char16_t>(B) : (*AHigh)[B - 0x80]] = static_cast<uint8_t>(B);
  return T;
}

// All five tables (64 KiB each) are built together on the first call. The initialisation of a
// function-local static runs once even when several threads arrive at the same time.
const TReverseTable& Reverse(TPvAnsiCodePage APage) {
  static const auto Tables = [] {
    std::array<std::unique_ptr<TReverseTable>, std::size(Pages)> Result;
    for (size_t I = 0; I < Result.size(); ++I) Result[I] = BuildReverse(Pages[I].High);
    return Result;
  }();
  return *Tables[static_cast<size_t>(APage)];
}

// Only ASCII letters fold, so page names match ignoring ASCII case only.
char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool EqualsIgnoreCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}

// Read by every thread that reads tags, set by the window while they may run: one atomic
// word, CUnread until the environment was asked, CAuto for no page, else the page.
constexpr int CUnread = -2, CAuto = -1;
std::atomic<int> GSetting{CUnread};

// Enum values are 0 or more, so they never collide with CAuto (-1) or CUnread (-2).
int SettingValue(std::optional<TPvAnsiCodePage> APage) { return APage ? static_cast<int>(*APage) : CAuto; }

// The per-thread override set by TPvCodePageScope; AnsiCodePage checks it before the shared
// setting.
thread_local std::optional<TPvAnsiCodePage> ScopePage;
thread_local std::string* ScopeCollect = nullptr;

// Upper-cases by fixed offsets: three ranges move down by 0x20, one by 0x50, and 0x0491 becomes
// 0x0490. 0x00F7 and everything else are returned unchanged. Example: 'b' (0x62) becomes 0x42.
char16_t UpperChar(char16_t C) {
  if (C >= u'a' && C <= u'z') return static_cast<char16_t>(C - 0x20);
  if (C >= 0x00E0 && C <= 0x00FE && C != 0x00F7) return static_cast<char16_t>(C - 0x20);
  if (C >= 0x0430 && C <= 0x044F) return static_cast<char16_t>(C - 0x20);
  if (C >= 0x0450 && C <= 0x045F) return static_cast<char16_t>(C - 0x50);
  if (C == 0x0491) return 0x0490;
  return C;
}

std::u16string LenientUtf8(std::string_view AText) {
  try {
    return Utf8ToUtf16(AText);
  } catch (const EPvConvertError&) {
    // Only the last sequence is cut off: its lead byte and what follows become one U+FFFD.
    // (The bytes before it may end in a lead byte of their own, so that one is read alone.)
    size_t Lead = AText.size();
    while (Lead > 0 && (static_cast<unsigned char>(AText[Lead - 1]) & 0xC0) == 0x80) --Lead;
    // If the text holds only continuation bytes, Lead stays 0 and the recursion converts the empty
    // prefix.
    if (Lead > 0) --Lead;
    return LenientUtf8(AText.substr(0, Lead)) + u'\uFFFD';
  }
}

}  // namespace

std::string_view CodePageName(TPvAnsiCodePage APage) { return Info(APage).Name; }

// Answers nullopt for a name that is neither a canonical name nor an alias.
std::optional<TPvAnsiCodePage> CodePageFromName(std::string_view AName) {
  for (const TPageInfo& P : Pages)
    if (EqualsIgnoreCase(AName, P.Name)) return P.Page;
  for (const TAlias& A : Aliases)
    if (EqualsIgnoreCase(AName, A.Name)) return A.Page;
  return std::nullopt;
}

// Reads the environment only while the setting is still CUnread. An unknown or missing variable
// becomes CAuto, so the environment is consulted only once.
std::optional<TPvAnsiCodePage> CodePageSetting() {
  int Value = GSetting.load(std::memory_order_acquire);
  if (Value == CUnread) {
    const char* Name = std::getenv("PARVOLIN_CODEPAGE");
    // Two first readers find the same page; a setting made meanwhile wins.
    const int FromEnvironment = SettingValue(Name != nullptr ? CodePageFromName(Name) : std::nullopt);
    // If the exchange fails, compare_exchange_strong writes the value another thread stored into
    // Value, and that value is the one returned.
    if (GSetting.compare_exchange_strong(Value, FromEnvironment, std::memory_order_acq_rel)) Value = FromEnvironment;
  }
  if (Value == CAuto) return std::nullopt;
  return static_cast<TPvAnsiCodePage>(Value);
}

void SetCodePageSetting(std::optional<TPvAnsiCodePage> APage) {
  GSetting.store(SettingValue(APage), std::memory_order_release);
}

// The scope page wins, then the explicit or environment setting, then cp1251 as the default.
TPvAnsiCodePage AnsiCodePage() {
  if (ScopePage) return *ScopePage;
  return CodePageSetting().value_or(TPvAnsiCodePage::cpWindows1251);
}

void SetAnsiCodePage(TPvAnsiCodePage ACodePage) { SetCodePageSetting(ACodePage); }

// Makes the next CodePageSetting read PARVOLIN_CODEPAGE again.
void ResetAnsiCodePage() { GSetting.store(CUnread, std::memory_order_release); }

// Saves the outer scope so the destructor can restore it; scopes nest only on the thread that
// opened them.
TPvCodePageScope::TPvCodePageScope(TPvAnsiCodePage APage, std::string* ACollect)
    : FOuter(ScopePage), FOuterCollect(ScopeCollect) {
  ScopePage = APage;
  ScopeCollect = ACollect;
}

TPvCodePageScope::~TPvCodePageScope() {
  ScopePage = FOuter;
  ScopeCollect = FOuterCollect;
}

bool IsPlainAscii(std::string_view AText) {
  for (char C : AText)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

// Byte pages give exactly one UTF-16 unit per byte; the UTF-8 entry can give fewer units than
// bytes.
std::u16string DecodeCodePage(std::string_view AText, TPvAnsiCodePage APage) {
  const THighHalf* High = Info(APage).High;
  if (High == nullptr) return LenientUtf8(AText);
  std::u16string Result(AText.size(), u'\0');
  for (size_t I = 0; I < AText.size(); ++I) {
    const auto B = static_cast<unsigned char>(AText[I]);
    Result[I] = B < 0x80 ? B : (*High)[B - 0x80];
  }
  return Result;
}

std::string EncodeCodePage(std::u16string_view AText, TPvAnsiCodePage APage) {
  const TReverseTable& T = Reverse(APage);
  std::string Result(AText.size(), '\0');
  for (size_t I = 0; I < AText.size(); ++I) {
    const char16_t C = AText[I];
    const uint8_t B = T[C];
    Result[I] = B != 0 || C == 0 ? static_cast<char>(B) : Substitute;
  }
  return Result;
}

// Applies the same test that makes EncodeCodePage substitute, so true here means encoding loses
// nothing; empty text answers true.
bool CodePageCanHoldText(std::u16string_view AText, TPvAnsiCodePage APage) {
  const TReverseTable& T = Reverse(APage);
  for (char16_t C : AText)
    if (C != 0 && T[C] == 0) return false;
  return true;
}

// When a scope is collecting, each converted text is appended raw with a NUL after it, so separate
// calls stay apart in the collected buffer.
std::u16string AnsiToUnicode(std::string_view AText) {
  if (ScopeCollect != nullptr) (ScopeCollect->append(AText)) += '\0';
  return DecodeCodePage(AText, AnsiCodePage());
}

std::string UnicodeToAnsi(std::u16string_view AText) { return EncodeCodePage(AText, AnsiCodePage()); }

bool AnsiCanHold(char16_t AChar) { return AChar == 0 || Reverse(AnsiCodePage())[AChar] != 0; }

bool AnsiCanHoldText(std::u16string_view AText) { return CodePageCanHoldText(AText, AnsiCodePage()); }

// Decodes, upper-cases, and encodes again under the current page. An upper-case form is kept only
// when the page has a byte for it; otherwise the character stays as it was, so the byte length of
// a single-byte page never changes. Example: "ab" becomes "AB".
std::string AnsiUpperCase(std::string_view AText) {
  std::u16string Wide = AnsiToUnicode(AText);
  for (char16_t& C : Wide) {
    const char16_t U = UpperChar(C);
    if (AnsiCanHold(U)) C = U;
  }
  return UnicodeToAnsi(Wide);
}
