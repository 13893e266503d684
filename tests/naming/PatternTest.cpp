#include <gtest/gtest.h>

#include <string>

#include "naming/PvPattern.h"
#include "tests/naming/TextCase.h"

namespace {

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
  };
  for (const TPreviewCase& C : Cases)
    EXPECT_EQ(PreviewFileName(C.Pattern, C.Options), C.Expected)
        << "pattern " << ::testing::PrintToString(C.Pattern);
}

TEST(ExpandPattern, ReplacesVariablesInTheirOrderOnEachResult) {
  TPvPatternValues V{u"A %title% %index%", u"T %artist%", u"Al", u"1999", u"7"};
  // A value is searched for the variables after its own, never for earlier ones or its own.
  EXPECT_EQ(ExpandPattern(u"%artist%|%title%", V, {}), u"A T %artist% 7|T %artist%");
  V = {u"%artist%", u"%title%%title%", u"", u"", u""};
  EXPECT_EQ(ExpandPattern(u"%artist% %title%", V, {}), u"%artist% %title%%title%");
  V = {u"", u"", u"", u"", u""};
  EXPECT_EQ(ExpandPattern(u"%artist%%title%%album%%year%%index%", V, {}), u"");
}

TEST(ExpandPattern, ReplacesSpacesThenCaseThenTransliteration) {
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
  const TTextCase Cases[] = {
      {u"%artist% - Исполнитель", u"%artist%"},
      {u"%title% - Заголовок", u"%title%"},
      {u"%album% - Альбом", u"%album%"},
      {u"%year% - Год", u"%year%"},
      {u"%index% - Индекс списка", u"%index%"},
      {u"%x%-y", u"%x%"},
      {u"- y", u""},
      {u"%x%", u"%x%"},
      {u"", u""},
  };
  ExpectEachCase(Cases, PatternVariableFromCaption);
}

TEST(PatternCaptions, TemplateIsTheTextAfterTheColonAndOneCharacter) {
  const TTextCase Cases[] = {
      {u"Исполнитель - Название: %artist% - %title%", u"%artist% - %title%"},
      {u"Исполнитель - Название (Альбом): %artist% - %title% (%album%)",
       u"%artist% - %title% (%album%)"},
      {u"Исполнитель - Название (Альбом) [Год]: %artist% - %title% (%album%) [%year%]",
       u"%artist% - %title% (%album%) [%year%]"},
      {u"№. Исполнитель - Название: %index%. %artist% - %title%", u"%index%. %artist% - %title%"},
      {u"Название: %title%", u"%title%"},
      {u"a: b: c", u"b: c"},
      {u"a:", u""},
      {u"a: ", u""},
      {u"%title%", u"%title%"},
  };
  ExpectEachCase(Cases, PatternTemplateFromCaption);
}

}  // namespace
