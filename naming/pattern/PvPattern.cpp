#include "naming/pattern/PvPattern.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "naming/pattern/PvTextTransforms.h"

namespace {

// Far beyond any name a file system takes (255 bytes). A pattern that repeats a huge tag value
// many times would otherwise grow the name until memory runs out; a name cut here still fails
// as too long when it is used.
constexpr size_t CMaxNameLength = 4096;

void Append(std::u16string& AOut, std::u16string_view AText) {
  if (AOut.size() < CMaxNameLength) AOut += AText.substr(0, CMaxNameLength - AOut.size());
}

using TField = std::u16string TPvPatternValues::*;

struct TVariable {
  std::u16string_view Name;  // as written between the percent signs
  TField Field;
  bool Tag;  // from the file's tag: counts for sections and for "no tag values"
};

constexpr TVariable CVariables[] = {
    {u"artist", &TPvPatternValues::Artist, true},
    {u"title", &TPvPatternValues::Title, true},
    {u"album", &TPvPatternValues::Album, true},
    {u"year", &TPvPatternValues::Year, true},
    {u"index", &TPvPatternValues::Index, false},
    {u"track", &TPvPatternValues::Track, true},
    {u"disc", &TPvPatternValues::Disc, true},
    {u"albumartist", &TPvPatternValues::AlbumArtist, true},
    {u"genre", &TPvPatternValues::Genre, true},
    {u"filename", &TPvPatternValues::FileName, false},
};
static_assert(std::size(CVariables) == sizeof(TPvPatternValues) / sizeof(std::u16string),
              "every value has its variable");

const TVariable* FindVariable(std::u16string_view AName) {
  for (const TVariable& V : CVariables)
    if (V.Name == AName) return &V;
  return nullptr;
}

// A missing year is "0" in the values but no value here.
bool HasValue(const TVariable& AVariable, const TPvPatternValues& AValues) {
  const std::u16string& Value = AValues.*AVariable.Field;
  return !Value.empty() && !(AVariable.Field == &TPvPatternValues::Year && Value == u"0");
}

// "%a|b%" at APos: its variables, or none when the text there is no variable (then the "%" is
// literal). AEnd is set past the closing "%".
std::vector<const TVariable*> VariablesAt(std::u16string_view APattern, size_t APos, size_t& AEnd) {
  const size_t Close = APattern.find(u'%', APos + 1);
  if (Close == std::u16string_view::npos) return {};
  std::vector<const TVariable*> Result;
  const std::u16string_view Names = APattern.substr(APos + 1, Close - APos - 1);
  for (size_t Start = 0;;) {
    const size_t Bar = std::min(Names.find(u'|', Start), Names.size());
    const TVariable* Variable = FindVariable(Names.substr(Start, Bar - Start));
    if (Variable == nullptr) return {};
    Result.push_back(Variable);
    if (Bar == Names.size()) break;
    Start = Bar + 1;
  }
  AEnd = Close + 1;
  return Result;
}

// Sections are expanded by recursion: a deeper "{" is literal text.
constexpr size_t CMaxSectionDepth = 32;

// For each "{" the "}" that closes it (nested pairs allowed), npos for a brace without one.
std::vector<size_t> SectionEnds(std::u16string_view APattern) {
  std::vector<size_t> Ends(APattern.size(), std::u16string_view::npos);
  std::vector<size_t> Open;
  for (size_t I = 0; I < APattern.size(); ++I) {
    if (APattern[I] == u'{' && Open.size() < CMaxSectionDepth) {
      Open.push_back(I);
    } else if (APattern[I] == u'}' && !Open.empty()) {
      Ends[Open.back()] = I;
      Open.pop_back();
    }
  }
  return Ends;
}

// Calls AOnText for each literal character and AOnVariables for each variable of APattern,
// and AOnSection for each section ([begin, end) inside its braces).
template <class TText, class TVariables, class TSection>
void Walk(std::u16string_view APattern, const std::vector<size_t>& AEnds, size_t ABegin, size_t AEnd,
          TText AOnText, TVariables AOnVariables, TSection AOnSection) {
  for (size_t I = ABegin; I < AEnd;) {
    if (APattern[I] == u'{' && AEnds[I] != std::u16string_view::npos) {
      AOnSection(I + 1, AEnds[I]);
      I = AEnds[I] + 1;
      continue;
    }
    size_t Next = I;
    if (APattern[I] == u'%') {
      const std::vector<const TVariable*> Variables = VariablesAt(APattern.substr(0, AEnd), I, Next);
      if (!Variables.empty()) {
        AOnVariables(Variables);
        I = Next;
        continue;
      }
    }
    AOnText(APattern[I]);
    ++I;
  }
}

class TExpansion {
public:
  TExpansion(std::u16string_view APattern, const TPvPatternValues& AValues)
      : FPattern(APattern), FValues(AValues), FEnds(SectionEnds(APattern)) {}

