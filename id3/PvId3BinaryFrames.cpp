/*
 * Implements the raw-byte frames and the helpers their lookups share. Each class exposes a
 * ClassInfo object, which FrameClass returns. Finds walk the controller's frames of one identifier
 * through PvFindFrameIf, filtered by class and by a key field (content description or owner ID).
 * FindOrCreate creates a frame and sets that key when none matches. VisitBody hands the body
 * fields to the visitor in wire order, ending with the data. HasSameIdentityAs and CanAddFrame
 * together decide which duplicates a tag may hold.
 */
#include "id3/PvId3BinaryFrames.h"

#include <algorithm>
#include <cstring>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "platform/PvCodePage.h"

// The name string is bound here to each class's ClassInfo, which FrameClass returns.
const TPvID3FrameClassInfo TPvID3BinaryFrame::ClassInfo = PvID3FrameClassInfo<TPvID3BinaryFrame>("TPvID3BinaryFrame");
const TPvID3FrameClassInfo TPvID3GeneralObjFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3GeneralObjFrame>("TPvID3GeneralObjFrame");
const TPvID3FrameClassInfo TPvID3AudioEncryptionFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3AudioEncryptionFrame>("TPvID3AudioEncryptionFrame");

bool PvCheckAnswer(TPvID3Frame& AFrame, bool AValid, TPvID3HandleError AHandleError) {
  if (AValid) return true;
  // Only heAutoCorrect turns an invalid frame into a true answer. The size is recomputed so that
  // it matches the repaired fields.
  if (AHandleError != heAutoCorrect) return false;
  AFrame.RecalcFrameSize();
  return true;
}

// Above U+00FF, or beyond what the 8-bit page in use can hold: either way ISO-8859-1
// would lose the character.
bool PvNeedsUnicode(std::u16string_view AText) {
  // The check against 0xFF comes first; AnsiCanHold then covers characters in range that the
  // current code page lacks.
  for (char16_t C : AText)
    if (C > 0xFF || !AnsiCanHold(C)) return true;
  return false;
}

TPvID3Frame* PvFindFrameIf(TPvID3Controller* AController, TPvID3FrameID AFrameID,
                           const std::function<bool(const TPvID3Frame&)>& AMatch) {
  if (AController == nullptr || !AController->Active()) return nullptr;
  TPvID3Frame* Frame = nullptr;
  // FindNextFrame starts from the first frame when Frame is null and continues from the last one
  // found, so frames are tested in list order.
  while (AController->FindNextFrame(AFrameID, Frame))
    if (AMatch(*Frame)) return Frame;
  return nullptr;
}

// --- TPvID3BinaryFrame -----------------------------------------------------------------------

TPvID3BinaryFrame* TPvID3BinaryFrame::Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return FindAs<TPvID3BinaryFrame>(AController, AFrameID);
}

TPvID3BinaryFrame* TPvID3BinaryFrame::FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return FindOrCreateAs<TPvID3BinaryFrame>(AController, AFrameID);
}

bool TPvID3BinaryFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // Only a second MCDI is refused. Without a controller there is nothing to check, so it is
  // allowed.
  return AFrameID != fiCDID || AController == nullptr || !AController->HasFrame(fiCDID);
}

bool TPvID3BinaryFrame::SetData(const void* AP, uint32_t ASize) {
  // A null buffer with size 0 empties the data. Changed runs even when the bytes are unchanged.
  if (AP == nullptr && ASize != 0) return false;
  if (AP != nullptr)
    FData.assign(static_cast<const char*>(AP), ASize);
  else
    FData.clear();
  Changed();
  return true;
}

void TPvID3BinaryFrame::SetData(std::string ABytes) {
  // Changed runs unconditionally here too.
  FData = std::move(ABytes);
  Changed();
}

bool TPvID3BinaryFrame::GetData(void* AP, uint32_t ASize) const {
  if (AP == nullptr) return false;
  // Copies min(ASize, DataSize). For example, a 10-byte buffer with 4 data bytes receives 4, and
  // the remaining 6 are left untouched. The result is true even when fewer bytes are copied.
  std::memcpy(AP, FData.data(), std::min<size_t>(ASize, FData.size()));
  return true;
}

