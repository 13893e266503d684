/*
 * Checks the identifier and class tables at compile time and converts between frame IDs and their
 * 3- or 4-character identifiers. The static_asserts fail the build when a row leaves ordinal
 * order, an identifier is malformed or repeated, or a class claims a version whose identifier
 * column is empty. Because of this, FrameIDToText can index FrameIDTexts by ID without searching.
 * Text-to-ID lookups go to the term finder.
 */
#include "id3/PvId3FrameIds.h"

#include <algorithm>

#include "id3/PvId3Errors.h"
#include "id3/PvId3TermFinder.h"

namespace {
// An empty text stands for a version without an identifier, so it passes; "TIT2" at length 4
// passes, while "tit2" fails on case.
constexpr bool WellFormed(std::string_view AText, std::size_t ALength) {
  if (AText.empty()) return true;
  if (AText.size() != ALength) return false;
  for (char C : AText)
    if (!IsFrameIDChar(C)) return false;
  return true;
}

constexpr bool TextsInOrdinalOrder() {
  for (std::size_t I = 0; I < std::size(FrameIDTexts); ++I)
    if (FrameIDTexts[I].ID != I || !WellFormed(FrameIDTexts[I].Short, 3) ||
        !WellFormed(FrameIDTexts[I].Long, 4))
      return false;
  return true;
}

// Counts the non-empty entries of one column but answers 0 as soon as one equals an earlier row's,
// so the count asserts below also catch duplicates.
template <std::string_view TPvID3FrameIDText::*Column>
constexpr std::size_t CountUnique() {
  std::size_t Count = 0;
  for (std::size_t I = 0; I < std::size(FrameIDTexts); ++I) {
    std::string_view Text = FrameIDTexts[I].*Column;
    if (Text.empty()) continue;
    for (std::size_t J = 0; J < I; ++J)
      if (FrameIDTexts[J].*Column == Text) return 0;
    ++Count;
  }
  return Count;
}

// A class keeps a value only in the versions that have an identifier for it.
constexpr bool ClassesInOrdinalOrder() {
  for (std::size_t I = 0; I < std::size(FrameClassTable); ++I) {
    const TPvID3FrameClassEntry& E = FrameClassTable[I];
    if (E.ID != I) return false;
    if (E.Kind == fckNone || E.Kind == fckSkip) continue;
    if (E.Versions.Contains(ive2_2) && FrameIDTexts[I].Short.empty()) return false;
    if ((E.Versions.Contains(ive2_3) || E.Versions.Contains(ive2_4)) &&
        FrameIDTexts[I].Long.empty())
      return false;
  }
  return true;
}
}  // namespace

static_assert(std::size(FrameIDTexts) == PvID3FrameIDCount);
static_assert(std::size(FrameClassTable) == PvID3FrameIDCount);
static_assert(TextsInOrdinalOrder());
static_assert(ClassesInOrdinalOrder());
static_assert(CountUnique<&TPvID3FrameIDText::Long>() == 92);
static_assert(CountUnique<&TPvID3FrameIDText::Short>() == 68);

namespace {
constexpr const char* FrameIDSizeError = "Frame ID size can only be 3 or 4";

bool AllZero(std::string_view AText) {
  return std::all_of(AText.begin(), AText.end(), [](char C) { return C == 0; });
}
}  // namespace

std::string FrameIDToText(TPvID3FrameID AFrameID, int ASize) {
  if (ASize != 3 && ASize != 4) throw EPvException(FrameIDSizeError);
  // Starts as zero bytes, so an ID with no identifier at that size (fiMood at size 3) or one past
  // the table comes out all zero, which TextToFrameID reads back as fiPaddingFrame.
  std::string Text(static_cast<std::size_t>(ASize), '\0');
  if (AFrameID < PvID3FrameIDCount) {
    const TPvID3FrameIDText& Row = FrameIDTexts[AFrameID];
    const std::string_view Known = ASize == 3 ? Row.Short : Row.Long;
    std::copy(Known.begin(), Known.end(), Text.begin());
  }
  return Text;
}

TPvID3FrameID TextToFrameID(std::string_view AText) {
  if (AText.empty()) return fiPaddingFrame;
  if (AText.size() != 3 && AText.size() != 4) return fiErrorFrame;
  // Tested after the length check, so three or four zero bytes give fiPaddingFrame rather than
  // fiErrorFrame.
  if (AllZero(AText)) return fiPaddingFrame;
  const TPvID3TermFinder& Finder = TermFinderInstance();
  return AText.size() == 3 ? Finder.ID3ShortTextToFrameID(AText)
                           : Finder.ID3LongTextToFrameID(AText);
}

int FrameIDLength(TPvID3Version AVersion) {
  switch (AVersion) {
    case ive2_2: return 3;
    case ive2_3:
    case ive2_4: return 4;
    default: throw EPvID3Error(PvID3Msg::UnknownVersion);
  }
}
