/*
 * Keeps frames whose identifier has no class of its own. When the tag moves between 3- and
 * 4-character identifiers, the kept identifier text is translated.
 */
#include "id3/PvId3SkipFrame.h"

const TPvID3FrameClassInfo TPvID3SkipFrame::ClassInfo = PvID3FrameClassInfo<TPvID3SkipFrame>("TPvID3SkipFrame");

bool TPvID3SkipFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) { return AFrameID != fiCDID; }

void TPvID3SkipFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  const std::string Text = KeptFrameIDText();
  const bool ToShort = Text.size() == 4 && ANewVersion == ive2_2;
  const bool ToLong = Text.size() == 3 && (ANewVersion == ive2_3 || ANewVersion == ive2_4);
  if (!ToShort && !ToLong) return;
  const TPvID3FrameID ID = TextToFrameID(Text);
  // Error and padding IDs get no text in the other length.
  KeepFrameIDText(ID == fiErrorFrame || ID == fiPaddingFrame ? std::string()
                                                             : FrameIDToText(ID, FrameIDLength(ANewVersion)));
}