void TPvID3BinaryFrame::LoadFromStream(TPvStream& AStream) {
  // The stream is rewound, so the whole stream is read whatever its position was. A negative size
  // is treated as 0.
  AStream.SetPosition(0);
  std::string Bytes(static_cast<size_t>(std::max<int64_t>(AStream.Size(), 0)), '\0');
  AStream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  SetData(std::move(Bytes));
}

void TPvID3BinaryFrame::LoadFromFile(const std::string& AFileName) {
  // The file is opened read-only and closed when Stream leaves scope.
  TPvFileStream Stream(AFileName, TPvFileMode::fmOpenRead);
  LoadFromStream(Stream);
}

void TPvID3BinaryFrame::SaveToStream(TPvStream& AStream) const {
  // Empty data writes nothing.
  if (!FData.empty()) AStream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TPvID3BinaryFrame::SaveToFile(const std::string& AFileName) const {
  TPvFileStream Stream(AFileName, TPvFileMode::fmCreate);
  SaveToStream(Stream);
}

void TPvID3BinaryFrame::Assign(const TPvPersistent* ASource) {
  // The data is copied only from another binary frame; the base Assign then copies the common
  // frame fields.
  if (const auto* Source = dynamic_cast<const TPvID3BinaryFrame*>(ASource)) FData = Source->FData;
  TPvID3Frame::Assign(ASource);
}

bool TPvID3BinaryFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Any two MCDI frames count as the same frame, so a tag keeps one. For other identifiers this
  // base rule never matches.
  return AFrame != nullptr && FrameID() == fiCDID && AFrame->FrameID() == fiCDID;
}

void TPvID3BinaryFrame::Clear() {
  FData.clear();
  TPvID3Frame::Clear();
}

void TPvID3BinaryFrame::VisitBody(TPvID3FieldVisitor& AVisitor) { VisitData(AVisitor); }

// Whatever remains of the body after the fields visited before it is the data.
void TPvID3BinaryFrame::VisitData(TPvID3FieldVisitor& AVisitor) { AVisitor.Rest(FData); }

// --- TPvID3GeneralObjFrame -------------------------------------------------------------------

TPvID3GeneralObjFrame* TPvID3GeneralObjFrame::Find(TPvID3Controller* AController) {
  return FindAs<TPvID3GeneralObjFrame>(AController, fiGeneralObject);
}

TPvID3GeneralObjFrame* TPvID3GeneralObjFrame::Find(TPvID3Controller* AController,
                                                   std::u16string_view AContentDescription) {
  // The lambda takes the typed frame, so frames of other classes with this identifier are skipped.
  return PvFindFrame<TPvID3GeneralObjFrame>(AController, fiGeneralObject, [&](const TPvID3GeneralObjFrame& F) {
    return F.FContentDescription == AContentDescription;
  });
}

TPvID3GeneralObjFrame* TPvID3GeneralObjFrame::FindOrCreate(TPvID3Controller* AController) {
  return FindOrCreateAs<TPvID3GeneralObjFrame>(AController, fiGeneralObject);
}

TPvID3GeneralObjFrame* TPvID3GeneralObjFrame::FindOrCreate(TPvID3Controller* AController,
                                                           std::u16string_view AContentDescription) {
  if (TPvID3GeneralObjFrame* Found = Find(AController, AContentDescription)) return Found;
  auto* Frame = PvCreateFrame<TPvID3GeneralObjFrame>(AController, fiGeneralObject);
  // Setting the description makes a later Find with the same key return this frame.
  Frame->SetContentDescription(std::u16string(AContentDescription));
  return Frame;
}

bool TPvID3GeneralObjFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // Several GEOB frames may coexist; other identifiers follow the binary rule.
  return AFrameID == fiGeneralObject || TPvID3BinaryFrame::CanAddFrame(AController, AFrameID);
}

void TPvID3GeneralObjFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3GeneralObjFrame*>(ASource)) {
    FContentDescription = Source->FContentDescription;
    FMIMEType = Source->FMIMEType;
    FFileName = Source->FFileName;
  }
  TPvID3BinaryFrame::Assign(ASource);
}

