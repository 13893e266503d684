#pragma once
// The 8-bit code pages of ISO-8859-1 text in tags. Tags from Russian machines hold Windows-1251,
// KOI8-R or CP866 there, Western ones Windows-1252, and some UTF-8; the setting names one page
// for every file or none (auto), and then each file's own page is detected (PvCodePageDetect.h)
// and put in force for that file's reading and writing by a TPvCodePageScope.
#include <optional>
#include <string>
#include <string_view>

// cpISO_8859_1 is Windows-1252, which holds every letter of ISO-8859-1. cpUTF_8 is UTF-8 bytes
// stored in an 8-bit frame; as a page for writing it holds ASCII only, so other text goes into
// Unicode frames.
enum class TPvAnsiCodePage { cpWindows1251, cpISO_8859_1, cpKOI8_R, cpCP866, cpUTF_8 };
inline constexpr TPvAnsiCodePage CPvCodePages[] = {
    TPvAnsiCodePage::cpWindows1251, TPvAnsiCodePage::cpKOI8_R, TPvAnsiCodePage::cpCP866,
    TPvAnsiCodePage::cpISO_8859_1, TPvAnsiCodePage::cpUTF_8};

// "cp1251", "koi8-r", "cp866", "latin1", "utf-8": the names of the command line, the settings
// and the JSON output.
std::string_view CodePageName(TPvAnsiCodePage APage);
// Those names and the common other spellings ("windows-1251", "1251", "iso-8859-1", "koi8r",
// "ibm866", "utf8", …), case-insensitive; nothing for "auto" or an unknown name.
std::optional<TPvAnsiCodePage> CodePageFromName(std::string_view AName);

// The setting: a page for every file, or nothing for auto. Taken from the environment variable
// PARVOLIN_CODEPAGE (auto when unset or unknown) until SetCodePageSetting is called.
std::optional<TPvAnsiCodePage> CodePageSetting();
void SetCodePageSetting(std::optional<TPvAnsiCodePage> APage);

// The page in force: the innermost TPvCodePageScope's, else the setting, else Windows-1251.
TPvAnsiCodePage AnsiCodePage();
// Fixes the setting to one page.
void SetAnsiCodePage(TPvAnsiCodePage ACodePage);
// Forgets SetCodePageSetting and SetAnsiCodePage: the environment decides again.
void ResetAnsiCodePage();

// Sets the setting while it lives, for a run that names its page; the old one comes back.
class TPvCodePageSettingScope {
public:
  explicit TPvCodePageSettingScope(std::optional<TPvAnsiCodePage> APage) : FOld(CodePageSetting()) {
    SetCodePageSetting(APage);
  }
  ~TPvCodePageSettingScope() { SetCodePageSetting(FOld); }
  TPvCodePageSettingScope(const TPvCodePageSettingScope&) = delete;
  TPvCodePageSettingScope& operator=(const TPvCodePageSettingScope&) = delete;

private:
  std::optional<TPvAnsiCodePage> FOld;
};

// Puts one file's page in force on this thread while it lives. With ACollect, every text
// that AnsiToUnicode reads meanwhile is also appended there, each followed by a NUL: the
// 8-bit text of a tag as stored, for detecting its page.
class TPvCodePageScope {
public:
  explicit TPvCodePageScope(TPvAnsiCodePage APage, std::string* ACollect = nullptr);
  ~TPvCodePageScope();
  TPvCodePageScope(const TPvCodePageScope&) = delete;
  TPvCodePageScope& operator=(const TPvCodePageScope&) = delete;

private:
  std::optional<TPvAnsiCodePage> FOuter;
  std::string* FOuterCollect;
};

bool IsPlainAscii(std::string_view AText);

// Conversions through a named page; a malformed or cut-off UTF-8 sequence becomes U+FFFD.
std::u16string DecodeCodePage(std::string_view AText, TPvAnsiCodePage APage);
// One byte per UTF-16 code unit; what the page lacks becomes '?'.
std::string EncodeCodePage(std::u16string_view AText, TPvAnsiCodePage APage);
bool CodePageCanHoldText(std::u16string_view AText, TPvAnsiCodePage APage);

// The same through the page in force.
std::u16string AnsiToUnicode(std::string_view AText);
std::string UnicodeToAnsi(std::u16string_view AText);
bool AnsiCanHold(char16_t AChar);
bool AnsiCanHoldText(std::u16string_view AText);

// Upper-cases the page's letters (ASCII and the page's own alphabet).
std::string AnsiUpperCase(std::string_view AText);