  // The text of [ABegin, AEnd) appended to AOut; false when a tag variable directly in it (not
  // in a section of its own) has no value.
  bool Expand(size_t ABegin, size_t AEnd, std::u16string& AOut) const {
    bool Complete = true;
    Walk(
        FPattern, FEnds, ABegin, AEnd, [&](char16_t C) { Append(AOut, {&C, 1}); },
        [&](const std::vector<const TVariable*>& AVariables) {
          const auto Given = std::find_if(AVariables.begin(), AVariables.end(),
                                          [&](const TVariable* V) { return HasValue(*V, FValues); });
          // None has a value: the first one's own text, as "%year%" alone gives "0".
          Append(AOut, FValues.*(Given != AVariables.end() ? *Given : AVariables.front())->Field);
          if (Given == AVariables.end() && std::any_of(AVariables.begin(), AVariables.end(),
                                                      [](const TVariable* V) { return V->Tag; }))
            Complete = false;
        },
        [&](size_t ASectionBegin, size_t ASectionEnd) {
          std::u16string Section;
          if (Expand(ASectionBegin, ASectionEnd, Section)) Append(AOut, Section);
        });
    return Complete;
  }

private:
  std::u16string_view FPattern;
  const TPvPatternValues& FValues;
  std::vector<size_t> FEnds;
};

}  // namespace

std::u16string ExpandPatternText(const std::u16string& APattern, const TPvPatternValues& AValues) {
  std::u16string Name;
  TExpansion(APattern, AValues).Expand(0, APattern.size(), Name);
  return Name;
}

std::u16string ApplyNameOptions(std::u16string AName, const TPvPatternOptions& AOptions) {
  if (AOptions.ReplaceSpaces) AName = ReplaceAll(AName, u" ", AOptions.SpaceReplacement, CMaxNameLength);
  switch (AOptions.CaseMode) {
    case TPvCaseMode::cmWords:
      AName = CapitalizeWords(AName);
      break;
    case TPvCaseMode::cmUpper:
      AName = PvUpperCase(AName);
      break;
    case TPvCaseMode::cmLower:
      AName = PvLowerCase(AName);
      break;
    default:
      break;
  }
  switch (AOptions.TranslitMode) {
    case TPvTranslitMode::tmTranslit:
      AName = TranslitToLatin(AName);
      break;
    case TPvTranslitMode::tmDeTranslit:
      AName = TranslitToCyrillic(AName);
      break;
    default:
      break;
  }
  return AName;
}

std::u16string ExpandPattern(const std::u16string& APattern, const TPvPatternValues& AValues,
                             const TPvPatternOptions& AOptions) {
  return ApplyNameOptions(ExpandPatternText(APattern, AValues), AOptions);
}

bool PatternTagValuesAllEmpty(const std::u16string& APattern, const TPvPatternValues& AValues) {
  const std::vector<size_t> Ends = SectionEnds(APattern);
  bool Used = false;
  bool Given = false;
  // Sections included: a dropped section's variables are still the pattern's.
  const auto Visit = [&](auto& ASelf, size_t ABegin, size_t AEnd) -> void {
    Walk(
        APattern, Ends, ABegin, AEnd, [](char16_t) {},
        [&](const std::vector<const TVariable*>& AVariables) {
          for (const TVariable* V : AVariables) {
            if (!V->Tag) continue;
            Used = true;
            Given = Given || HasValue(*V, AValues);
          }
        },
        [&](size_t ASectionBegin, size_t ASectionEnd) { ASelf(ASelf, ASectionBegin, ASectionEnd); });
  };
  Visit(Visit, 0, APattern.size());
  return Used && !Given;
}

std::u16string PatternSetNumber(const std::u16string& APart) {
  std::u16string Number = APart.substr(0, APart.find(u'/'));
  const size_t First = Number.find_first_not_of(u' ');
  if (First == std::u16string::npos) return {};
  Number = Number.substr(First, Number.find_last_not_of(u' ') + 1 - First);
  return Number;
}

std::u16string PatternTrackNumber(const std::u16string& ATrack) {
  std::u16string Number = PatternSetNumber(ATrack);
  const bool Digits = !Number.empty() && std::all_of(Number.begin(), Number.end(),
                                                     [](char16_t C) { return C >= u'0' && C <= u'9'; });
  if (Digits && Number.size() < 2) Number.insert(0, 2 - Number.size(), u'0');
  return Number;
}

const TPvPatternValues& PreviewSampleValues() {
  static const TPvPatternValues Values{u"Исполнитель", u"Заголовок", u"Альбом", u"Год", u"1",
                                       u"07", u"1", u"Исполнитель альбома", u"Жанр", u"Имя файла"};
  return Values;
}

std::u16string PreviewFileName(const std::u16string& APattern, const TPvPatternOptions& AOptions) {
  return ExpandPattern(APattern, PreviewSampleValues(), AOptions) + u".mp3";
}

// A caption without its marker is taken whole rather than cut at a guessed position.
std::u16string PatternVariableFromCaption(const std::u16string& ACaption) {
  size_t End = ACaption.find(u'-');
  if (End == std::u16string::npos) return ACaption;
  if (End > 0 && ACaption[End - 1] == u' ') --End;
  return ACaption.substr(0, End);
}

std::u16string PatternTemplateFromCaption(const std::u16string& ACaption) {
  const size_t Colon = ACaption.find(u':');
  if (Colon == std::u16string::npos) return ACaption;
  return ACaption.substr(std::min(Colon + 2, ACaption.size()));
}
