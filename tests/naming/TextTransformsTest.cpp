/*
 * Tests the text transforms used by naming patterns: case mapping of strings and single code
 * points, word capitalisation, transliteration between Cyrillic and Latin, and literal
 * replace-all. Most tests are tables of input and expected output run through ExpectEachCase. The
 * pairs in CCaseMapCases are checked in both directions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "naming/pattern/PvTextTransforms.h"
#include "tests/naming/TextCase.h"

namespace {

struct TCaseMapCase {
  std::u16string Lower;
  std::u16string Upper;
};

// Pairs that map both ways: one is the upper case of the other and back.
const TCaseMapCase CCaseMapCases[] = {
    {u"привет, мир", u"ПРИВЕТ, МИР"},
    {u"ёжик в тумане", u"ЁЖИК В ТУМАНЕ"},
    {u"їжак ґанок є", u"ЇЖАК ҐАНОК Є"},
    {u"élan çà ÿ", u"ÉLAN ÇÀ Ÿ"},
    {u"łódź ős", u"ŁÓDŹ ŐS"},
    {u"αβγ ωψ", u"ΑΒΓ ΩΨ"},
    {u"abc-123_x.mp3", u"ABC-123_X.MP3"},
    {u"\U00010428\U00010429", u"\U00010400\U00010401"},  // Deseret, outside the BMP
    {u"", u""},
};

TEST(CaseMapping, MapsBothWaysWithFullUnicodeTables) {
  for (const TCaseMapCase& C : CCaseMapCases) {
    EXPECT_EQ(PvUpperCase(C.Lower), C.Upper);
    EXPECT_EQ(PvLowerCase(C.Upper), C.Lower);
  }
}

TEST(CaseMapping, DoesNotDependOnTheProcessLocale) {
  // The locale name is copied before switching because the pointer returned by setlocale may be
  // overwritten by the next call; the saved locale is put back at the end.
  const std::string Saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(PvUpperCase(u"щука"), u"ЩУКА");
  EXPECT_EQ(PvLowerCase(u"ΣΟΦΙΑ"), u"σοφια");
  std::setlocale(LC_ALL, Saved.c_str());
}

// Lone high or low surrogates pass through unchanged while the letters around them still change;
// ß, which has no single upper-case character, stays as it is.
TEST(CaseMapping, LeavesBrokenSurrogatesAndUncasedCharactersAlone) {
  const TTextCase Cases[] = {
      {std::u16string(u"a") + char16_t(0xD800) + u"b",
       std::u16string(u"A") + char16_t(0xD800) + u"B"},
      {std::u16string(u"a") + char16_t(0xDC00) + u"b",
       std::u16string(u"A") + char16_t(0xDC00) + u"B"},
      {std::u16string(u"я") + char16_t(0xD83D), std::u16string(u"Я") + char16_t(0xD83D)},
      {u"\U0001F600 ß 1", u"\U0001F600 ß 1"},
  };
  ExpectEachCase(Cases, PvUpperCase);
  // The single-character forms take whole code points, and characters that have no case come back
  // unchanged.
  EXPECT_EQ(PvUpperChar(U'ж'), U'Ж');
  EXPECT_EQ(PvLowerChar(U'Ж'), U'ж');
  EXPECT_EQ(PvUpperChar(U'1'), U'1');
}

// Words start at the beginning of the text and after space, (, comma, ., <, [ or {. Other
// punctuation, tabs and other kinds of space do not start a word, and letters inside a word are
// lowered, so ЧАЙ becomes Чай.
TEST(CapitalizeWords, StartsWordsOnlyAfterTheSevenCharacters) {
  const TTextCase Cases[] = {
      {u"", u""},
      {u"иван петров-водкин (live)", u"Иван Петров-водкин (Live)"},
      {u"o'neil", u"O'neil"},
      {u"a_b", u"A_b"},
      {u"ЧАЙ", u"Чай"},
      {u"a b(c,d.e<f[g{h", u"A B(C,D.E<F[G{H"},
      {u"a)b]c}d>e;f:g!h/i\\j'k\"l-m_n", u"A)b]c}d>e;f:g!h/i\\j'k\"l-m_n"},
      {u"а\tб\u00A0в\u3000г", u"А\tб\u00A0в\u3000г"},
      {u"  два  ПРОБЕЛА ", u"  Два  Пробела "},
      {u".элвис", u".Элвис"},
      {u"((двойная))", u"((Двойная))"},
      {u"ΑΛΦΑ ΒΗΤΑ", u"Αλφα Βητα"},
      {u"ÉCOLE élan", u"École Élan"},
      {u"1st ТРЕК", u"1st Трек"},
      {u"\U00010400\U00010400 \U00010428", u"\U00010400\U00010428 \U00010400"},
  };
  ExpectEachCase(Cases, CapitalizeWords);
  // The result always keeps the input's UTF-16 length, even across surrogate pairs, as the Deseret
  // row shows.
  for (const TTextCase& C : Cases) EXPECT_EQ(CapitalizeWords(C.Input).size(), C.Input.size());
}

// Only Russian letters change. Other Cyrillic letters, digits, Latin and other scripts pass
// through, and capitals give mixed-case digraphs such as Yo and Shch.
TEST(TranslitToLatin, ReplacesTheTableLettersOnly) {
  const TTextCase Cases[] = {
      {u"", u""},
      {u"Щука Ёж", u"Shchuka Yozh"},
      {u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", u"abvgdeyozhziyklmnoprstufkhtschshshch'y'eyuya"},
      {u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", u"ABVGDEYoZhZIYKLMNOPRSTUFKhTsChShShch'Y'EYuYa"},
      {u"іїєґ Ўў 123 Hello! ÀΩ", u"іїєґ Ўў 123 Hello! ÀΩ"},
  };
  ExpectEachCase(Cases, TranslitToLatin);
}

// At each position longer Latin keys are tried before shorter ones, so shch wins over sh and s.
// Letters that have no row, such as c, q, w, x, h and j, stay Latin.
TEST(TranslitToCyrillic, AppliesLongerLatinTextsFirstThenRowOrder) {
  const TTextCase Cases[] = {
      {u"", u""},
      {u"Shchedrin", u"Щедрин"},
      {u"Yuriy Yashin", u"Юрий Яшин"},
      {u"Gruppa", u"Группа"},
      {u"s'esh'", u"съешъ"},
      {u"Borshch", u"Борщ"},
      {u"Zhenya Khodorkovskiy", u"Женя Ходорковский"},
      {u"Yozh yolka", u"Ёж ёлка"},
      // The first of two rows sharing a Latin text always wins.
      {u"y Y e E '", u"й Й е Е ъ"},
      // Case-sensitive: capitals are matched only in the table's own spelling.
      {u"SHCH KH YA", u"СHCH КH ЙА"},
      // "ts" is one row, so a т followed by с comes back as ц.
      {u"Detskiy", u"Децкий"},
      {u"cqwxhj 42 !", u"cqwxhj 42 !"},
  };
  ExpectEachCase(Cases, TranslitToCyrillic);
}

// Round trips lose what the table merges: э and е share a Latin spelling, as do ы and й, and ь and
// ъ. Text made only of unambiguous letters comes back unchanged.
TEST(TranslitToCyrillic, IsNotTheInverseOfTranslitToLatin) {
  EXPECT_EQ(TranslitToCyrillic(TranslitToLatin(u"Это")), u"Ето");
  EXPECT_EQ(TranslitToCyrillic(TranslitToLatin(u"Подъезд, рыба, соль")), u"Подъезд, рйба, солъ");
  EXPECT_EQ(TranslitToCyrillic(TranslitToLatin(u"Москва Щукино")), u"Москва Щукино");
}

struct TReplaceCase {
  std::u16string Text;
  std::u16string From;
  std::u16string To;
  std::u16string Expected;
};

// Matches are replaced left to right without overlap, and scanning resumes after the inserted
// text, so aaa with aa gives ba. An empty From leaves the text unchanged instead of looping.
TEST(ReplaceAll, NeverRescansInsertedTextAndAlwaysEnds) {
  const TReplaceCase Cases[] = {
      {u"a b", u" ", u" ", u"a b"},
      {u"a b", u" ", u"", u"ab"},
      {u"%title%", u"%title%", u"[%title%]", u"[%title%]"},
      {u"x%title%y%title%", u"%title%", u"%title%%title%", u"x%title%%title%y%title%%title%"},
      {u"abc", u"", u"x", u"abc"},
      {u"", u"", u"", u""},
      {u"", u"a", u"b", u""},
      {u"aaaa", u"aa", u"b", u"bb"},
      {u"aaa", u"aa", u"b", u"ba"},
      // The replacement forms a new match with what follows; it is not taken again.
      {u"aabb", u"ab", u"a", u"aab"},
      {u"Aa", u"a", u"x", u"Ax"},
      {u"Группа Крови", u" ", u"_", u"Группа_Крови"},
      {u"abc", u"abcd", u"x", u"abc"},
  };
  for (const TReplaceCase& C : Cases)
    EXPECT_EQ(ReplaceAll(C.Text, C.From, C.To), C.Expected)
        << "from " << ::testing::PrintToString(C.From) << " to " << ::testing::PrintToString(C.To);
}

}  // namespace
