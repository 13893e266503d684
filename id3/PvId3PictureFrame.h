#pragma once
// The attached picture (APIC, PIC in ID3v2.2) and its exchange with picture objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Picture.h"

// Ordinals are the picture-type byte of the frame.
enum TPvID3PictureType : uint8_t {
  ptOther, ptFileIcon, ptOtherFileIcon, ptCoverFront, ptCoverBack, ptLeafletPage, ptMedia,
  ptLeadArtist, ptArtist, ptConductor, ptBand, ptComposer, ptLyricist, ptRecordingLocation,
  ptDuringRecording, ptDuringPerformance, ptMovieVideoScreenCapture, ptBrightColouredFish,
  ptIllustration, ptBandLogotype, ptPublisherLogotype
};

// Texts longer than AMaxLength UTF-16 units: heAutoCorrect cuts them, heRaise raises the frame
// error "'%s' is an invalid value. String is too long", heBoolean leaves them; all answer false.
bool CheckMaxLength(const TPvID3Frame& AFrame, std::u16string& AText, size_t AMaxLength,
                    TPvID3HandleError AHandleError);

// In ID3v2.2 the MIME type is stored as a 3-character image format ("JPG") and read back
// into a MIME type, so MIMEType always holds a MIME type (or "-->" for a linked picture).
class TPvID3PictureFrame : public TPvID3BinaryFrame {
public:
  using TPvID3BinaryFrame::TPvID3BinaryFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static constexpr size_t MaxDescriptionLength = 64;

  // The first picture of that type.
  static TPvID3PictureFrame* Find(TPvID3Controller* AController, TPvID3PictureType AType);
  static TPvID3PictureFrame* FindOrCreate(TPvID3Controller* AController, TPvID3PictureType AType);
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& MIMEType() const { return FMIMEType; }
  void SetMIMEType(const std::string& AValue) { PvSetFrameField(*this, FMIMEType, AValue); }
  TPvID3PictureType PictureType() const { return FPictureType; }
  // Stored without notification.
  void SetPictureType(TPvID3PictureType AValue) { FPictureType = AValue; }
  const std::u16string& Description() const { return FDescription; }
  void SetDescription(const std::u16string& AValue) { PvSetFrameField(*this, FDescription, AValue); }
  const std::string& URL() const { return FURL; }
  void SetURL(const std::string& AValue) { PvSetFrameField(*this, FURL, AValue); }

  // A picture or graphic gives its encoded bytes (an empty one empties the data); MIME type,
  // picture type and description stay. Another picture frame gives everything.
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool NeedsUnicode() const override;
  // The description's length.
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  // Into a picture (its class chosen by the extension of the MIME type) or a graphic, in
  // memory. Never raises for those: bytes they cannot take leave them empty.
  void AssignTo(TPvPersistent* ADest) const override;
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  // A link and no data: written with "-->" and the link in place of the data.
  bool IsURLOnly() const { return DataSize() == 0 && !FURL.empty(); }
  // The version the body is read in or written for.
  TPvID3Version LayoutVersion(const TPvID3FieldVisitor& AVisitor) const;

  std::string FMIMEType;
  TPvID3PictureType FPictureType = ptOther;
  std::u16string FDescription;
  std::string FURL;
};
