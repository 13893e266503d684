/*
 * Checks the language table at compile time and answers whether a text is one of its codes. The
 * constexpr helpers scan the table linearly and feed the static_asserts, so a table edit that
 * breaks one of their rules stops the build instead of failing at run time. Only IsLanguageCode
 * runs at run time, and it asks the shared term finder.
 */
#include "id3/PvId3Languages.h"

#include "id3/PvId3TermFinder.h"

namespace {
// Each code must be exactly three lowercase ASCII letters and strictly greater than the one before
// it, so a repeated code fails too.
constexpr bool CodesAscending() {
  for (std::size_t I = 0; I < std::size(LanguageTable); ++I) {
    const std::string_view Code = LanguageTable[I].Code;
    if (Code.size() != 3) return false;
    for (char C : Code)
      if (C < 'a' || C > 'z') return false;
    if (I > 0 && !(LanguageTable[I - 1].Code < Code)) return false;
  }
  return true;
}

// Linear scan that returns -1 when the code is absent.
constexpr int IndexOf(std::string_view ACode) {
  for (std::size_t I = 0; I < std::size(LanguageTable); ++I)
    if (LanguageTable[I].Code == ACode) return static_cast<int>(I);
  return -1;
}

// Both codes must be in the table. An absent one is indexed at -1, which a constant expression
// cannot evaluate, so the assertion that uses it does not compile.
constexpr bool SameName(std::string_view A, std::string_view B) {
  return LanguageTable[IndexOf(A)].Name == LanguageTable[IndexOf(B)].Name;
}

// Names that occur more than once; each must be one of the bibliographic/terminologic pairs.
constexpr std::size_t RepeatedNames() {
  // Counts every pair of rows whose names match under the collation, so a name found three times
  // adds three.
  std::size_t Count = 0;
  for (std::size_t I = 0; I < std::size(LanguageTable); ++I)
    for (std::size_t J = 0; J < I; ++J)
      if (PvID3Collation::SameText(LanguageTable[I].Name, LanguageTable[J].Name)) ++Count;
  return Count;
}

constexpr std::string_view CodePairs[][2] = {
    {"alb", "sqi"}, {"arm", "hye"}, {"baq", "eus"}, {"bod", "tib"}, {"bur", "mya"},
    {"ces", "cze"}, {"chi", "zho"}, {"cym", "wel"}, {"deu", "ger"}, {"dut", "nld"},
    {"ell", "gre"}, {"fas", "per"}, {"fra", "fre"}, {"geo", "kat"}, {"hrv", "scr"},
    {"ice", "isl"}, {"mac", "mkd"}, {"mao", "mri"}, {"may", "msa"}, {"ron", "rum"},
    {"scc", "srp"}, {"slk", "slo"}};

constexpr bool PairsShareNames() {
  for (const auto& Pair : CodePairs)
    if (IndexOf(Pair[0]) >= IndexOf(Pair[1]) || !SameName(Pair[0], Pair[1])) return false;
  return true;
}
}  // namespace

static_assert(std::size(LanguageTable) == PvID3LanguageCount);
static_assert(CodesAscending());
static_assert(IndexOf("eng") == 119 && IndexOf("rus") == 356 && IndexOf("qtz") == 345 &&
              IndexOf("und") == 446 && IndexOf("deu") == 103 && IndexOf("ger") == 146);
static_assert(LanguageTable[345].Name == u"Reserved for local user; qaa" &&
              LanguageTable[446].Name == u"Undetermined" &&
              LanguageTable[IndexOf("mis")].Name == u"Miscellaneous languages" &&
              LanguageTable[IndexOf("mul")].Name == u"Multiple languages");
// Each listed pair is in ascending order and shares one exact name. The count of matching rows
// must also equal the number of pairs, so no name repeats outside these pairs.
static_assert(PairsShareNames() && RepeatedNames() == std::size(CodePairs));

bool IsLanguageCode(std::string_view ACode) {
  // The length test comes first, so the lookup only ever sees three-character texts.
  return ACode.size() == 3 && TermFinderInstance().ISO_639_2CodeToIndex(ACode) >= 0;
}
