/*
 * Implements the free-text and link user frames, of which a tag may hold any number. Both find
 * their frames by position through one shared lookup, and FindOrCreate adds a frame only when that
 * lookup gives nothing. Assign and Clear handle the frame's own fields before passing on to
 * TPvID3Frame, and VisitBody describes the body once for both reading and writing.
 */
#include "id3/PvId3UserFrames.h"

#include <algorithm>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3TextFrames.h"

const TPvID3FrameClassInfo TPvID3UserFrame::ClassInfo = PvID3FrameClassInfo<TPvID3UserFrame>("TPvID3UserFrame");
const TPvID3FrameClassInfo TPvID3URLUserFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3URLUserFrame>("TPvID3URLUserFrame");

namespace {

template <class TFrame>
TFrame* FindAtPosition(TPvID3Controller* AController, TPvID3FrameID AFrameID, int AIndex) {
  // Left counts down once per frame the predicate is asked about, and the frame asked about while
  // it is 0 is taken: AIndex 2 gives the third frame, and -1 the first.
  int Left = std::max(AIndex, 0);
  TPvID3Frame* Found = PvFindFrameIf(AController, AFrameID, [&](const TPvID3Frame&) { return Left-- == 0; });
  // Null when nothing was found or when the frame found is not a TFrame.
  return dynamic_cast<TFrame*>(Found);
}

template <class TFrame>
TFrame* FindAtPositionOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID, int AIndex) {
  if (AController == nullptr) throw EPvID3Error(PvID3Msg::NoController);
  // AIndex only selects an existing frame. On a tag with two such frames, index 5 finds nothing
  // and one new frame is created.
  if (TFrame* Found = FindAtPosition<TFrame>(AController, AFrameID, AIndex)) return Found;
  return PvCreateFrame<TFrame>(AController, AFrameID);
}

}  // namespace

// --- TPvID3UserFrame -------------------------------------------------------------------------

TPvID3UserFrame* TPvID3UserFrame::Find(TPvID3Controller* AController, int AIndex) {
  return FindAtPosition<TPvID3UserFrame>(AController, fiUserText, AIndex);
}

TPvID3UserFrame* TPvID3UserFrame::FindOrCreate(TPvID3Controller* AController, int AIndex) {
  return FindAtPositionOrCreate<TPvID3UserFrame>(AController, fiUserText, AIndex);
}

void TPvID3UserFrame::SetDescription(const std::u16string& AValue) { PvSetFrameField(*this, FDescription, AValue); }

void TPvID3UserFrame::SetValue(const std::u16string& AValue) { PvSetFrameField(*this, FValue, AValue); }

bool TPvID3UserFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) { return AFrameID == fiUserText; }

void TPvID3UserFrame::Assign(const TPvPersistent* ASource) {
  // Fields are copied only from a source of the same class; any other source still reaches the
  // base Assign.
  if (const auto* Source = dynamic_cast<const TPvID3UserFrame*>(ASource)) {
    FValue = Source->FValue;
    FDescription = Source->FDescription;
  }
  TPvID3Frame::Assign(ASource);
}

bool TPvID3UserFrame::NeedsUnicode() const { return TextNeedsUnicode(FDescription) || TextNeedsUnicode(FValue); }

void TPvID3UserFrame::Clear() {
  FDescription.clear();
  FValue.clear();
  TPvID3Frame::Clear();
}

void TPvID3UserFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  AVisitor.EncodingByte();
  AVisitor.Text(FDescription, true);
  // Filled here only when writing; when reading, VisitTextValues fills it from the body.
  std::vector<std::u16string> Values;
  if (!AVisitor.Reading()) Values = SplitValues(FValue);
  VisitTextValues(AVisitor, Values, false);
  // Several values read from one frame are joined back into the single FValue, the inverse of
  // SplitValues above.
  if (AVisitor.Reading()) FValue = JoinValues(Values);
}

// --- TPvID3URLUserFrame ----------------------------------------------------------------------

TPvID3URLUserFrame* TPvID3URLUserFrame::Find(TPvID3Controller* AController, int AIndex) {
  return FindAtPosition<TPvID3URLUserFrame>(AController, fiWWWUser, AIndex);
}

TPvID3URLUserFrame* TPvID3URLUserFrame::FindOrCreate(TPvID3Controller* AController, int AIndex) {
  return FindAtPositionOrCreate<TPvID3URLUserFrame>(AController, fiWWWUser, AIndex);
}

void TPvID3URLUserFrame::SetDescription(const std::u16string& AValue) { PvSetFrameField(*this, FDescription, AValue); }

void TPvID3URLUserFrame::SetURL(const std::string& AValue) { PvSetFrameField(*this, FURL, AValue); }

bool TPvID3URLUserFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) { return AFrameID == fiWWWUser; }

void TPvID3URLUserFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3URLUserFrame*>(ASource)) {
    FDescription = Source->FDescription;
    FURL = Source->FURL;
  }
  TPvID3Frame::Assign(ASource);
}

// The URL is not checked because it is kept as 8-bit bytes and never needs a Unicode encoding.
bool TPvID3URLUserFrame::NeedsUnicode() const { return TextNeedsUnicode(FDescription); }

bool TPvID3URLUserFrame::CheckFrame(TPvID3HandleError AHandleError) { return CheckURL(*this, FURL, AHandleError); }

void TPvID3URLUserFrame::Clear() {
  FDescription.clear();
  FURL.clear();
  TPvID3Frame::Clear();
}

void TPvID3URLUserFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // The head matches the text frame's, but the link is visited as a byte string rather than as
  // text in the frame's encoding.
  AVisitor.EncodingByte();
  AVisitor.Text(FDescription, true);
  AVisitor.ByteString(FURL, false);
}
