/*
 * Implements the play counter, popularimeter and ownership frames, each with its registered class
 * info and static lookups through the controller. FindAs, FindOrCreateAs, PvFindFrame and
 * PvCreateFrame do the searching and creating. Each Assign copies the class's own fields only when
 * the source is the same class, then always hands the source on to TPvID3Frame::Assign. Each Clear
 * resets its fields before the base Clear. Each VisitBody gives a TPvID3FieldVisitor the fields in
 * the order they lie in the frame body.
 */
#include "id3/PvId3StructuredFrames.h"

#include "id3/PvId3Controller.h"

// Each class's static ClassInfo is built from the class itself plus its name string, and
// FrameClass answers its address.
const TPvID3FrameClassInfo TPvID3PlayCounterFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3PlayCounterFrame>("TPvID3PlayCounterFrame");
const TPvID3FrameClassInfo TPvID3PopularimeterFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3PopularimeterFrame>("TPvID3PopularimeterFrame");
const TPvID3FrameClassInfo TPvID3OwnershipFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3OwnershipFrame>("TPvID3OwnershipFrame");

namespace {

// A null controller counts as having no frame yet, so adding is allowed without one.
bool NoFrameYet(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return AController == nullptr || !AController->HasFrame(AFrameID);
}

}  // namespace

// --- TPvID3PlayCounterFrame ------------------------------------------------------------------

TPvID3PlayCounterFrame* TPvID3PlayCounterFrame::Find(TPvID3Controller* AController) {
  return FindAs<TPvID3PlayCounterFrame>(AController, fiPlayCounter);
}

TPvID3PlayCounterFrame* TPvID3PlayCounterFrame::FindOrCreate(TPvID3Controller* AController) {
  return FindOrCreateAs<TPvID3PlayCounterFrame>(AController, fiPlayCounter);
}

// AFrameID passes whenever the controller holds no frame with that ID.
bool TPvID3PlayCounterFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return NoFrameYet(AController, AFrameID);
}

void TPvID3PlayCounterFrame::Assign(const TPvPersistent* ASource) {
  // Only another play counter supplies a counter; any other source leaves FCounter alone but still
  // reaches the base Assign.
  if (const auto* Source = dynamic_cast<const TPvID3PlayCounterFrame*>(ASource)) FCounter = Source->FCounter;
  TPvID3Frame::Assign(ASource);
}

bool TPvID3PlayCounterFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Any other frame of this kind with fiPlayCounter has the same identity: there is one per ID, so
  // there is nothing else to compare.
  return PvSameKindOfFrame<TPvID3Frame>(*this, AFrame, fiPlayCounter) != nullptr;
}

void TPvID3PlayCounterFrame::Clear() {
  FCounter = 0;
  TPvID3Frame::Clear();
}

// --- TPvID3PopularimeterFrame ----------------------------------------------------------------

TPvID3PopularimeterFrame* TPvID3PopularimeterFrame::Find(TPvID3Controller* AController) {
  return FindAs<TPvID3PopularimeterFrame>(AController, fiPopularimeter);
}

TPvID3PopularimeterFrame* TPvID3PopularimeterFrame::Find(TPvID3Controller* AController,
                                                         std::string_view AEmailAddress) {
  // The address must match byte for byte: no case folding and no trimming.
  return PvFindFrame<TPvID3PopularimeterFrame>(AController, fiPopularimeter, [&](const TPvID3PopularimeterFrame& F) {
    return F.FEMailAddress == AEmailAddress;
  });
}

TPvID3PopularimeterFrame* TPvID3PopularimeterFrame::FindOrCreate(TPvID3Controller* AController) {
  return FindOrCreateAs<TPvID3PopularimeterFrame>(AController, fiPopularimeter);
}

TPvID3PopularimeterFrame* TPvID3PopularimeterFrame::FindOrCreate(TPvID3Controller* AController,
                                                                 std::string_view AEmailAddress) {
  // Creation only happens after the address lookup fails. The new frame takes the address, so the
  // next call with it finds this frame.
  if (TPvID3PopularimeterFrame* Found = Find(AController, AEmailAddress)) return Found;
  auto* Frame = PvCreateFrame<TPvID3PopularimeterFrame>(AController, fiPopularimeter);
  Frame->SetEMailAddress(std::string(AEmailAddress));
  return Frame;
}

// The controller is not consulted here. Frames with the same address are told apart by
// HasSameIdentityAs.
bool TPvID3PopularimeterFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) {
  return AFrameID == fiPopularimeter;
}

void TPvID3PopularimeterFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3PopularimeterFrame*>(ASource)) {
    FRating = Source->FRating;
    FCounter = Source->FCounter;
    FEMailAddress = Source->FEMailAddress;
  }
  TPvID3Frame::Assign(ASource);
}

bool TPvID3PopularimeterFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Identity is the kind plus the exact e-mail address. Two popularimeters with different
  // addresses are distinct; two with empty addresses are the same.
  const auto* Other = PvSameKindOfFrame<TPvID3PopularimeterFrame>(*this, AFrame, fiPopularimeter);
  return Other != nullptr && Other->FEMailAddress == FEMailAddress;
}

void TPvID3PopularimeterFrame::Clear() {
  FRating = 0;
  FCounter = 0;
  FEMailAddress.clear();
  TPvID3Frame::Clear();
}

void TPvID3PopularimeterFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // Body order: the address as a zero-terminated byte string, one rating byte, then the counter.
  AVisitor.ByteString(FEMailAddress, true);
  AVisitor.Byte(FRating);
  // Absent (or wider than 4 bytes) when reading: 0.
  AVisitor.Counter(FCounter);
}

// --- TPvID3OwnershipFrame --------------------------------------------------------------------

TPvID3OwnershipFrame* TPvID3OwnershipFrame::Find(TPvID3Controller* AController) {
  return FindAs<TPvID3OwnershipFrame>(AController, fiOwnership);
}

TPvID3OwnershipFrame* TPvID3OwnershipFrame::FindOrCreate(TPvID3Controller* AController) {
  return FindOrCreateAs<TPvID3OwnershipFrame>(AController, fiOwnership);
}

bool TPvID3OwnershipFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // Both the ID and the absence of an existing ownership frame are required.
  return AFrameID == fiOwnership && NoFrameYet(AController, fiOwnership);
}

void TPvID3OwnershipFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3OwnershipFrame*>(ASource)) {
    FPricePayed = Source->FPricePayed;
    FSeller = Source->FSeller;
    FDateOfPurch = Source->FDateOfPurch;
  }
  TPvID3Frame::Assign(ASource);
}

bool TPvID3OwnershipFrame::IsVersionSupported(TPvID3Version AVersion) const {
  // FrameKeptInVersion decides per version rather than a fixed answer here.
  return FrameKeptInVersion(fiOwnership, AVersion);
}

bool TPvID3OwnershipFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Like the play counter, any other ownership frame shares the identity, since one per tag is
  // allowed.
  return PvSameKindOfFrame<TPvID3Frame>(*this, AFrame, fiOwnership) != nullptr;
}

void TPvID3OwnershipFrame::Clear() {
  FPricePayed.clear();
  FSeller.clear();
  FDateOfPurch = 0;
  TPvID3Frame::Clear();
}

void TPvID3OwnershipFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // The encoding byte comes first but governs only the seller. The price is a plain byte string in
  // any encoding.
  AVisitor.EncodingByte();
  AVisitor.ByteString(FPricePayed, true);
  AVisitor.Date(FDateOfPurch);
  // The seller is the only field written in the frame's text encoding, and it comes last in the
  // body.
  AVisitor.Text(FSeller, false);
}
