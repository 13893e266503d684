// Code page detection on the tag texts of tests/data/codepage/tags.txt: libuchardet, libenca
// (Russian) and the program's own detector, per page, per file (all fields together) and per
// lone field. A guess counts as right when the bytes read with it give the original text.
// Built and run by codepage_libraries.sh.
#include <enca.h>
#include <uchardet/uchardet.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/PvCodePageDetect.h"
#include "tests/platform/CodePageSamples.h"

using namespace pvcodepage;
using TDetector = std::function<std::optional<TPvAnsiCodePage>(const std::string&)>;

// Lower-cases the library's name and maps these two names by hand: ISO 8859-15 is counted as the
// ISO 8859-1 page. Every other name goes through CodePageFromName.
std::optional<TPvAnsiCodePage> FromLibraryName(std::string AName) {
  for (char& C : AName) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  if (AName == "iso-8859-15" || AName == "iso8859-1") return TPvAnsiCodePage::cpISO_8859_1;
  if (AName == "cp866") return TPvAnsiCodePage::cpCP866;
  return CodePageFromName(AName);
}

std::optional<TPvAnsiCodePage> Uchardet(const std::string& ABytes) {
  // A new detector is made for each call and freed afterwards, so earlier samples never affect a
  // guess.
  uchardet_t U = uchardet_new();
  uchardet_handle_data(U, ABytes.data(), ABytes.size());
  uchardet_data_end(U);
  const auto Result = FromLibraryName(uchardet_get_charset(U));
  uchardet_delete(U);
  return Result;
}

std::optional<TPvAnsiCodePage> Enca(const std::string& ABytes, bool ARelaxed) {
  // Both analysers are allocated on the first call and then reused. The relaxed one lowers
  // significance and threshold, drops strict termination and filtering, and allows multibyte
  // charsets.
  static EncaAnalyser A = enca_analyser_alloc("ru");
  static EncaAnalyser Relaxed = [] {
    EncaAnalyser R = enca_analyser_alloc("ru");
    enca_set_significant(R, 1);
    enca_set_threshold(R, 1.0);
    enca_set_termination_strictness(R, 0);
    enca_set_filtering(R, 0);
    enca_set_multibyte(R, 1);
    return R;
  }();
  const EncaEncoding E = enca_analyse_const(ARelaxed ? Relaxed : A,
                                            reinterpret_cast<const unsigned char*>(ABytes.data()), ABytes.size());
  // An unknown charset gives no guess, which Right counts as wrong.
  if (!enca_charset_is_known(E.charset)) return std::nullopt;
  const char* Name = enca_charset_name(E.charset, ENCA_NAME_STYLE_ICONV);
  return Name != nullptr ? FromLibraryName(Name) : std::nullopt;
}

std::optional<TPvAnsiCodePage> Own(const std::string& ABytes) {
  const auto G = DetectCodePage(ABytes);
  return G ? std::optional(G->Page) : std::nullopt;
}

bool Right(const TDetector& ADetect, const std::string& ABytes, const std::u16string& AText) {
  const auto Page = ADetect(ABytes);
  // A guess is right only if decoding the bytes with it reproduces the text exactly; having no
  // guess is wrong.
  return Page && DecodeCodePage(ABytes, *Page) == AText;
}

int main(int argc, char** argv) {
  const std::string Data = argc > 1 ? argv[1] : "tests/data/codepage/tags.txt";
  const auto Samples = LoadSamples(Data);
  const auto Encoded = EncodeSamples(Samples);
  const std::pair<const char*, TDetector> Detectors[] = {
      {"libuchardet", Uchardet},
      {"libenca ru", [](const std::string& B) { return Enca(B, false); }},
      {"libenca ru, relaxed", [](const std::string& B) { return Enca(B, true); }},
      {"own", Own},
  };
  std::printf("%zu lines, %zu encoded files\n", Samples.size(), Encoded.size());
  std::printf("%-20s %-7s %18s %18s\n", "detector", "page", "files", "lone fields");
  for (const auto& [Name, Detect] : Detectors) {
    // Per page: [0] files, [1] files guessed right, [2] lone fields, [3] fields guessed right.
    std::map<TPvAnsiCodePage, std::array<int, 4>> Counts;
    for (const TEncodedSample& E : Encoded) {
      auto& C = Counts[E.Page];
      ++C[0];
      C[1] += Right(Detect, E.Bytes, E.Text);
      for (const auto& [Bytes, Text] : E.Fields) {
        ++C[2];
        C[3] += Right(Detect, Bytes, Text);
      }
    }
    for (TPvAnsiCodePage P : CPvCodePages) {
      const auto& C = Counts[P];
      std::printf("%-20s %-7s %4d/%4d %6.1f %% %4d/%4d %6.1f %%\n", Name,
                  std::string(CodePageName(P)).c_str(), C[1], C[0], 100.0 * C[1] / C[0], C[3], C[2],
                  100.0 * C[3] / C[2]);
    }
  }
}
