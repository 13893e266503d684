/*
 * Implements the link frame: its class info, the per-ID limits on how many a tag may hold, and
 * identity, copy, check and clear for its single link text.
 */
#include "id3/PvId3LinkFrames.h"

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Controller.h"

const TPvID3FrameClassInfo TPvID3URLFrame::ClassInfo = PvID3FrameClassInfo<TPvID3URLFrame>("TPvID3URLFrame");

bool CheckURL(const TPvID3Frame&, const std::string&, TPvID3HandleError) { return true; }

void TPvID3URLFrame::SetURL(const std::string& AValue) { PvSetFrameField(*this, FURL, AValue); }

// IDs outside the listed link kinds are refused. The single kinds are allowed only while the
// controller holds no frame of that ID.
bool TPvID3URLFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  switch (AFrameID) {
    case fiWWWCommercialInfo:
    case fiWWWArtist: return true;
    case fiWWWCopyright:
    case fiWWWAudioFile:
    case fiWWWAudioSource:
    case fiWWWRadioPage:
    case fiWWWPayment:
    case fiWWWPublisher: return !AController->HasFrame(AFrameID);
    default: return false;
  }
}

void TPvID3URLFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3URLFrame*>(ASource)) FURL = Source->FURL;
  TPvID3Frame::Assign(ASource);
}

// For the single kinds any frame of the same kind matches. Commercial and artist links match only
// when the link is identical, so two frames with one link count as the same.
bool TPvID3URLFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  const auto* Other = PvSameKindOfFrame<TPvID3URLFrame>(*this, AFrame, FrameID());
  return Other != nullptr && (!IsMultiple() || Other->FURL == FURL);
}

bool TPvID3URLFrame::CheckFrame(TPvID3HandleError AHandleError) { return CheckURL(*this, FURL, AHandleError); }

void TPvID3URLFrame::Clear() {
  FURL.clear();
  TPvID3Frame::Clear();
}
