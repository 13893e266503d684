/*
 * Turns texts into table positions. Frame identifiers, genre names, and language codes and names
 * are each looked up in a list that is built on first use from its table and kept sorted by the
 * case-folding collation. Every public lookup goes through a list getter; all getters share
 * EnsureList, so each list is built at most once, even when threads ask together. Genre lookups
 * add a fallback for one misspelling and clamp the result into the genre range.
 */
#include "id3/PvId3TermFinder.h"

#include <algorithm>

#include "id3/PvId3Genres.h"
#include "id3/PvId3Languages.h"
#include "platform/PvException.h"

namespace {
constexpr const char* DuplicateTerm = "List does not allow duplicates";
constexpr std::u16string_view Psychadelic = u"psychadelic";
constexpr int PsychedelicID = 67;

// A genre found beyond the bound counts as not found; not found gives the default.
int GenreWithinBound(int AGenreID, bool AInclWinampGenres) {
  const bool Valid = AGenreID >= 0 && AGenreID <= GenreIDBound(AInclWinampGenres);
  return Valid ? AGenreID : DefaultGenreID(AInclWinampGenres);
}
}  // namespace

template <class C>
struct TPvID3TermFinder::TSortedTerms {
  using TView = std::basic_string_view<C>;
  // Pairs of a term and its row position in the source table, sorted by CompareText; after
  // construction no two entries are SameText.
  std::vector<std::pair<TView, int>> Items;

  // AItems come in table order, so a stable sort leaves the lowest position first among equals.
  TSortedTerms(std::vector<std::pair<TView, int>> AItems, bool ARefuseDuplicates)
      : Items(std::move(AItems)) {
    auto Less = [](const auto& A, const auto& B) {
      return PvID3Collation::CompareText(A.first, B.first) < 0;
    };
    auto Same = [](const auto& A, const auto& B) {
      return PvID3Collation::SameText(A.first, B.first);
    };
    std::stable_sort(Items.begin(), Items.end(), Less);
    auto Dup = std::adjacent_find(Items.begin(), Items.end(), Same);
    // Duplicates are checked only after sorting because only then are equal terms adjacent.
    // Refusing lists throw; the others keep the first entry of each equal run, which is the lowest
    // row.
    if (Dup != Items.end() && ARefuseDuplicates) throw EPvException(DuplicateTerm);
    Items.erase(std::unique(Items.begin(), Items.end(), Same), Items.end());
  }

  // Where both sides hold only digits and upper-case letters, folding changes neither the order
  // nor equality, and plain comparisons are several times cheaper.
  int FindUnfolded(TView AText) const {
    auto It = std::lower_bound(Items.begin(), Items.end(), AText,
                               [](const auto& E, TView T) { return E.first < T; });
    return It != Items.end() && It->first == AText ? It->second : -1;
  }

  int Find(TView AText) const {
    // lower_bound must use the ordering the sort used, so both go through CompareText. The hit is
    // then confirmed with SameText, because lower_bound only yields the first entry not less than
    // AText.
    auto It = std::lower_bound(Items.begin(), Items.end(), AText, [](const auto& E, TView T) {
      return PvID3Collation::CompareText(E.first, T) < 0;
    });
    return It != Items.end() && PvID3Collation::SameText(It->first, AText) ? It->second : -1;
  }
};

TPvID3TermFinder::TPvID3TermFinder() = default;
TPvID3TermFinder::~TPvID3TermFinder() = default;

namespace {
// Builds the list in ASlot on first use.
template <class TLazy, class TRows, class TKey>
const auto& EnsureList(TLazy& ASlot, const TRows& ARows, TKey AKey, bool ARefuseDuplicates) {
  using TList = typename decltype(ASlot.List)::element_type;
  // std::call_once makes concurrent callers wait for the single builder. If the constructor throws
  // on a duplicate, the flag stays unset and the next call tries again.
  std::call_once(ASlot.Once, [&] {
    std::vector<std::pair<typename TList::TView, int>> Items;
    for (std::size_t I = 0; I < std::size(ARows); ++I)
      if (auto Text = AKey(ARows[I]); !Text.empty()) Items.emplace_back(Text, static_cast<int>(I));
    ASlot.List = std::make_unique<TList>(std::move(Items), ARefuseDuplicates);
  });
  return *ASlot.List;
}
}  // namespace

const TPvID3TermFinder::TByteTerms& TPvID3TermFinder::LongFrameIDs() const {
  return EnsureList(FLongFrameIDs, FrameIDTexts, [](const auto& R) { return R.Long; }, true);
}

const TPvID3TermFinder::TByteTerms& TPvID3TermFinder::ShortFrameIDs() const {
  return EnsureList(FShortFrameIDs, FrameIDTexts, [](const auto& R) { return R.Short; }, true);
}

