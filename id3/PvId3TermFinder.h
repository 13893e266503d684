#pragma once
// Text-to-value lookups over the frame identifier, genre and language tables.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "id3/PvId3FrameIds.h"

// Case-insensitive order of the term lists. Folding is per code unit (ASCII, Latin-1,
// basic Cyrillic), so a text sorts right before the longer texts that extend it.
namespace PvID3Collation {
constexpr char FoldCase(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }

constexpr char16_t FoldCase(char16_t C) {
  if ((C >= u'A' && C <= u'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7) ||
      (C >= 0x410 && C <= 0x42F))
    return static_cast<char16_t>(C + 0x20);
  if (C >= 0x400 && C <= 0x40F) return static_cast<char16_t>(C + 0x50);
  return C;
}

template <class C>
constexpr int CompareText(std::basic_string_view<C> A, std::basic_string_view<C> B) {
  using U = std::make_unsigned_t<C>;
  const std::size_t N = A.size() < B.size() ? A.size() : B.size();
  for (std::size_t I = 0; I < N; ++I) {
    const U X = static_cast<U>(FoldCase(A[I])), Y = static_cast<U>(FoldCase(B[I]));
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

template <class C>
constexpr bool SameText(std::basic_string_view<C> A, std::basic_string_view<C> B) {
  return CompareText(A, B) == 0;
}
}  // namespace PvID3Collation

// A string-list entry: a text and the table position it stands for.
struct TPvID3Term {
  std::u16string Text;
  int Value;
  friend bool operator==(const TPvID3Term&, const TPvID3Term&) = default;
};
using TPvID3TermList = std::vector<TPvID3Term>;

// Each list is built on first use and kept sorted; lookups are binary searches. Threads that
// read tags at once share the one finder: a list is built once, whoever asks first.
class TPvID3TermFinder {
public:
  TPvID3TermFinder();
  ~TPvID3TermFinder();
  TPvID3TermFinder(const TPvID3TermFinder&) = delete;
  TPvID3TermFinder& operator=(const TPvID3TermFinder&) = delete;

  TPvID3FrameID ID3LongTextToFrameID(std::string_view S) const;
  TPvID3FrameID ID3ShortTextToFrameID(std::string_view S) const;

  int ID3GenreToID(std::u16string_view AGenre, bool InclWinampGenres) const;
  int ID3LongGenreToID(std::u16string_view ALongGenre, bool InclWinampGenres) const;
  // Sorted genre names, preceded by an empty entry for no genre with the extension.
  void ID3Genres(TPvID3TermList& AStrings, bool InclWinampGenres) const;

  // Language index, or -1.
  int ISO_639_2CodeToIndex(std::string_view ACode) const;
  int ISO_639_2NameToIndex(std::u16string_view AName) const;
  // Sorted language names; a name shared by two codes appears once, with the lower index.
  void ISO_639_2Names(TPvID3TermList& AStrings) const;

private:
  template <class C>
  struct TSortedTerms;
  using TByteTerms = TSortedTerms<char>;
  using TTextTerms = TSortedTerms<char16_t>;

  TPvID3FrameID FrameIDFromList(const TByteTerms& AList, std::string_view S) const;
  int FindLongGenre(std::u16string_view T) const;

  const TByteTerms& LongFrameIDs() const;
  const TByteTerms& ShortFrameIDs() const;
  const TByteTerms& LanguageCodes() const;
  const TTextTerms& LanguageNames() const;
  const TTextTerms& Genres() const;

  template <class TList>
  struct TLazy {
    std::once_flag Once;
    std::unique_ptr<TList> List;
  };
  mutable TLazy<TByteTerms> FLongFrameIDs;
  mutable TLazy<TByteTerms> FShortFrameIDs;
  mutable TLazy<TByteTerms> FLanguageCodes;
  mutable TLazy<TTextTerms> FLanguageNames;
  mutable TLazy<TTextTerms> FGenres;
};

// The engine's one finder, created on first call.
TPvID3TermFinder& TermFinderInstance();
