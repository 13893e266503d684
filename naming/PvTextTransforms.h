#pragma once
// Pure text transforms of target names. No window code, no files.
#include <string>

std::u16string CapitalizeWords(const std::u16string& AText);
// Case mapping of the user's locale, independent of how the program was started.
std::u16string PvUpperCase(const std::u16string& AText);
std::u16string PvLowerCase(const std::u16string& AText);
std::u16string TranslitToLatin(const std::u16string& AText);
std::u16string TranslitToCyrillic(const std::u16string& AText);
// Replaces every occurrence of AFrom, left to right, never rescanning inserted text.
std::u16string ReplaceAll(const std::u16string& AText, const std::u16string& AFrom,
                          const std::u16string& ATo);
