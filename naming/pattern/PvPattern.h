#pragma once
// The target-name pipeline shared by the preview, the rename run and the command line.
#include <string>

// How the letters of a name are changed.
enum class TPvCaseMode { cmKeep, cmWords, cmUpper, cmLower };
// Which way a name is transliterated, if at all.
enum class TPvTranslitMode { tmDefault, tmTranslit, tmDeTranslit };

struct TPvPatternOptions {
  bool ReplaceSpaces = false;
  std::u16string SpaceReplacement = u"_";
  TPvCaseMode CaseMode = TPvCaseMode::cmKeep;
  TPvTranslitMode TranslitMode = TPvTranslitMode::tmDefault;
};

// The values of the pattern's variables. Year is "0" for a tag without one; Track comes as
// PatternTrackNumber gives it, Disc as PatternSetNumber gives it.
struct TPvPatternValues {
  std::u16string Artist;
  std::u16string Title;
  std::u16string Album;
  std::u16string Year;
  std::u16string Index;
  // Initialised, so that values written before these variables existed may leave them out.
  std::u16string Track{};
  std::u16string Disc{};
  std::u16string AlbumArtist{};
  std::u16string Genre{};
  std::u16string FileName{};  // the file's current name without its extension
};

// The pattern with its variables, alternatives ("%albumartist|artist%") and optional sections
// ("{%album% - }") filled in from AValues; the values are taken as they are, never read as
// pattern text. Everything else of the pattern stays as written.
std::u16string ExpandPatternText(const std::u16string& APattern, const TPvPatternValues& AValues);
// Spaces, then case, then transliteration, as AOptions ask.
std::u16string ApplyNameOptions(std::u16string AName, const TPvPatternOptions& AOptions);
// Name without extension: ExpandPatternText, then ApplyNameOptions.
std::u16string ExpandPattern(const std::u16string& APattern, const TPvPatternValues& AValues,
                             const TPvPatternOptions& AOptions);

// True when APattern holds tag variables (%index% and %filename% are none) and every one of
// them is empty in AValues; a year of "0" is no year. A file whose name would carry none of its
// tag's values.
bool PatternTagValuesAllEmpty(const std::u16string& APattern, const TPvPatternValues& AValues);

// "7/12" gives "07": the number before "/", at least two digits; text that is no number stays.
std::u16string PatternTrackNumber(const std::u16string& ATrack);
// "1/2" gives "1": the part of a set without the total.
std::u16string PatternSetNumber(const std::u16string& APart);

// The values the preview shows in place of a real file's tag.
const TPvPatternValues& PreviewSampleValues();
// The preview's text: the sample expansion with ".mp3" appended.
std::u16string PreviewFileName(const std::u16string& APattern, const TPvPatternOptions& AOptions);

// "%artist% - Исполнитель" gives "%artist%": the caption before the space ahead of its first "-".
std::u16string PatternVariableFromCaption(const std::u16string& ACaption);
// "Название: %title%" gives "%title%": the caption after its first ":" and the character after it.
std::u16string PatternTemplateFromCaption(const std::u16string& ACaption);
