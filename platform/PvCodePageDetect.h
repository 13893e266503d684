#pragma once
// Which code page the 8-bit text of one file was written in. Titles are short, so the caller
// passes all of a file's 8-bit text together (its ISO-8859-1 frames and its ID3v1 fields, any
// separator); each page's reading is scored with letter-pair statistics of Russian, Ukrainian,
// Belarusian, English, French, German and Spanish, and the likeliest reading wins.
#include <optional>
#include <string_view>

#include "platform/PvCodePage.h"

struct TPvCodePageGuess {
  TPvAnsiCodePage Page;
  // The chance that the text reads right with Page, 0..1 (pages that read it alike count
  // together).
  double Confidence;
};

// Nothing for plain ASCII text, which reads the same in every page.
std::optional<TPvCodePageGuess> DetectCodePage(std::string_view AText);