bool TPvID3GeneralObjFrame::IsEmpty() const {
  // Empty only when the data and all three text fields are empty.
  return TPvID3BinaryFrame::IsEmpty() && FMIMEType.empty() && FFileName.empty() && FContentDescription.empty();
}

bool TPvID3GeneralObjFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Two GEOB frames are the same frame when their descriptions match exactly. Otherwise the MCDI
  // rule applies.
  if (const auto* Other = PvSameKindOfFrame<TPvID3GeneralObjFrame>(*this, AFrame, fiGeneralObject))
    return Other->FContentDescription == FContentDescription;
  return TPvID3BinaryFrame::HasSameIdentityAs(AFrame);
}

bool TPvID3GeneralObjFrame::NeedsUnicode() const {
  // The MIME type is not checked here because it is kept as bytes, not as UTF-16 text.
  return PvNeedsUnicode(FFileName) || PvNeedsUnicode(FContentDescription);
}

void TPvID3GeneralObjFrame::Clear() {
  FContentDescription.clear();
  FMIMEType.clear();
  FFileName.clear();
  TPvID3BinaryFrame::Clear();
}

void TPvID3GeneralObjFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  // The encoding byte comes first, then the MIME type, the file name, the description and finally
  // the raw data.
  AVisitor.EncodingByte();
  AVisitor.ByteString(FMIMEType, true);
  AVisitor.Text(FFileName, true);
  AVisitor.Text(FContentDescription, true);
  VisitData(AVisitor);
}

// --- TPvID3AudioEncryptionFrame --------------------------------------------------------------

TPvID3AudioEncryptionFrame* TPvID3AudioEncryptionFrame::Find(TPvID3Controller* AController,
                                                             std::string_view AOwnerID) {
  return PvFindFrame<TPvID3AudioEncryptionFrame>(AController, fiAudioCrypto, [&](const TPvID3AudioEncryptionFrame& F) {
    // Owner identifiers are compared byte for byte, with no folding of case.
    return F.FOwnerID == AOwnerID;
  });
}

TPvID3AudioEncryptionFrame* TPvID3AudioEncryptionFrame::FindOrCreate(TPvID3Controller* AController,
                                                                     std::string_view AOwnerID) {
  if (TPvID3AudioEncryptionFrame* Found = Find(AController, AOwnerID)) return Found;
  auto* Frame = PvCreateFrame<TPvID3AudioEncryptionFrame>(AController, fiAudioCrypto);
  Frame->SetOwnerID(std::string(AOwnerID));
  return Frame;
}

bool TPvID3AudioEncryptionFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  // Several AENC frames may coexist; other identifiers follow the binary rule.
  return AFrameID == fiAudioCrypto || TPvID3BinaryFrame::CanAddFrame(AController, AFrameID);
}

void TPvID3AudioEncryptionFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3AudioEncryptionFrame*>(ASource)) {
    FOwnerID = Source->FOwnerID;
    FPreviewStart = Source->FPreviewStart;
    FPreviewLength = Source->FPreviewLength;
  }
  TPvID3BinaryFrame::Assign(ASource);
}

bool TPvID3AudioEncryptionFrame::IsEmpty() const {
  // Empty only when the data, the owner and both preview values are all empty or zero.
  return TPvID3BinaryFrame::IsEmpty() && FOwnerID.empty() && FPreviewStart == 0 && FPreviewLength == 0;
}

bool TPvID3AudioEncryptionFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Two AENC frames are the same frame when their owner identifiers match; otherwise the MCDI rule
  // applies.
  if (const auto* Other = PvSameKindOfFrame<TPvID3AudioEncryptionFrame>(*this, AFrame, fiAudioCrypto))
    return Other->FOwnerID == FOwnerID;
  return TPvID3BinaryFrame::HasSameIdentityAs(AFrame);
}

void TPvID3AudioEncryptionFrame::Clear() {
  FOwnerID.clear();
  FPreviewStart = FPreviewLength = 0;
  TPvID3BinaryFrame::Clear();
}

void TPvID3AudioEncryptionFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  AVisitor.ByteString(FOwnerID, true);
  // A body that ends after the owner keeps its preview values and data cleared.
  if (!AVisitor.Has(4)) return;
  AVisitor.Word(FPreviewStart);
  AVisitor.Word(FPreviewLength);
  VisitData(AVisitor);
}
