/*
 * Tests the file-rename pattern: previews built from sample values, expansion of variables,
 * alternatives and sections, the check for all-empty tag values, the formatting of track and disc
 * numbers, the order in which option steps run, and reading variables and templates out of
 * captions. Most tests are tables run in one loop. The ExpectEachCase calls compare one text
 * function's output with each TTextCase. Values are always inserted as plain text and never read
 * again as pattern syntax.
 */
#include <gtest/gtest.h>

#include <string>

#include "naming/pattern/PvPattern.h"
#include "tests/naming/TextCase.h"

namespace {

// Options from four settings in one call; any other field keeps its TPvPatternOptions default.
TPvPatternOptions Options(bool AReplaceSpaces, std::u16string AReplacement, TPvCaseMode ACase,
                          TPvTranslitMode ATranslit) {
  TPvPatternOptions O;
  O.ReplaceSpaces = AReplaceSpaces;
  O.SpaceReplacement = std::move(AReplacement);
  O.CaseMode = ACase;
  O.TranslitMode = ATranslit;
  return O;
}

constexpr auto CKeep = TPvCaseMode::cmKeep;
constexpr auto CDefault = TPvTranslitMode::tmDefault;
constexpr auto CTranslit = TPvTranslitMode::tmTranslit;
constexpr auto CDeTranslit = TPvTranslitMode::tmDeTranslit;

struct TPreviewCase {
  std::u16string Pattern;
  TPvPatternOptions Options;
  std::u16string Expected;
};

TEST(PreviewFileName, ExpandsTheSampleValues) {
  // Every expected preview ends in ".mp3", even for an empty pattern. Upper-case "%ARTIST%" is no
  // variable and stays literal, and a "%" that opens no variable stays as it is. An empty
  // replacement joins the words. De-transliteration also applies to literal pattern text
  // ("Yesterday"). Out-of-range enum values act as no change: case mode 5 keeps the text, and
  // translit mode 9 leaves upper-casing alone. A section is kept because its genre has a sample
  // value.
  const TPreviewCase Cases[] = {
      {u"%artist% - %title%", TPvPatternOptions{}, u"Исполнитель - Заголовок.mp3"},
      {u"%artist% - %title%", Options(true, u"_", TPvCaseMode::cmWords, CDefault),
       u"Исполнитель_-_заголовок.mp3"},
      {u"%artist% - %title%", Options(true, u"", CKeep, CDefault), u"Исполнитель-Заголовок.mp3"},
      {u"%artist% - %title%", Options(false, u"_", CKeep, CTranslit),
       u"Ispolnitel' - Zagolovok.mp3"},
      {u"%artist% - %title%", Options(false, u"_", TPvCaseMode::cmUpper, CTranslit),
       u"ISPOLNITEL' - ZAGOLOVOK.mp3"},
      {u"%year%-%index%", TPvPatternOptions{}, u"Год-1.mp3"},
      {u"%ARTIST%", TPvPatternOptions{}, u"%ARTIST%.mp3"},
      {u"", TPvPatternOptions{}, u".mp3"},
      {u"", Options(false, u"_", CKeep, CDeTranslit), u".mp3"},
      {u"%album% (%year%)", Options(false, u"_", TPvCaseMode::cmWords, CDefault),
       u"Альбом (Год).mp3"},
      {u"%album% (%year%)", Options(false, u"_", TPvCaseMode::cmUpper, CDefault),
       u"АЛЬБОМ (ГОД).mp3"},
      {u"%artist% - %title%", Options(false, u"_", TPvCaseMode::cmLower, CDefault),
       u"исполнитель - заголовок.mp3"},
      {u"%artist% %title%", Options(true, u" - ", CKeep, CDefault), u"Исполнитель - Заголовок.mp3"},
      {u"%artist% - Yesterday", Options(false, u"_", CKeep, CDeTranslit),
       u"Исполнитель - Йестердай.mp3"},
      {u"100% %index%%", TPvPatternOptions{}, u"100% 1%.mp3"},
      {u"%%artist%%title%%", TPvPatternOptions{}, u"%ИсполнительЗаголовок%.mp3"},
      {u"%artist%", Options(false, u"_", static_cast<TPvCaseMode>(5), CDefault),
       u"Исполнитель.mp3"},
      {u"%artist%", Options(false, u"_", TPvCaseMode::cmUpper, static_cast<TPvTranslitMode>(9)),
       u"ИСПОЛНИТЕЛЬ.mp3"},
      {u"%track%. %artist% - %title%", TPvPatternOptions{}, u"07. Исполнитель - Заголовок.mp3"},
      {u"%artist%/%album%/%track%. %title%", TPvPatternOptions{}, u"Исполнитель/Альбом/07. Заголовок.mp3"},
      {u"%disc%-%track% %albumartist|artist% {(%genre%)} %filename%", TPvPatternOptions{},
       u"1-07 Исполнитель альбома (Жанр) Имя файла.mp3"},
  };
  for (const TPreviewCase& C : Cases)
    EXPECT_EQ(PreviewFileName(C.Pattern, C.Options), C.Expected)
        << "pattern " << ::testing::PrintToString(C.Pattern);
}

// Values that look like variables, alternatives or sections come out unchanged, so expansion never
// runs twice over inserted text.
TEST(ExpandPattern, TakesValuesAsTheyAreNeverAsPatternText) {
  TPvPatternValues V{u"A %title% %index%", u"T %artist%", u"Al", u"1999", u"7"};
  EXPECT_EQ(ExpandPattern(u"%artist%|%title%", V, {}), u"A %title% %index%|T %artist%");
  V = {u"%artist%", u"%title%%title%", u"", u"", u""};
  EXPECT_EQ(ExpandPattern(u"%artist% %title%", V, {}), u"%artist% %title%%title%");
  V = {u"{x}", u"%album|artist%", u"", u"", u""};
  EXPECT_EQ(ExpandPattern(u"{%artist%}%title%", V, {}), u"{x}%album|artist%");
  V = {u"", u"", u"", u"", u""};
  // With every value empty, a pattern made only of variables expands to nothing.
  EXPECT_EQ(ExpandPattern(u"%artist%%title%%album%%year%%index%", V, {}), u"");
}

// Every variable with a value and without one, alternatives, sections, braces without their
// partner, and the literal text patterns held before.
TEST(ExpandPattern, VariablesAlternativesAndSections) {
  // Ten values, in the order the cases read them: artist, title, album, year, index, track, disc,
  // album artist, genre and file name.
  const TPvPatternValues Full{u"Кино", u"Звезда", u"Группа крови", u"1988", u"3",
                              u"07", u"1", u"Виктор Цой", u"Rock", u"track03"};
  TPvPatternValues NoAlbum = Full;
  NoAlbum.Album.clear();
  NoAlbum.AlbumArtist.clear();
  // A year of "0" counts as having no value in sections and alternatives, yet "%year%" alone still
  // prints "0".
  NoAlbum.Year = u"0";
  // Index and file name keep values, since they do not come from the tag.
  const TPvPatternValues Empty{u"", u"", u"", u"0", u"3", u"", u"", u"", u"", u"track03"};
  // Values is a reference to the locals above, which outlive the loop.
  const struct {
    std::u16string Pattern;
    const TPvPatternValues& Values;
    std::u16string Expected;
  } Cases[] = {
      {u"%track%", Full, u"07"},
      {u"%track%", Empty, u""},
      {u"%disc%", Full, u"1"},
      {u"%disc%", Empty, u""},
      {u"%albumartist%", Full, u"Виктор Цой"},
      {u"%albumartist%", Empty, u""},
      {u"%genre%", Full, u"Rock"},
      {u"%genre%", Empty, u""},
      {u"%filename%", Full, u"track03"},
      {u"%filename%", Empty, u"track03"},
      {u"%year%", Empty, u"0"},
      {u"%track%. %artist% - %title%", Full, u"07. Кино - Звезда"},
      // The first of the alternatives with a value; none: the first one's own text.
      {u"%albumartist|artist%", Full, u"Виктор Цой"},
      {u"%albumartist|artist%", NoAlbum, u"Кино"},
      {u"%albumartist|album|artist%", NoAlbum, u"Кино"},
      {u"%albumartist|artist%", Empty, u""},
      {u"%year|album%", Empty, u"0"},
      {u"%year|album%", NoAlbum, u"0"},
      {u"%artist|bogus%", Full, u"%artist|bogus%"},
      {u"%|artist%", Full, u"%|artist%"},
      {u"%artist|%", Full, u"%artist|%"},
      {u"%Artist|title%", Full, u"%Artist|title%"},
      // Sections: kept with their text when every tag variable in them has a value.
      {u"%artist% - {%album% - }%title%", Full, u"Кино - Группа крови - Звезда"},
      {u"%artist% - {%album% - }%title%", NoAlbum, u"Кино - Звезда"},
      {u"%title%{ (%year%)}", NoAlbum, u"Звезда"},
      {u"%title%{ (%year%)}", Full, u"Звезда (1988)"},
      {u"{%artist% - %album%}", NoAlbum, u""},
      {u"{%index%. }%title%", Empty, u"3. "},
      {u"{%filename%}", Empty, u"track03"},
      {u"{только текст}", Empty, u"только текст"},
      {u"{}%title%", Full, u"Звезда"},
      {u"{%albumartist|artist%/}%title%", NoAlbum, u"Кино/Звезда"},
      {u"{%albumartist|artist%/}%title%", Empty, u""},
      // A section inside another stands for itself; the outer one asks only its own variables.
      {u"{%artist%{ (%year%)}: }%title%", NoAlbum, u"Кино: Звезда"},
      {u"{%album%{ %artist%}}x", NoAlbum, u"x"},
      // A brace without its partner is text.
      {u"{%title%", Full, u"{Звезда"},
      {u"%title%}", Full, u"Звезда}"},
      {u"}{%title%", Full, u"}{Звезда"},
      {u"{a}}", Full, u"a}"},
      {u"{{%album%}", NoAlbum, u"{"},
      // What patterns held before means what it meant.
      {u"[%year%] (%album%) 100%", Full, u"[1988] (Группа крови) 100%"},
      {u"%year%%%track%", Full, u"1988%07"},
      // A "/" of the pattern is left for the target to make folders of.
      {u"%artist%/%album%/%track%. %title%", Full, u"Кино/Группа крови/07. Звезда"},
  };
  // ExpandPatternText takes no options, so no spaces, case or transliteration are changed here.
  for (const auto& C : Cases)
    EXPECT_EQ(ExpandPatternText(C.Pattern, C.Values), C.Expected) << ::testing::PrintToString(C.Pattern);
}

// True only when the pattern has at least one tag variable and all of them are empty, counting
// those inside sections and alternatives. Patterns with only index, file name or literal text give
// false. A year of "0" counts as empty.
TEST(PatternTagValuesAllEmpty, CountsEveryTagVariableOfThePattern) {
  const TPvPatternValues Empty{u"", u"", u"", u"0", u"3", u"", u"", u"", u"", u"track03"};
  TPvPatternValues ArtistOnly = Empty;
  ArtistOnly.Artist = u"Кино";
  TPvPatternValues TrackOnly = Empty;
  TrackOnly.Track = u"07";
  const struct {
    std::u16string Pattern;
    const TPvPatternValues& Values;
    bool Expected;
  } Cases[] = {
      {u"%index% %filename%", Empty, false},
      {u"literal", Empty, false},
      {u"%track%", Empty, true},
      {u"%genre% %index%", Empty, true},
      {u"%year%", Empty, true},
      {u"{%album%}%title%", Empty, true},
      {u"{%album%}%title%", ArtistOnly, true},
      {u"{%album%}%artist%", ArtistOnly, false},
      {u"%albumartist|artist%", ArtistOnly, false},
      {u"%albumartist|filename%", Empty, true},
      {u"%track%. %title%", TrackOnly, false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(PatternTagValuesAllEmpty(C.Pattern, C.Values), C.Expected) << ::testing::PrintToString(C.Pattern);
}

TEST(PatternNumbers, TrackAndDiscWithoutTheirTotals) {
  // Track: only the part before "/" is used, trimmed; one digit is padded to two ("0" becomes
  // "00"); longer or non-numeric text stays as it is; nothing before the slash gives empty.
  const TTextCase Tracks[] = {
      {u"7/12", u"07"}, {u"7", u"07"},  {u"12", u"12"}, {u"007", u"007"}, {u" 3 / 10", u"03"},
      {u"", u""},       {u"/5", u""},   {u"A1", u"A1"}, {u"123", u"123"}, {u"0", u"00"},
  };
  ExpectEachCase(Tracks, PatternTrackNumber);
  // Disc numbers are cut at "/" too but never padded.
  const TTextCase Discs[] = {{u"1/2", u"1"}, {u"2", u"2"}, {u"", u""}, {u"01", u"01"}, {u"CD 1/2", u"CD 1"}};
  ExpectEachCase(Discs, PatternSetNumber);
}

TEST(ExpandPattern, ReplacesSpacesThenCaseThenTransliteration) {
  // A two-word Cyrillic artist for case and space replacement, and a Latin title for
  // de-transliteration.
  const TPvPatternValues V{u"иван петров", u"shchuka", u"", u"", u""};
  // A replacement that starts a word leaves capitals after it; "_" does not.
  EXPECT_EQ(ExpandPattern(u"%artist%", V, Options(true, u".", TPvCaseMode::cmWords, CDefault)),
            u"Иван.Петров");
  EXPECT_EQ(ExpandPattern(u"%artist%", V, Options(true, u"_", TPvCaseMode::cmWords, CDefault)),
            u"Иван_петров");
  // Upper case first, so the capitals no longer match the table's mixed-case "Shch".
  EXPECT_EQ(ExpandPattern(u"%title%", V, Options(false, u"_", TPvCaseMode::cmUpper, CDeTranslit)),
            u"СHCHУКА");
  // Spaces are replaced before transliteration, so a Latin replacement is transliterated too.
  EXPECT_EQ(ExpandPattern(u"%artist%", V, Options(true, u"a", CKeep, CDeTranslit)), u"иванапетров");
}

TEST(PatternCaptions, VariableIsTheTextBeforeTheFirstDash) {
  // The caption is cut at the first "-" and trimmed; with no dash the whole caption is the
  // variable, and a leading dash gives empty.
  const TTextCase Cases[] = {
      {u"%artist% - Исполнитель", u"%artist%"},
      {u"%title% - Заголовок", u"%title%"},
      {u"%album% - Альбом", u"%album%"},
      {u"%year% - Год", u"%year%"},
      {u"%index% - Индекс списка", u"%index%"},
      {u"%albumartist% - Исполнитель альбома", u"%albumartist%"},
      {u"%x%-y", u"%x%"},
      {u"- y", u""},
      {u"%x%", u"%x%"},
      {u"", u""},
  };
  ExpectEachCase(Cases, PatternVariableFromCaption);
}

TEST(PatternCaptions, TemplateIsTheTextAfterTheColonAndOneCharacter) {
  // Everything after the first colon and the one character that follows it; "a:" and "a: " give
  // empty, and a later colon stays in the template.
  const TTextCase Cases[] = {
      {u"Исполнитель - Название: %artist% - %title%", u"%artist% - %title%"},
      {u"Исполнитель - Название (Альбом): %artist% - %title% (%album%)",
       u"%artist% - %title% (%album%)"},
      {u"Исполнитель - Название (Альбом) [Год]: %artist% - %title% (%album%) [%year%]",
       u"%artist% - %title% (%album%) [%year%]"},
      {u"№. Исполнитель - Название: %index%. %artist% - %title%", u"%index%. %artist% - %title%"},
      {u"Название: %title%", u"%title%"},
      {u"Исполнитель/Альбом/№. Название: %artist%/%album%/%track%. %title%", u"%artist%/%album%/%track%. %title%"},
      {u"a: b: c", u"b: c"},
      {u"a:", u""},
      {u"a: ", u""},
      {u"%title%", u"%title%"},
  };
  ExpectEachCase(Cases, PatternTemplateFromCaption);
}

}  // namespace
