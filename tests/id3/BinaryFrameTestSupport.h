#pragma once
// A controller with the engine's own identifier table, and helpers that load one frame from
// body bytes and save the frames back, for the tests of the binary and structured frames.
#include <string>

#include "FrameBaseSupport.h"
#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3PictureFrame.h"
#include "id3/PvId3StructuredFrames.h"
#include "platform/PvUtf8.h"

namespace pvtest {

// The core's test controller maps a few IDs to test doubles; this one uses the real classes.
class TRealController : public TTestController {
public:
  using TTestController::TTestController;
  TPvID3FrameClass GetFrameClass(TPvID3FrameID AFrameID) const override {
    return TPvID3Controller::GetFrameClass(AFrameID);
  }
};

inline int MajorOf(TPvID3Version AVersion) { return AVersion == ive2_2 ? 2 : AVersion == ive2_3 ? 3 : 4; }

inline Bytes FrameOf(TPvID3Version AVersion, TPvID3FrameID AFrameID, const Bytes& ABody) {
  if (AVersion == ive2_2) return Frame22(FrameIDToText(AFrameID, 3), ABody);
  const Bytes ID = FrameIDToText(AFrameID, 4);
  return AVersion == ive2_3 ? Frame23(ID, ABody) : Frame24(ID, ABody);
}

inline std::string U8(const std::u16string& AText) { return Utf16ToUtf8(AText); }

class FramesTest : public ::testing::Test {
protected:
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
  void TearDown() override { ResetAnsiCodePage(); }

  // An active controller holding an empty tag of AVersion.
  void Start(TPvID3Version AVersion) { C.LoadTag(Tag(MajorOf(AVersion), {})); }
  template <class TFrame>
  TFrame* Add(TPvID3FrameID AFrameID) {
    return dynamic_cast<TFrame*>(C.AddFrame(AFrameID));
  }
  // Loads a tag of AVersion holding one frame with ABody; the frame read, or nothing.
  TPvID3Frame* Load(TPvID3Version AVersion, TPvID3FrameID AFrameID, const Bytes& ABody) {
    C.LoadTag(Tag(MajorOf(AVersion), FrameOf(AVersion, AFrameID, ABody)));
    return C.FrameCount() > 0 ? C.Frames().Frames(0) : nullptr;
  }
  // The body of the first frame written (its header cut off).
  Bytes SavedBody() { return C.SaveFrames().substr(C.WriteVersion() == ive2_2 ? 6 : 10); }

  TRealController C;
};

}  // namespace pvtest
