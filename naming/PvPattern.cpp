#include "naming/PvPattern.h"

#include <algorithm>

#include "naming/PvTextTransforms.h"

namespace {

// Far beyond any name a file system takes (255 bytes). Tag values that each pull in the next
// variable many times would otherwise multiply the name's length step by step until memory
// runs out; a name cut here still fails as too long when it is used.
constexpr size_t CMaxNameLength = 4096;

}  // namespace

std::u16string ExpandPattern(const std::u16string& APattern, const TPvPatternValues& AValues,
                             const TPvPatternOptions& AOptions) {
  // Each step works on the previous result, so a value holding a later variable is expanded too.
  std::u16string Name = ReplaceAll(APattern, u"%artist%", AValues.Artist, CMaxNameLength);
  Name = ReplaceAll(Name, u"%title%", AValues.Title, CMaxNameLength);
  Name = ReplaceAll(Name, u"%album%", AValues.Album, CMaxNameLength);
  Name = ReplaceAll(Name, u"%year%", AValues.Year, CMaxNameLength);
  Name = ReplaceAll(Name, u"%index%", AValues.Index, CMaxNameLength);
  if (AOptions.ReplaceSpaces) Name = ReplaceAll(Name, u" ", AOptions.SpaceReplacement, CMaxNameLength);
  switch (AOptions.CaseMode) {
    case TPvCaseMode::cmWords:
      Name = CapitalizeWords(Name);
      break;
    case TPvCaseMode::cmUpper:
      Name = PvUpperCase(Name);
      break;
    case TPvCaseMode::cmLower:
      Name = PvLowerCase(Name);
      break;
    default:
      break;
  }
  switch (AOptions.TranslitMode) {
    case TPvTranslitMode::tmTranslit:
      Name = TranslitToLatin(Name);
      break;
    case TPvTranslitMode::tmDeTranslit:
      Name = TranslitToCyrillic(Name);
      break;
    default:
      break;
  }
  return Name;
}

bool PatternTagValuesAllEmpty(const std::u16string& APattern, const TPvPatternValues& AValues) {
  const struct {
    const char16_t* Variable;
    bool Empty;
  } Tags[] = {{u"%artist%", AValues.Artist.empty()},
              {u"%title%", AValues.Title.empty()},
              {u"%album%", AValues.Album.empty()},
              {u"%year%", AValues.Year.empty() || AValues.Year == u"0"}};
  bool Used = false;
  for (const auto& Tag : Tags) {
    if (APattern.find(Tag.Variable) == std::u16string::npos) continue;
    if (!Tag.Empty) return false;
    Used = true;
  }
  return Used;
}

const TPvPatternValues& PreviewSampleValues() {
  static const TPvPatternValues Values{u"Исполнитель", u"Заголовок", u"Альбом", u"Год", u"1"};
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
