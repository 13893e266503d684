#pragma once
// Pure text transforms of target names. No window code, no files.
#include <string>

// Lower case, then an upper-case letter at the start and after each of " (,.<[{".
std::u16string CapitalizeWords(const std::u16string& AText);
// Full Unicode case mapping, the same whatever the environment's locale says.
std::u16string PvUpperCase(const std::u16string& AText);
std::u16string PvLowerCase(const std::u16string& AText);
// One code point; one without a mapping comes back unchanged.
char32_t PvUpperChar(char32_t AChar);
char32_t PvLowerChar(char32_t AChar);
std::u16string TranslitToLatin(const std::u16string& AText);
std::u16string TranslitToCyrillic(const std::u16string& AText);
// Replaces every occurrence of AFrom, left to right, never rescanning inserted text.
// An empty AFrom leaves the text unchanged. A result longer than AMaxLength is cut to it.
std::u16string ReplaceAll(const std::u16string& AText, const std::u16string& AFrom,
                          const std::u16string& ATo, size_t AMaxLength = std::u16string::npos);
