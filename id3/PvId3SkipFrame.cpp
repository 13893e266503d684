#include "id3/PvId3SkipFrame.h"

const TPvID3FrameClassInfo TPvID3SkipFrame::ClassInfo = PvID3FrameClassInfo<TPvID3SkipFrame>("TPvID3SkipFrame");

bool TPvID3SkipFrame::CanAddFrame(TPvID3Controller*, TPvID3FrameID AFrameID) { return AFrameID != fiCDID; }

void TPvID3SkipFrame::SetData(const std::string& AData) {
  if (AData == FData) return;
  FData = AData;
  Changed();
}

void TPvID3SkipFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3SkipFrame*>(ASource)) FData = Source->FData;
  TPvID3Frame::Assign(ASource);
}

void TPvID3SkipFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  const std::string Text = KeptFrameIDText();
  const bool ToShort = Text.size() == 4 && ANewVersion == ive2_2;
  const bool ToLong = Text.size() == 3 && (ANewVersion == ive2_3 || ANewVersion == ive2_4);
  if (!ToShort && !ToLong) return;
  const TPvID3FrameID ID = TextToFrameID(Text);
  KeepFrameIDText(ID == fiErrorFrame || ID == fiPaddingFrame ? std::string()
                                                             : FrameIDToText(ID, FrameIDLength(ANewVersion)));
}

void TPvID3SkipFrame::Clear() {
  FData.clear();
  TPvID3Frame::Clear();
}
