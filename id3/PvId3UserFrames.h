#pragma once
// User-defined frames: text (TXXX: a description and a value) and link (WXXX: a description
// and a link). A tag may hold any number of them; they are reached by position.
#include <string>

#include "id3/PvId3Frame.h"

class TPvID3UserFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  // The AIndex-th TXXX frame from 0 (a negative index the first), nothing beyond the last or
  // without an active controller.
  static TPvID3UserFrame* Find(TPvID3Controller* AController, int AIndex);
  // Find, else a new TXXX frame at the end whatever AIndex was.
  static TPvID3UserFrame* FindOrCreate(TPvID3Controller* AController, int AIndex);

  const std::u16string& Description() const { return FDescription; }
  void SetDescription(const std::u16string& AValue);
  // Further values of the body stay in the value, separated by U+0000.
  const std::u16string& Value() const { return FValue; }
  void SetValue(const std::u16string& AValue);

  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override { return FDescription.empty() && FValue.empty(); }
  bool NeedsUnicode() const override;
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::u16string FDescription;
  std::u16string FValue;
};

class TPvID3URLUserFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  // As TPvID3UserFrame's, over the WXXX frames.
  static TPvID3URLUserFrame* Find(TPvID3Controller* AController, int AIndex);
  static TPvID3URLUserFrame* FindOrCreate(TPvID3Controller* AController, int AIndex);

  const std::u16string& Description() const { return FDescription; }
  void SetDescription(const std::u16string& AValue);
  // 8-bit bytes, written as they are whatever the frame's encoding.
  const std::string& URL() const { return FURL; }
  void SetURL(const std::string& AValue);

  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override { return FDescription.empty() && FURL.empty(); }
  bool NeedsUnicode() const override;
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::u16string FDescription;
  std::string FURL;
};
