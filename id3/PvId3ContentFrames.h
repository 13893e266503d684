#pragma once
// Texts tagged with a language: comments and unsynchronised lyrics (COMM, USLT; one class
// with a description) and the terms of use (USER).
#include <string>

#include "id3/PvId3BinaryFrames.h"

// Valid languages are "XXX" and the codes of the language table. heAutoCorrect turns any other
// value into "XXX" and lower-cases a table code; heRaise raises the frame error
// "'%s' is an invalid language value"; heBoolean only answers.
bool CheckLanguage(const TPvID3Frame& AFrame, std::string& ALanguage, TPvID3HandleError AHandleError);

class TPvID3ContentFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3ContentFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  static TPvID3ContentFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  // Any number of comments and lyrics.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& Language() const { return FLanguage; }
  void SetLanguage(const std::string& AValue) { PvSetFrameField(*this, FLanguage, AValue); }
  const std::u16string& Description() const { return FDescription; }
  void SetDescription(const std::u16string& AValue) { PvSetFrameField(*this, FDescription, AValue); }
  const std::u16string& Text() const { return FText; }
  void SetText(const std::u16string& AValue) { PvSetFrameField(*this, FText, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  // Same ID, language and description.
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool NeedsUnicode() const override;
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::string FLanguage;
  std::u16string FText;
  std::u16string FDescription;
};

class TPvID3TermsOfUseFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3TermsOfUseFrame* Find(TPvID3Controller* AController);
  static TPvID3TermsOfUseFrame* FindOrCreate(TPvID3Controller* AController);
  // One per tag.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& Language() const { return FLanguage; }
  void SetLanguage(const std::string& AValue) { PvSetFrameField(*this, FLanguage, AValue); }
  const std::u16string& Text() const { return FText; }
  void SetText(const std::u16string& AValue) { PvSetFrameField(*this, FText, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  // Not in ID3v2.2.
  bool IsVersionSupported(TPvID3Version AVersion) const override;
  bool IsEmpty() const override { return FText.empty() && FLanguage.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool NeedsUnicode() const override { return PvNeedsUnicode(FText); }
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::u16string FText;
  std::string FLanguage;
};
