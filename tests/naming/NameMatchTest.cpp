#include <gtest/gtest.h>

#include <string>

#include "naming/pattern/PvNameMatch.h"
#include "platform/PvUtf8.h"
#include "tests/naming/TextCase.h"

namespace {

// The fields a name gives, "artist=Кино; title=Группа крови" in the table's order, or "-"
// when it does not match.
std::string Matched(const std::u16string& APattern, const std::u16string& AName) {
  const std::optional<TPvNameFields> Fields = TPvNamePattern(APattern).Match(AName);
  if (!Fields) return "-";
  std::string Text;
  for (const TPvFillFieldInfo& Info : CPvFillFields) {
    const std::optional<std::u16string>& Value = FieldOf(*Fields, Info.Field);
    if (!Value) continue;
    if (!Text.empty()) Text += "; ";
    Text += Utf16ToUtf8(std::u16string(Info.Name)) + "=" + Utf16ToUtf8(*Value);
  }
  return Text;
}

struct TMatchCase {
  std::u16string Pattern;
  std::u16string Name;
  std::string Expected;
};

TEST(NamePattern, MatchesNames) {
  const TMatchCase Cases[] = {
      // The common patterns, Cyrillic names.
      {u"%artist% - %title%", u"Кино - Группа крови", "artist=Кино; title=Группа крови"},
      {u"%track%. %artist% - %title%", u"07. Кино - Группа крови", "artist=Кино; title=Группа крови; track=07"},
      {u"%track% - %title%", u"01 - Звезда по имени Солнце", "title=Звезда по имени Солнце; track=01"},
      {u"%artist% - %album% - %track% - %title%", u"ДДТ - Актриса весна - 03 - Осень",
       "artist=ДДТ; title=Осень; album=Актриса весна; track=03"},
      {u"%albumartist%/%disc%-%track% %title% (%year%) [%genre%]", u"VA/2-05 Song (1999) [Rock]",
       "title=Song; year=1999; track=05; disc=2; albumartist=VA; genre=Rock"},
      // Extra spaces go with the value and are trimmed; literal text must be there exactly.
      {u"%artist% - %title%", u"  Кино   -   Группа крови  ", "artist=Кино; title=Группа крови"},
      {u"%artist% - %title%", u"Кино-Группа крови", "-"},
      {u"%artist% - %title%", u"Кино - ", "-"},  // no blank value
      {u"%artist% - %title%", u" - Группа крови", "-"},
      // Shortest first: the first " - " ends the artist, a hyphen inside a word does not.
      {u"%artist% - %title%", u"Жар-птица - Сказка - Live", "artist=Жар-птица; title=Сказка - Live"},
      {u"%title% - %artist%", u"Сказка - Live - Жар-птица", "artist=Live - Жар-птица; title=Сказка"},
      // Adjacent variables: the first takes one character; a number takes all its digits.
      {u"%artist%%title%", u"АБВ", "artist=А; title=БВ"},
      {u"%track%%title%", u"07Song", "title=Song; track=07"},
      {u"%track%%title%", u"Song", "-"},
      {u"%year%%track%", u"199907", "-"},  // a number never stops inside its digits
      // Numbers are digits only; a year has at most four.
      {u"%track%. %title%", u"A1. Intro", "-"},
      {u"%title% (%year%)", u"Song (12345)", "-"},
      {u"%artist% - %year% - %title%", u"A - B - 1990 - T", "artist=A - B; title=T; year=1990"},
      // %skip% takes any text, none too, and keeps nothing.
      {u"%skip% - %artist% - %title%", u"CD1 - Кино - Кукушка", "artist=Кино; title=Кукушка"},
      {u"%track%%skip%%title%", u"07 - Кукушка", "title=- Кукушка; track=07"},
      {u"%artist% - %title% [%skip%]", u"Кино - Кукушка [320 kbps]", "artist=Кино; title=Кукушка"},
      {u"%artist% - %title% [%skip%]", u"Кино - Кукушка []", "artist=Кино; title=Кукушка"},
      // A "%" that opens no variable is literal, rename's sections and choices too.
      {u"100% %title%", u"100% Хит", "title=Хит"},
      {u"%title% {%album%}", u"Хит {Альбом}", "title=Хит; album=Альбом"},
      {u"%artist|albumartist% - %title%", u"%artist|albumartist% - Хит", "title=Хит"},
      {u"%TITLE% %title%", u"%TITLE% Хит", "title=Хит"},
      // The whole name must be taken.
      {u"%artist% - %title%", u"Кино", "-"},
      {u"%track%. %title%", u"07. ", "-"},
  };
  for (const TMatchCase& C : Cases)
    EXPECT_EQ(Matched(C.Pattern, C.Name), C.Expected) << Utf16ToUtf8(C.Pattern) << " / " << Utf16ToUtf8(C.Name);
}

TEST(NamePattern, RefusesPatternsThatFillNothingOrFillAFieldTwice) {
  const struct {
    std::u16string Pattern;
    TPvNamePatternError Error;
    std::u16string Variable;
  } Cases[] = {
      {u"%artist% - %title%", TPvNamePatternError::npOk, u""},
      {u"", TPvNamePatternError::npNoField, u""},
      {u"%skip% - %skip%", TPvNamePatternError::npNoField, u""},
      {u"%index%. %title%", TPvNamePatternError::npNotFillable, u"%index%"},
      {u"%title% (%filename%)", TPvNamePatternError::npNotFillable, u"%filename%"},
      {u"%artist% - %title% (%artist%)", TPvNamePatternError::npTwice, u"%artist%"},
  };
  for (const auto& C : Cases) {
    const TPvNamePattern Pattern(C.Pattern);
    EXPECT_EQ(Pattern.Error(), C.Error) << Utf16ToUtf8(C.Pattern);
    EXPECT_EQ(Pattern.ErrorVariable(), C.Variable) << Utf16ToUtf8(C.Pattern);
    if (C.Error != TPvNamePatternError::npOk) {
      EXPECT_FALSE(Pattern.Match(u"x - y"));
    }
  }
  EXPECT_TRUE(TPvNamePattern(u"%track% %title%").Fills(TPvFillField::ffTrack));
  EXPECT_FALSE(TPvNamePattern(u"%track% %title%").Fills(TPvFillField::ffArtist));
}

// Many variables over a long name that does not match stay quick: every part fails at a place once.
TEST(NamePattern, ANameThatDoesNotMatchIsRefusedWithoutTryingEveryCut) {
  const std::u16string Pattern = u"%artist%%title%%album%%genre%%albumartist%%skip%%skip% - x";
  EXPECT_FALSE(TPvNamePattern(Pattern).Match(std::u16string(2000, u'я')));
}

TEST(NameForFill, IsTheNameWithoutFolderAndExtension) {
  const TTextCase Cases[] = {
      {u"/music/Кино/07. Кино - Группа крови.mp3", u"07. Кино - Группа крови"},
      {u"a.b.mp3", u"a.b"},
      {u"/x/noext", u"noext"},
      {u"/x/.hidden", u".hidden"},
  };
  ExpectEachCase(Cases, NameForFill);
}

}  // namespace
