#include "platform/PvCodePageDetect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PvUtf8.h"

namespace {

#include "platform/PvLetterPairs.inc"

static_assert(std::size(CPairLetters) == CPairSymbols);  // the terminator stands for symbol 0

// Costs are in half-bits, as in the letter-pair table.
// A letter costs about 8 after another; the other characters a wrong page brings in must cost
// well above that, or a reading that turns letters into symbols would look cheap.
constexpr int CUpperAfterLower = 8;    // "кИНО": Windows-1251 read as KOI8-R and back
constexpr int CCommonPunctuation = 14; // « » – — … № and the like
constexpr int CRarePunctuation = 22;   // © ® ° •
constexpr int COtherSymbol = 30;       // ± ¤ Ђ ƒ: characters titles seldom hold
constexpr int CSymbolAfterSymbol = 10; // "— ©д": symbols seldom come in a row
constexpr int CJunk = 50;              // box drawing, C1 controls, U+FFFD
constexpr int CSymbolAtLetter = 10;    // "H№sker": per letter that a symbol touches, quotes aside
constexpr int CScriptSwitch = 12;      // "Je l'aime а mourir": Cyrillic among Latin words of one text

// What a page is worth before the text is looked at: Windows-1251 is by far the most common.
struct TPrior {
  TPvAnsiCodePage Page;
  int Cost;
};
constexpr TPrior Priors[] = {
    {TPvAnsiCodePage::cpWindows1251, 0}, {TPvAnsiCodePage::cpISO_8859_1, 2},
    {TPvAnsiCodePage::cpKOI8_R, 4},      {TPvAnsiCodePage::cpCP866, 6},
    {TPvAnsiCodePage::cpUTF_8, 0},
};
static_assert(std::size(Priors) == std::size(CPvCodePages));

constexpr char16_t CommonPunctuation[] = u"\u00A0«»„“”‘’–—…№´¿¡";
constexpr char16_t RarePunctuation[] = u"‚°©®™·•€";
// What may touch a letter: quotes, apostrophes, marks after a word or before a Spanish one.
constexpr char16_t TouchingLetters[] = u"«»„“”‘’‚´ʼ…™®¿¡";

// Letter -> symbol of the pair table (0: not a letter there); upper case noted apart.
struct TLetter {
  uint8_t Symbol = 0;
  bool Upper = false;
};

char16_t Lower(char16_t C, bool& AUpper) {
  char16_t L = C;
  if (C >= u'A' && C <= u'Z') L = C + 0x20;
  else if (C >= 0x00C0 && C <= 0x00DE && C != 0x00D7) L = C + 0x20;
  else if (C >= 0x0410 && C <= 0x042F) L = C + 0x20;
  else if (C >= 0x0400 && C <= 0x040F) L = C + 0x50;
  else if (C == 0x0490 || C == 0x0152) L = C + 1;
  else if (C == 0x0178) L = 0x00FF;
  AUpper = L != C;
  return L;
}

const std::array<TLetter, 0x500>& Letters() {
  static const auto Table = [] {
    std::array<TLetter, 0x500> T{};
    for (size_t I = 0; CPairLetters[I] != 0; ++I) {
      const char16_t L = CPairLetters[I];
      T[L].Symbol = static_cast<uint8_t>(I + 1);
      for (char16_t C = 0; C < T.size(); ++C) {
        bool Upper;
        if (C != L && Lower(C, Upper) == L) T[C] = {static_cast<uint8_t>(I + 1), true};
      }
    }
    return T;
  }();
  return Table;
}

bool Contains(std::u16string_view AList, char16_t C) { return AList.find(C) != std::u16string_view::npos; }

int SymbolCost(char16_t C) {
  if (C < 0x80) return 0;
  if (Contains(CommonPunctuation, C)) return CCommonPunctuation;
  if (Contains(RarePunctuation, C)) return CRarePunctuation;
  if (C < 0xA0 || (C >= 0x2500 && C <= 0x25FF) || C == 0xFFFD || C == 0x2320 || C == 0x2321)
    return CJunk;
  return COtherSymbol;
}

bool IsCyrillic(uint8_t ASymbol) { return ASymbol <= CCyrillicCount; }

// How unlikely AText is as tag text, in half-bits. A NUL separates the texts of a file.
int TextCost(std::u16string_view AText) {
  const auto& L = Letters();
  int Cost = 0;
  TLetter Prev;
  uint8_t LastLetter = 0;  // of this text, over word boundaries
  bool LooseSymbol = false;  // the one before is a symbol that should not touch a letter
  bool AfterSymbol = false;  // a symbol came before, at most spaces since
  for (char16_t C : AText) {
    const TLetter Cur = C < L.size() ? L[C] : TLetter{};
    if (Cur.Symbol == 0) {
      const int Symbol = SymbolCost(C);
      Cost += Symbol + (Symbol != 0 && AfterSymbol ? CSymbolAfterSymbol : 0);
      if (Symbol != 0) AfterSymbol = true;
      else if (C != u' ') AfterSymbol = false;
      if (C == 0) LastLetter = 0;
    } else {
      AfterSymbol = false;
      if (LastLetter != 0 && IsCyrillic(LastLetter) != IsCyrillic(Cur.Symbol)) Cost += CScriptSwitch;
      if (LooseSymbol) Cost += CSymbolAtLetter;
      LastLetter = Cur.Symbol;
    }
    LooseSymbol = Cur.Symbol == 0 && C >= 0x80 && !Contains(TouchingLetters, C);
    if (LooseSymbol && Prev.Symbol != 0) Cost += CSymbolAtLetter;
    if (Cur.Symbol != 0 || Prev.Symbol != 0) Cost += CPairCost[Prev.Symbol][Cur.Symbol];
    if (Prev.Symbol != 0 && Cur.Symbol != 0 && !Prev.Upper && Cur.Upper) Cost += CUpperAfterLower;
    Prev = Cur;
  }
  if (Prev.Symbol != 0) Cost += CPairCost[Prev.Symbol][0];
  return Cost;
}

bool IsValidUtf8(std::string_view AText) {
  try {
    return Utf8ToUtf16(AText).find(u'\uFFFD') == std::u16string::npos;
  } catch (const EPvConvertError&) {
    return false;
  }
}

}  // namespace

std::optional<TPvCodePageGuess> DetectCodePage(std::string_view AText) {
  if (IsPlainAscii(AText)) return std::nullopt;
  struct TReading {
    TPvAnsiCodePage Page;
    std::u16string Text;
    int Cost;
  };
  std::vector<TReading> Readings;
  for (const TPrior& P : Priors) {
    if (P.Page == TPvAnsiCodePage::cpUTF_8 && !IsValidUtf8(AText)) continue;
    std::u16string Text = DecodeCodePage(AText, P.Page);
    const int Cost = P.Cost + TextCost(Text);
    Readings.push_back({P.Page, std::move(Text), Cost});
  }
  const auto Best = std::min_element(Readings.begin(), Readings.end(),
                                     [](const TReading& A, const TReading& B) { return A.Cost < B.Cost; });
  double Same = 0, All = 0;
  for (const TReading& R : Readings) {
    const double Weight = std::exp2((Best->Cost - R.Cost) / 2.0);
    All += Weight;
    if (R.Text == Best->Text) Same += Weight;
  }
  return TPvCodePageGuess{Best->Page, Same / All};
}
