/*
 * Tests the genre and language lookups behind the shared term finder, which TermFinderInstance()
 * returns. Genre names map to IDs and back, both exactly and by a longer text that starts with a
 * name, with or without the Winamp extension names. Lookups of ISO 639-2 codes and names are
 * checked against LanguageTable. The test also checks that the genre and language name lists come
 * out fully replaced and sorted with the finder's own case-insensitive collation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "id3/PvId3v2Types.h"

namespace {

// One genre lookup: the text, whether the Winamp extension names count, and the expected ID;
// GenreIDToText reads the fields the other way round, with Expected as the ID it looks up.
struct GenreCase {
  std::u16string Text;
  bool InclWinamp;
  int Expected;
};

// Exact lookup ignores case; a text that names no genre gives 255 with the extension and 12
// without, and an extension-only name such as "Folk" counts as unnamed without it.
TEST(TermFinder, GenreTextToID) {
  const GenreCase Cases[] = {
      {u"rock", true, 17},          {u"Rock", false, 17},         {u"PSYCHADELIC", true, 67},
      {u"psychadelic", false, 67},  {u"", true, 255},             {u"", false, 12},
      {u"Unknown Genre", true, 255}, {u"Unknown Genre", false, 12}, {u"Folk", true, 80},
      {u"Folk", false, 12},         {u"synthpop", true, 147},     {u"Rock ", true, 255},
      {u"Psych", true, 255},        {u"Hard Rock", false, 79},
  };
  for (const GenreCase& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Text) + (C.InclWinamp ? " with" : " without"));
    EXPECT_EQ(TermFinderInstance().ID3GenreToID(C.Text, C.InclWinamp), C.Expected);
    // GenreTextToID takes no flag and is checked only against the cases that include the
    // extension.
    if (C.InclWinamp) {
      EXPECT_EQ(GenreTextToID(C.Text), C.Expected);
    }
  }
}

// The long lookup also accepts text after a name, as "Rock " and "Hard Rock Live" show, but
// "Rockabilly" and " Rock" find nothing.
TEST(TermFinder, LongGenreTextToID) {
  const GenreCase Cases[] = {
      {u"Hard Rock Live", true, 79},
      {u"Psychedelic Rockers", true, 67},
      {u"Rock & Roll", true, 78},
      {u"rock & roll forever", false, 78},
      {u"Rock & Rollers", true, 17},
      {u"Rock ", true, 17},
      {u"Rockabilly", true, 255},
      {u"Rockabilly", false, 12},
      {u" Rock", true, 255},
      {u"Psych", true, 67},
      {u"p", false, 67},
      {u"Psychadelic Rock", true, 255},
      {u"Psychedelic Rock Live", true, 93},
      {u"Psychedelic Rock Live", false, 12},  // the longest name is beyond the bound
      {u"Folk Songs", false, 12},
      {u"", true, 255},
      // A shorter name must be found when a longer one sorts between it and the text.
      {u"Dance Live", true, 3},
      {u"Instrumental Rockers", true, 33},
      {u"Instrumental Rock  Live", true, 47},
      {u"Acid Punkers", false, 34},
      {u"Acid X", true, 34},
      {u"Drum & Bass Night", true, 127},
  };
  for (const GenreCase& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Text) + (C.InclWinamp ? " with" : " without"));
    EXPECT_EQ(LongGenreTextToID(C.Text, C.InclWinamp), C.Expected);
  }
}

// An ID outside the chosen range gives empty text: 80 without the extension, 148 and 255 with it,
// and -1 always.
TEST(TermFinder, GenreIDToText) {
  const GenreCase Cases[] = {
      {u"", false, 80},  {u"Folk", true, 80},     {u"", true, 255},       {u"", true, -1},
      {u"", true, 148},  {u"Blues", false, 0},    {u"Hard Rock", false, 79},
      {u"SynthPop", true, 147},
  };
  for (const GenreCase& C : Cases) {
    SCOPED_TRACE(C.Expected);
    EXPECT_EQ(GenreIDToText(C.Expected, C.InclWinamp), C.Text);
  }
}

// Each ID up to GenreIDBound(true), bound included, must come back from its own name, from that
// name followed by " (live)" in the long lookup, and from the name in capitals.
TEST(TermFinder, EveryGenreNameFindsItsID) {
  for (int ID = 0; ID <= GenreIDBound(true); ++ID) {
    std::u16string Name = GenreIDToText(ID, true);
    SCOPED_TRACE(testing::PrintToString(Name));
    EXPECT_EQ(GenreTextToID(Name), ID);
    EXPECT_EQ(LongGenreTextToID(Name + u" (live)", true), ID);
    // Only ASCII a to z are raised, by subtracting 32; other characters stay as they are.
    std::transform(Name.begin(), Name.end(), Name.begin(), [](char16_t C) {
      return C >= u'a' && C <= u'z' ? char16_t(C - 32) : C;
    });
    EXPECT_EQ(GenreTextToID(Name), ID);
  }
}

// Uses a strict less-than on the finder's collation, so equal neighbours still count as sorted;
// AFrom lets a caller skip a leading entry.
bool SortedCaseInsensitively(const TPvID3TermList& AList, std::size_t AFrom) {
  return std::is_sorted(AList.begin() + AFrom, AList.end(), [](const auto& A, const auto& B) {
    return PvID3Collation::CompareText<char16_t>(A.Text, B.Text) < 0;
  });
}

TEST(TermFinder, GenreLists) {
  TPvID3TermList List{{u"stale", 1}};
  TermFinderInstance().ID3Genres(List, true);
  // The exact size shows the call replaced the stale entry rather than appending to it.
  ASSERT_EQ(List.size(), 149u);
  // With the extension, the empty name for 255 leads the list and is left out of the sort check.
  EXPECT_EQ(List.front(), (TPvID3Term{u"", 255}));
  EXPECT_TRUE(SortedCaseInsensitively(List, 1));
  std::set<int> IDs;
  for (const TPvID3Term& T : List) IDs.insert(T.Value);
  EXPECT_EQ(IDs.size(), 149u);

  TermFinderInstance().ID3Genres(List, false);
  ASSERT_EQ(List.size(), 80u);
  EXPECT_EQ(List.front(), (TPvID3Term{u"Acid", 34}));
  EXPECT_TRUE(SortedCaseInsensitively(List, 0));
  // Without the extension only the 80 IDs from 0 to 79 are listed.
  EXPECT_TRUE(std::all_of(List.begin(), List.end(), [](const auto& T) { return T.Value <= 79; }));
}

// Codes are exactly three letters in any case; a fourth character, even U+0000, makes the text no
// code.
TEST(TermFinder, LanguageCodes) {
  struct Case {
    std::string Code;
    bool IsCode;
    int Index;
  };
  const Case Cases[] = {
      {"eng", true, 119}, {"ENG", true, 119}, {"Rus", true, 356},  {"qtz", true, 345},
      {"zun", true, 474}, {"aar", true, 0},   {"XXX", false, -1},  {"en", false, -1},
      {"engl", false, -1}, {"", false, -1},   {std::string("eng\0", 4), false, -1},
      {"qaa", false, -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Code));
    EXPECT_EQ(IsLanguageCode(C.Code), C.IsCode);
    // The index lookup is only tried on three-character texts; -1 means not found.
    if (C.Code.size() == 3) {
      EXPECT_EQ(TermFinderInstance().ISO_639_2CodeToIndex(C.Code), C.Index);
    }
  }
  // Each table row's own code must map back to that row, so no earlier row repeats a code.
  for (int I = 0; I < PvID3LanguageCount; ++I)
    EXPECT_EQ(TermFinderInstance().ISO_639_2CodeToIndex(LanguageTable[I].Code), I);
}

// Names must match in full, ignoring case even in non-ASCII letters such as Ü; a prefix like
// "Germa" finds nothing.
TEST(TermFinder, LanguageNames) {
  struct Case {
    std::u16string Name;
    int Index;
  };
  const Case Cases[] = {
      {u"German", 103},        {u"GERMAN", 103},         {u"english", 119},
      {u"Volapük", 452},       {u"VOLAPÜK", 452},        {u"Norwegian Bokmål", 309},
      {u"Greek, Modern (1453-)", 117}, {u"Reserved for local user; qaa", 345},
      {u"Klingon", -1},        {u"", -1},                {u"Germa", -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Name));
    EXPECT_EQ(TermFinderInstance().ISO_639_2NameToIndex(C.Name), C.Index);
  }
}

// The list holds one entry per distinct name, 453 of them, replacing the stale one; where rows
// share a name, the entry carries the lowest index.
TEST(TermFinder, NameListKeepsTheLowerIndexOfSharedNames) {
  TPvID3TermList List{{u"stale", 1}};
  TermFinderInstance().ISO_639_2Names(List);
  ASSERT_EQ(List.size(), 453u);
  EXPECT_TRUE(SortedCaseInsensitively(List, 0));
  for (const TPvID3Term& T : List) {
    ASSERT_GE(T.Value, 0);
    ASSERT_LT(T.Value, PvID3LanguageCount);
    EXPECT_EQ(LanguageTable[T.Value].Name, T.Text);
    for (int I = 0; I < T.Value; ++I) EXPECT_NE(LanguageTable[I].Name, T.Text) << I;
  }
}

// Repeated calls must return the same object.
TEST(TermFinder, OneSharedFinder) {
  EXPECT_EQ(&TermFinderInstance(), &TermFinderInstance());
}

}  // namespace