const TPvID3TermFinder::TByteTerms& TPvID3TermFinder::LanguageCodes() const {
  return EnsureList(FLanguageCodes, LanguageTable, [](const auto& R) { return R.Code; }, true);
}

// Two codes of one language share a name; the name keeps the lower index.
const TPvID3TermFinder::TTextTerms& TPvID3TermFinder::LanguageNames() const {
  return EnsureList(FLanguageNames, LanguageTable, [](const auto& R) { return R.Name; }, false);
}

const TPvID3TermFinder::TTextTerms& TPvID3TermFinder::Genres() const {
  return EnsureList(FGenres, GenreNames, [](auto R) { return R; }, true);
}

TPvID3FrameID TPvID3TermFinder::FrameIDFromList(const TByteTerms& AList, std::string_view S) const {
  // A text containing a character IsFrameIDChar rejects gives fiErrorFrame without a search; a
  // well-formed but unlisted text gives fiUnknownFrame. A found position is cast straight to
  // TPvID3FrameID.
  if (!std::all_of(S.begin(), S.end(), IsFrameIDChar)) return fiErrorFrame;
  const int Found = AList.FindUnfolded(S);
  return Found < 0 ? fiUnknownFrame : static_cast<TPvID3FrameID>(Found);
}

TPvID3FrameID TPvID3TermFinder::ID3LongTextToFrameID(std::string_view S) const {
  return FrameIDFromList(LongFrameIDs(), S);
}

TPvID3FrameID TPvID3TermFinder::ID3ShortTextToFrameID(std::string_view S) const {
  return FrameIDFromList(ShortFrameIDs(), S);
}

int TPvID3TermFinder::ID3GenreToID(std::u16string_view AGenre, bool InclWinampGenres) const {
  if (AGenre.empty()) return DefaultGenreID(InclWinampGenres);
  int ID = Genres().Find(AGenre);
  // The misspelling is tried only when no listed genre matched.
  if (ID < 0 && PvID3Collation::SameText(AGenre, Psychadelic)) ID = PsychedelicID;
  return GenreWithinBound(ID, InclWinampGenres);
}

int TPvID3TermFinder::ID3LongGenreToID(std::u16string_view ALongGenre,
                                       bool InclWinampGenres) const {
  if (ALongGenre.empty()) return DefaultGenreID(InclWinampGenres);
  int ID = FindLongGenre(ALongGenre);
  // Any text of at most eleven units that starts the misspelling, such as "Psych", also counts as
  // that genre.
  if (ID < 0 && ALongGenre.size() <= Psychadelic.size() &&
      PvID3Collation::SameText(ALongGenre, Psychadelic.substr(0, ALongGenre.size())))
    ID = PsychedelicID;
  return GenreWithinBound(ID, InclWinampGenres);
}

// The longest genre name that begins T and ends at T's end or before a space in T. Every
// such name is T cut at a word boundary, so each cut is looked up whole, longest first.
int TPvID3TermFinder::FindLongGenre(std::u16string_view T) const {
  const TTextTerms& List = Genres();
  // Example: for T = "Hard Rock Anthem" all 16 units are looked up first. rfind from index 15 then
  // finds the space at 9 and tries "Hard Rock", then the space at 4 and tries "Hard". The loop
  // stops on npos, or when the only space left is at index 0.
  for (std::size_t Cut = T.size(); Cut != std::u16string_view::npos && Cut > 0;
       Cut = T.rfind(u' ', Cut - 1))
    if (const int ID = List.Find(T.substr(0, Cut)); ID >= 0) return ID;
  return -1;
}

void TPvID3TermFinder::ID3Genres(TPvID3TermList& AStrings, bool InclWinampGenres) const {
  AStrings.clear();
  // The empty GenreNone entry leads the list only in the extended range.
  if (InclWinampGenres) AStrings.push_back({std::u16string(), GenreNone});
  // Items are already in collation order, so the result is sorted; IDs past the bound are left
  // out.
  for (const auto& [Name, ID] : Genres().Items)
    if (ID <= GenreIDBound(InclWinampGenres)) AStrings.push_back({std::u16string(Name), ID});
}

int TPvID3TermFinder::ISO_639_2CodeToIndex(std::string_view ACode) const {
  return LanguageCodes().Find(ACode);
}

int TPvID3TermFinder::ISO_639_2NameToIndex(std::u16string_view AName) const {
  return LanguageNames().Find(AName);
}

void TPvID3TermFinder::ISO_639_2Names(TPvID3TermList& AStrings) const {
  const TTextTerms& List = LanguageNames();
  AStrings.clear();
  AStrings.reserve(List.Items.size());
  for (const auto& [Name, Index] : List.Items) AStrings.push_back({std::u16string(Name), Index});
}

TPvID3TermFinder& TermFinderInstance() {
  // A function-local static is initialised once, thread-safely, on the first call.
  static TPvID3TermFinder Instance;
  return Instance;
}
