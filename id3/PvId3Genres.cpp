/*
 * Looks up genre names by ID in the shared name table and passes text-to-ID lookups to the term
 * finder. Compile-time checks fix the table's size, a few known positions, and that no two names
 * match regardless of letter case.
 */
#include "id3/PvId3Genres.h"

#include "id3/PvId3TermFinder.h"

namespace {
// Uses the same case-blind comparison as name lookups, so a name never matches two IDs.
constexpr bool NamesDistinct() {
  for (std::size_t I = 0; I < std::size(GenreNames); ++I)
    for (std::size_t J = 0; J < I; ++J)
      if (PvID3Collation::SameText(GenreNames[I], GenreNames[J])) return false;
  return true;
}
}  // namespace

static_assert(std::size(GenreNames) == 148 && GenreIDBound(true) == 147);
static_assert(GenreNames[12] == u"Other" && GenreNames[17] == u"Rock" &&
              GenreNames[67] == u"Psychedelic" && GenreNames[79] == u"Hard Rock" &&
              GenreNames[80] == u"Folk" && GenreNames[147] == u"SynthPop");
static_assert(NamesDistinct());

std::u16string GenreIDToText(int AGenreID, bool AInclWinampGenres) {
  // For example, ID 100 gives empty text unless the Winamp genres are included, and GenreNone
  // (255) is always empty.
  if (AGenreID < 0 || AGenreID > GenreIDBound(AInclWinampGenres)) return {};
  return std::u16string(GenreNames[AGenreID]);
}

int GenreTextToID(std::u16string_view AGenre) {
  return TermFinderInstance().ID3GenreToID(AGenre, true);
}

int LongGenreTextToID(std::u16string_view AText, bool AInclWinampGenres) {
  return TermFinderInstance().ID3LongGenreToID(AText, AInclWinampGenres);
}
