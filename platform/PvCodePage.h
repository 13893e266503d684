#pragma once
// The 8-bit code page that stands in for the system's ANSI code page: ISO-8859-1 text in tags
// is converted through it. Windows-1251 unless PARVOLIN_CODEPAGE or SetAnsiCodePage picks
// ISO-8859-1 for Western collections.
#include <string>
#include <string_view>

enum class TPvAnsiCodePage { cpWindows1251, cpISO_8859_1 };

// Named by the environment variable PARVOLIN_CODEPAGE ("1251", "windows-1251", "cp1251",
// "28591", "iso-8859-1", "latin1"; case-insensitive) until SetAnsiCodePage is called.
TPvAnsiCodePage AnsiCodePage();
void SetAnsiCodePage(TPvAnsiCodePage ACodePage);
// Forgets SetAnsiCodePage: the environment decides again on the next use.
void ResetAnsiCodePage();

char16_t AnsiCharToUnicode(unsigned char AChar);
std::u16string AnsiToUnicode(std::string_view AText);
// One byte per UTF-16 code unit; what the page lacks becomes '?'.
std::string UnicodeToAnsi(std::u16string_view AText);

bool AnsiCanHold(char16_t AChar);
bool AnsiCanHoldText(std::u16string_view AText);

// Upper-cases the page's letters (ASCII and the page's own alphabet).
std::string AnsiUpperCase(std::string_view AText);
