/*
 * Implements the attached-picture frame: lookup by picture type, the exchange of encoded image
 * bytes with pictures and graphics, and the layout of its body. Assign takes only the bytes from a
 * picture or graphic, but every field from another picture frame. AssignTo loads the bytes into a
 * picture through the class that its MIME type's extension picks. VisitBody serves reading and
 * writing alike through one visitor.
 */
#include "id3/PvId3PictureFrame.h"

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"

const TPvID3FrameClassInfo TPvID3PictureFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3PictureFrame>("TPvID3PictureFrame");

// CheckRoutineResult gets the verdict, the repair and the message as callbacks; with a limit of
// 64, a 70-unit text is cut to its first 64 units when repaired.
bool CheckMaxLength(const TPvID3Frame& AFrame, std::u16string& AText, size_t AMaxLength,
                    TPvID3HandleError AHandleError) {
  return CheckRoutineResult(
      AFrame, AText.size() <= AMaxLength, AHandleError, [&] { AText.resize(AMaxLength); },
      [&] { return PvFormat(PvID3Msg::StringTooLong, {AText}); });
}

TPvID3PictureFrame* TPvID3PictureFrame::Find(TPvID3Controller* AController, TPvID3PictureType AType) {
  return PvFindFrame<TPvID3PictureFrame>(AController, fiPicture,
                                         [&](const TPvID3PictureFrame& F) { return F.FPictureType == AType; });
}

TPvID3PictureFrame* TPvID3PictureFrame::FindOrCreate(TPvID3Controller* AController, TPvID3PictureType AType) {
  if (TPvID3PictureFrame* Found = Find(AController, AType)) return Found;
  auto* Frame = PvCreateFrame<TPvID3PictureFrame>(AController, fiPicture);
  Frame->SetPictureType(AType);
  return Frame;
}

bool TPvID3PictureFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return AFrameID == fiPicture || TPvID3BinaryFrame::CanAddFrame(AController, AFrameID);
}

void TPvID3PictureFrame::Assign(const TPvPersistent* ASource) {
  const TPvGraphic* Graphic = dynamic_cast<const TPvGraphic*>(ASource);
  const auto* Picture = dynamic_cast<const TPvPicture*>(ASource);
  // A picture counts even without a graphic: it then saves nothing, so the frame's data is
  // emptied.
  if (Picture != nullptr) Graphic = Picture->Graphic();
  if (Picture != nullptr || Graphic != nullptr) {
    TPvMemoryStream Stream;
    if (Graphic != nullptr) Graphic->SaveToStream(Stream);
    SetData(std::move(Stream.Bytes()));
    return;
  }
  if (const auto* Source = dynamic_cast<const TPvID3PictureFrame*>(ASource)) {
    FMIMEType = Source->FMIMEType;
    FPictureType = Source->FPictureType;
    FDescription = Source->FDescription;
    FURL = Source->FURL;
  }
  TPvID3BinaryFrame::Assign(ASource);
}

void TPvID3PictureFrame::AssignTo(TPvPersistent* ADest) const {
  auto* Picture = dynamic_cast<TPvPicture*>(ADest);
  auto* Graphic = dynamic_cast<TPvGraphic*>(ADest);
  if (Picture == nullptr && Graphic == nullptr) return TPvID3BinaryFrame::AssignTo(ADest);
  // Without data, or for a linked picture, the destination is cleared through Assign(nullptr)
  // instead of being loaded.
  if (DataSize() == 0 || FMIMEType == PvLinkedPictureMIMEType) return ADest->Assign(nullptr);
  try {
    // The extension comes from the MIME type, so 'image/jpeg' gives '.jpg' and with it the JPEG
    // class.
    if (Picture != nullptr)
      Picture->LoadFromBytes(Data(), MIMETypeToExtension(FMIMEType));
    else
      Graphic->LoadFromBytes(Data());
  } catch (const std::exception&) {
    // What cannot be shown shows nothing rather than the picture it held before.
    ADest->Assign(nullptr);
  }
}

bool TPvID3PictureFrame::IsEmpty() const {
  // The link marker alone does not keep a frame: with no data, link or description, a frame
  // holding only that marker counts as empty.
  return TPvID3BinaryFrame::IsEmpty() && (FMIMEType.empty() || FMIMEType == PvLinkedPictureMIMEType) &&
         FURL.empty() && FDescription.empty();
}

bool TPvID3PictureFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  if (const auto* Other = PvSameKindOfFrame<TPvID3PictureFrame>(*this, AFrame, fiPicture)) {
    if (Other->FPictureType != FPictureType) return false;
    // There is one file icon of each kind, whatever it is called.
    return FPictureType == ptFileIcon || FPictureType == ptOtherFileIcon || Other->FDescription == FDescription;
  }
  return TPvID3BinaryFrame::HasSameIdentityAs(AFrame);
}

bool TPvID3PictureFrame::NeedsUnicode() const { return PvNeedsUnicode(FDescription); }

bool TPvID3PictureFrame::CheckFrame(TPvID3HandleError AHandleError) {
  return PvCheckAnswer(*this, CheckMaxLength(*this, FDescription, MaxDescriptionLength, AHandleError), AHandleError);
}

void TPvID3PictureFrame::Clear() {
  FMIMEType.clear();
  FPictureType = ptOther;
  FDescription.clear();
  FURL.clear();
  TPvID3BinaryFrame::Clear();
}

TPvID3Version TPvID3PictureFrame::LayoutVersion(const TPvID3FieldVisitor& AVisitor) const {
  // Without a controller the 2.3 layout is used; reading follows the tag's version, writing the
  // version the tag will be written in.
  if (Controller() == nullptr) return ive2_3;
  return AVisitor.Reading() ? Controller()->Version() : Controller()->WriteVersion();
}

void TPvID3PictureFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  const bool Reading = AVisitor.Reading();
  // Writing decides a link from the frame's state; reading learns it from the marker it reads.
  const bool Linked = !Reading && IsURLOnly();
  AVisitor.EncodingByte();
  if (LayoutVersion(AVisitor) == ive2_2) {
    // ID3v2.2 stores exactly three bytes of image format in place of a MIME type: writing
    // 'image/png' gives 'PNG', reading 'PNG' gives back 'image/png', and a link writes its marker.
    std::string Format = Reading ? std::string() : MIMETypeToImageFormat(Linked ? PvLinkedPictureMIMEType : FMIMEType);
    AVisitor.FixedBytes(Format, 3);
    if (Reading) FMIMEType = ImageFormatToMIMEType(Format);
  } else if (Linked) {
    std::string Marker(PvLinkedPictureMIMEType);
    AVisitor.ByteString(Marker, true);
  } else {
    AVisitor.ByteString(FMIMEType, true);
  }
  // A body that ends after the MIME type keeps the rest cleared.
  if (!AVisitor.Has(1)) return;
  uint8_t Type = FPictureType;
  AVisitor.Byte(Type);
  // A type byte above 20 (ptPublisherLogotype) reads as ptOther.
  if (Reading) FPictureType = Type <= ptPublisherLogotype ? static_cast<TPvID3PictureType>(Type) : ptOther;
  AVisitor.Text(FDescription, true);
  // The rest holds either the link or the data: reading decides by the MIME type just read,
  // writing by IsURLOnly.
  if (Reading ? FMIMEType == PvLinkedPictureMIMEType : Linked)
    AVisitor.ByteString(FURL, false);
  else
    VisitData(AVisitor);
}
