#pragma once
// Frames whose identifier has no class of its own: the body is kept as raw bytes and
// written back unchanged.
#include <string>

#include "id3/PvId3Frame.h"

class TPvID3SkipFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  // Any number of them, for every ID but fiCDID.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  static TPvID3SkipFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3SkipFrame>(AController, AFrameID);
  }
  static TPvID3SkipFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3SkipFrame>(AController, AFrameID);
  }

  const std::string& Data() const { return FData; }
  void SetData(const std::string& AData);
  uint32_t DataSize() const { return static_cast<uint32_t>(FData.size()); }

  void Assign(const TPvPersistent* ASource) override;
  // A kept identifier text of the other length is translated when it names a known frame.
  void AdaptToVersion(TPvID3Version ANewVersion) override;
  bool IsEmpty() const override { return FData.empty(); }
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override { AVisitor.Rest(FData); }

private:
  std::string FData;
};
