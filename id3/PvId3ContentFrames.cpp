/*
 * Implements the language-tagged text frames: one class serves comments and unsynchronised lyrics
 * with a language, description and text, and another serves the terms of use with a language and
 * text. Each class answers the frame hooks for finding or creating itself in a controller,
 * deciding whether another may be added, copying, emptiness, identity, Unicode need, checking and
 * clearing. Each also walks its body fields in storage order for a field visitor. Both classes
 * check their language through the shared CheckLanguage.
 */
#include "id3/PvId3ContentFrames.h"

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Languages.h"

// Class descriptors handed out by FrameClass; the strings given here are their names.
const TPvID3FrameClassInfo TPvID3ContentFrame::ClassInfo = PvID3FrameClassInfo<TPvID3ContentFrame>("TPvID3ContentFrame");
const TPvID3FrameClassInfo TPvID3TermsOfUseFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3TermsOfUseFrame>("TPvID3TermsOfUseFrame");

namespace {
// Accepted without a table lookup, and counted as no language by the content frame's IsEmpty.
constexpr std::string_view NoLanguage = "XXX";
}  // namespace

bool CheckLanguage(const TPvID3Frame& AFrame, std::string& ALanguage, TPvID3HandleError AHandleError) {
  if (ALanguage == NoLanguage) return true;
  if (IsLanguageCode(ALanguage)) {
    // Only auto-correction lower-cases ASCII letters, so an accepted "Eng" is stored as "eng"; the
    // other modes leave the value alone.
    if (AHandleError == heAutoCorrect)
      for (char& C : ALanguage) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
    return true;
  }
  // Both lambdas are handed over unrun: the first corrects the value to "XXX" and the second
  // builds the message; which one runs is decided by CheckRoutineResult for the given mode.
  return CheckRoutineResult(
      AFrame, false, AHandleError, [&] { ALanguage = NoLanguage; },
      [&] { return PvFormat(PvID3Msg::InvalidLanguage, {ALanguage}); });
}

// --- TPvID3ContentFrame ----------------------------------------------------------------------

TPvID3ContentFrame* TPvID3ContentFrame::Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return FindAs<TPvID3ContentFrame>(AController, AFrameID);
}

TPvID3ContentFrame* TPvID3ContentFrame::FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return FindOrCreateAs<TPvID3ContentFrame>(AController, AFrameID);
}

bool TPvID3ContentFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) {
  // Only the ID is tested and the controller is ignored, so comments and lyrics have no count
  // limit.
  return AFrameID == fiComment || AFrameID == fiUnsyncedLyrics;
}

void TPvID3ContentFrame::Assign(const TPvPersistent* ASource) {
  // Own fields are copied only from the same class; the base Assign runs for every source.
  if (const auto* Source = dynamic_cast<const TPvID3ContentFrame*>(ASource)) {
    FLanguage = Source->FLanguage;
    FText = Source->FText;
    FDescription = Source->FDescription;
  }
  TPvID3Frame::Assign(ASource);
}

bool TPvID3ContentFrame::IsEmpty() const {
  // A language of "XXX" counts as unset, so a frame that holds only that language is empty.
  return (FLanguage.empty() || FLanguage == NoLanguage) && FText.empty() && FDescription.empty();
}

bool TPvID3ContentFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  const auto* Other = PvSameKindOfFrame<TPvID3ContentFrame>(*this, AFrame, FrameID());
  // Text is not compared: two comments that differ only in their text share an identity.
  return Other != nullptr && Other->FLanguage == FLanguage && Other->FDescription == FDescription;
}

bool TPvID3ContentFrame::NeedsUnicode() const { return PvNeedsUnicode(FDescription) || PvNeedsUnicode(FText); }

bool TPvID3ContentFrame::CheckFrame(TPvID3HandleError AHandleError) {
  // The language check's answer is passed through PvCheckAnswer with the same error mode.
  return PvCheckAnswer(*this, CheckLanguage(*this, FLanguage, AHandleError), AHandleError);
}

void TPvID3ContentFrame::Clear() {
  FLanguage.clear();
  FText.clear();
  FDescription.clear();
  TPvID3Frame::Clear();
}

void TPvID3ContentFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // Fields are visited in body order: encoding byte, language, description, then text. The
  // description is passed true and the final text false.
  AVisitor.EncodingByte();
  AVisitor.Language(FLanguage);
  AVisitor.Text(FDescription, true);
  AVisitor.Text(FText, false);
}

// --- TPvID3TermsOfUseFrame -------------------------------------------------------------------

TPvID3TermsOfUseFrame* TPvID3TermsOfUseFrame::Find(TPvID3Controller* AController) {
  return FindAs<TPvID3TermsOfUseFrame>(AController, fiTermsOfUse);
}

TPvID3TermsOfUseFrame* TPvID3TermsOfUseFrame::FindOrCreate(TPvID3Controller* AController) {
  return FindOrCreateAs<TPvID3TermsOfUseFrame>(AController, fiTermsOfUse);
}

bool TPvID3TermsOfUseFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // With no controller the frame may always be added; otherwise only while the tag has no
  // terms-of-use frame yet.
  return AFrameID == fiTermsOfUse && (AController == nullptr || !AController->HasFrame(fiTermsOfUse));
}

void TPvID3TermsOfUseFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3TermsOfUseFrame*>(ASource)) {
    FText = Source->FText;
    FLanguage = Source->FLanguage;
  }
  TPvID3Frame::Assign(ASource);
}

bool TPvID3TermsOfUseFrame::IsVersionSupported(TPvID3Version AVersion) const {
  // Whether the frame exists in a version is decided by the shared frame table, not by this class.
  return FrameKeptInVersion(fiTermsOfUse, AVersion);
}

bool TPvID3TermsOfUseFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Any other terms-of-use frame has the same identity, whatever its language or text.
  return PvSameKindOfFrame<TPvID3Frame>(*this, AFrame, fiTermsOfUse) != nullptr;
}

bool TPvID3TermsOfUseFrame::CheckFrame(TPvID3HandleError AHandleError) {
  return PvCheckAnswer(*this, CheckLanguage(*this, FLanguage, AHandleError), AHandleError);
}

void TPvID3TermsOfUseFrame::Clear() {
  FText.clear();
  FLanguage.clear();
  TPvID3Frame::Clear();
}

void TPvID3TermsOfUseFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // Same order as the content frame, but with no description between language and text.
  AVisitor.EncodingByte();
  AVisitor.Language(FLanguage);
  AVisitor.Text(FText, false);
}
