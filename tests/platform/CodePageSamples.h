#pragma once
// The tag texts of tests/data/codepage/tags.txt, each file's fields encoded in every page that
// can hold them: the cases that code page detection is measured on.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace pvcodepage {

struct TSample {
  std::string Language;
  std::vector<std::u16string> Fields;  // the non-empty ones
};

struct TEncodedSample {
  const TSample* Sample;
  TPvAnsiCodePage Page;
  std::string Bytes;  // the fields joined by NUL, as a file's frames lie apart
  std::u16string Text;

  // The fields that are not plain ASCII one by one (bytes, text), for measuring a lone title.
  std::vector<std::pair<std::string, std::u16string>> Fields;
};

inline std::vector<TSample> LoadSamples(const std::string& APath) {
  std::vector<TSample> Result;
  std::ifstream In(APath);
  std::string Line;
  while (std::getline(In, Line)) {
    if (Line.empty() || Line[0] == '#') continue;
    TSample S;
    size_t Start = 0;
    for (bool First = true;; First = false) {
      const size_t Bar = Line.find('|', Start);
      const std::string Part = Line.substr(Start, Bar == std::string::npos ? Bar : Bar - Start);
      if (First) S.Language = Part;
      else if (!Part.empty()) S.Fields.push_back(Utf8ToUtf16(Part));
      if (Bar == std::string::npos) break;
      Start = Bar + 1;
    }
    Result.push_back(std::move(S));
  }
  return Result;
}

inline bool IsAscii(std::u16string_view AText) {
  for (char16_t C : AText)
    if (C >= 0x80) return false;
  return true;
}

inline std::string Encode(std::u16string_view AText, TPvAnsiCodePage APage) {
  return APage == TPvAnsiCodePage::cpUTF_8 ? Utf16ToUtf8(AText) : EncodeCodePage(AText, APage);
}

// Every sample in every page that holds all of its text; plain ASCII samples are left out.
inline std::vector<TEncodedSample> EncodeSamples(const std::vector<TSample>& ASamples) {
  std::vector<TEncodedSample> Result;
  for (const TSample& S : ASamples) {
    std::u16string Joined;
    for (const std::u16string& F : S.Fields) Joined += (Joined.empty() ? u"" : std::u16string(1, u'\0')) + F;
    if (IsAscii(Joined)) continue;
    for (TPvAnsiCodePage Page : CPvCodePages) {
      if (Page != TPvAnsiCodePage::cpUTF_8 && !CodePageCanHoldText(Joined, Page)) continue;
      TEncodedSample E{&S, Page, Encode(Joined, Page), Joined, {}};
      for (const std::u16string& F : S.Fields)
        if (!IsAscii(F)) E.Fields.emplace_back(Encode(F, Page), F);
      Result.push_back(std::move(E));
    }
  }
  return Result;
}

}  // namespace pvcodepage
