#pragma once
// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; a sequence cut off by the end of the
// input is a conversion error of its own.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/PvException.h"

class EPvConvertError : public EPvException {
public:
  using EPvException::EPvException;
};

inline constexpr const char* SPvUnexpectedEndOfSequence = "Unexpected end of sequence";

// Raises EPvConvertError "Unexpected end of sequence" when the last sequence is incomplete.
std::u16string Utf8ToUtf16(std::string_view AText);
// As Utf8ToUtf16, but an incomplete last sequence becomes U+FFFD too: for names on disk, which
// may hold any bytes.
std::u16string Utf8ToUtf16Lenient(std::string_view AText);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view AText);
// The byte length of Utf16ToUtf8(AText), without building it.
size_t Utf8Length(std::u16string_view AText);
