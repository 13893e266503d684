#pragma once
// Frames around a block of raw bytes: the plain binary frame (MCDI, and the base of the
// picture, object, audio-encryption and skip frames), the general object (GEOB) and the
// audio encryption (AENC). The bytes live in one buffer read straight from the tag.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "id3/PvId3Frame.h"
#include "platform/PvStreams.h"

// Stores AValue in AField and runs the frame's Changed, only when the value differs.
template <class T, class U>
void PvSetFrameField(TPvID3Frame& AFrame, T& AField, U&& AValue) {
  if (AField == AValue) return;
  AField = std::forward<U>(AValue);
  AFrame.Changed();
}

// Whether AOther is of class TFrame and both frames carry AFrameID: the common ground of the
// duplicate rules.
template <class TFrame>
const TFrame* PvSameKindOfFrame(const TPvID3Frame& AFrame, const TPvID3Frame* AOther, TPvID3FrameID AFrameID) {
  if (AOther == nullptr || AFrame.FrameID() != AFrameID || AOther->FrameID() != AFrameID) return nullptr;
  return dynamic_cast<const TFrame*>(AOther);
}

// The answer of a check: true when valid, or when repaired under heAutoCorrect (the frame's
// size is then recomputed); false otherwise.
bool PvCheckAnswer(TPvID3Frame& AFrame, bool AValid, TPvID3HandleError AHandleError);

// Whether a text holds a character the 8-bit code page in use cannot carry.
bool PvNeedsUnicode(std::u16string_view AText);

// The first frame with AFrameID, in list order, that AMatch accepts; nothing without an
// active controller.
TPvID3Frame* PvFindFrameIf(TPvID3Controller* AController, TPvID3FrameID AFrameID,
                           const std::function<bool(const TPvID3Frame&)>& AMatch);

template <class TFrame, class TMatch>
TFrame* PvFindFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID, TMatch AMatch) {
  return static_cast<TFrame*>(PvFindFrameIf(AController, AFrameID, [&](const TPvID3Frame& AFrame) {
    const auto* Typed = dynamic_cast<const TFrame*>(&AFrame);
    return Typed != nullptr && AMatch(*Typed);
  }));
}

class TPvID3BinaryFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  // The first frame with the ID if it is a binary frame of any kind.
  static TPvID3BinaryFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  static TPvID3BinaryFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  // MCDI: only while the tag has none; any other ID: yes.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  uint32_t DataSize() const { return static_cast<uint32_t>(FData.size()); }
  const std::string& Data() const { return FData; }
  // Refuses (false, nothing changed) a missing buffer with a size; else copies ASize bytes
  // from AP (none without a buffer: the data becomes ASize zero bytes), then Changed.
  bool SetData(const void* AP, uint32_t ASize);
  // Takes the bytes over without copying them.
  void SetData(std::string ABytes);
  // Copies at most ASize bytes into AP; false without a buffer.
  bool GetData(void* AP, uint32_t ASize) const;
  // The whole stream, from its start.
  void LoadFromStream(TPvStream& AStream);
  void LoadFromFile(const std::string& AFileName);
  void SaveToStream(TPvStream& AStream) const;
  // Creates or overwrites the file.
  void SaveToFile(const std::string& AFileName) const;

  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override { return FData.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;
  // The rest of the body is the data.
  void VisitData(TPvID3FieldVisitor& AVisitor);

private:
  std::string FData;
};

class TPvID3GeneralObjFrame : public TPvID3BinaryFrame {
public:
  using TPvID3BinaryFrame::TPvID3BinaryFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3GeneralObjFrame* Find(TPvID3Controller* AController);
  // Content descriptions compared exactly.
  static TPvID3GeneralObjFrame* Find(TPvID3Controller* AController, std::u16string_view AContentDescription);
  static TPvID3GeneralObjFrame* FindOrCreate(TPvID3Controller* AController);
  static TPvID3GeneralObjFrame* FindOrCreate(TPvID3Controller* AController,
                                             std::u16string_view AContentDescription);
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& MIMEType() const { return FMIMEType; }
  void SetMIMEType(const std::string& AValue) { PvSetFrameField(*this, FMIMEType, AValue); }
  const std::u16string& FileName() const { return FFileName; }
  void SetFileName(const std::u16string& AValue) { PvSetFrameField(*this, FFileName, AValue); }
  const std::u16string& ContentDescription() const { return FContentDescription; }
  void SetContentDescription(const std::u16string& AValue) { PvSetFrameField(*this, FContentDescription, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool NeedsUnicode() const override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::u16string FContentDescription;
  std::string FMIMEType;
  std::u16string FFileName;
};

class TPvID3AudioEncryptionFrame : public TPvID3BinaryFrame {
public:
  using TPvID3BinaryFrame::TPvID3BinaryFrame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  // Owner identifiers compared byte for byte.
  static TPvID3AudioEncryptionFrame* Find(TPvID3Controller* AController, std::string_view AOwnerID);
  static TPvID3AudioEncryptionFrame* FindOrCreate(TPvID3Controller* AController, std::string_view AOwnerID);
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& OwnerID() const { return FOwnerID; }
  void SetOwnerID(const std::string& AValue) { PvSetFrameField(*this, FOwnerID, AValue); }
  uint16_t PreviewStart() const { return FPreviewStart; }
  void SetPreviewStart(uint16_t AValue) { PvSetFrameField(*this, FPreviewStart, AValue); }
  uint16_t PreviewLength() const { return FPreviewLength; }
  void SetPreviewLength(uint16_t AValue) { PvSetFrameField(*this, FPreviewLength, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::string FOwnerID;
  uint16_t FPreviewStart = 0;
  uint16_t FPreviewLength = 0;
};

