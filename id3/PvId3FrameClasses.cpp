// The frame class of each class kind of the identifier table: one entry per frame class.
#include "id3/PvId3Frame.h"
#include "id3/PvId3SkipFrame.h"

TPvID3FrameClass FrameClassOf(TPvID3FrameID AFrameID) {
  switch (FrameClassKind(AFrameID)) {
    default:
      return &TPvID3SkipFrame::ClassInfo;
  }
}
