#pragma once
// The target-name pipeline shared by the preview, the rename run and the command line.
#include <string>

// The values are the image indices the window's case button shows.
enum class TPvCaseMode : int { cmLower = 20, cmUpper = 21, cmWords = 22, cmKeep = 23 };
enum class TPvTranslitMode { tmDefault, tmTranslit, tmDeTranslit };

struct TPvPatternOptions {
  bool ReplaceSpaces = false;
  std::u16string SpaceReplacement = u"_";
  TPvCaseMode CaseMode = TPvCaseMode::cmKeep;
  TPvTranslitMode TranslitMode = TPvTranslitMode::tmDefault;
};

struct TPvPatternValues {
  std::u16string Artist;
  std::u16string Title;
  std::u16string Album;
  std::u16string Year;
  std::u16string Index;
};

// Name without extension: variables in their fixed order, then spaces, case, transliteration.
std::u16string ExpandPattern(const std::u16string& APattern, const TPvPatternValues& AValues,
                             const TPvPatternOptions& AOptions);

// True when APattern holds tag variables (%index% is none) and every one of them is empty in
// AValues; a year of "0" is no year. A file whose name would carry none of its tag's values.
bool PatternTagValuesAllEmpty(const std::u16string& APattern, const TPvPatternValues& AValues);

// The values the preview shows in place of a real file's tag.
const TPvPatternValues& PreviewSampleValues();
// The preview's text: the sample expansion with ".mp3" appended.
std::u16string PreviewFileName(const std::u16string& APattern, const TPvPatternOptions& AOptions);

// "%artist% - Исполнитель" gives "%artist%": the caption before the space ahead of its first "-".
std::u16string PatternVariableFromCaption(const std::u16string& ACaption);
// "Название: %title%" gives "%title%": the caption after its first ":" and the character after it.
std::u16string PatternTemplateFromCaption(const std::u16string& ACaption);
