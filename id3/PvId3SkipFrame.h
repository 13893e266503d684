#pragma once
// Frames whose identifier has no class of its own: the body is kept as raw bytes and
// written back unchanged.
#include <string>

#include "id3/PvId3BinaryFrames.h"

class TPvID3SkipFrame : public TPvID3BinaryFrame {
public:
  using TPvID3BinaryFrame::TPvID3BinaryFrame;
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

  // A kept identifier text of the other length is translated when it names a known frame.
  void AdaptToVersion(TPvID3Version ANewVersion) override;
};
