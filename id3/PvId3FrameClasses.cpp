// The frame class of each class kind of the identifier table: one entry per frame class.
#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3Frame.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3PeopleFrames.h"
#include "id3/PvId3PictureFrame.h"
#include "id3/PvId3SkipFrame.h"
#include "id3/PvId3StructuredFrames.h"
#include "id3/PvId3TextFrames.h"
#include "id3/PvId3UserFrames.h"

// Goes through the class kind in FrameClassTable rather than the ID itself, so IDs sharing a kind
// share a class: fiComment and fiUnsyncedLyrics both give TPvID3ContentFrame, and every fckURL row
// gives TPvID3URLFrame.
TPvID3FrameClass FrameClassOf(TPvID3FrameID AFrameID) {
  switch (FrameClassKind(AFrameID)) {
    case fckBinary: return &TPvID3BinaryFrame::ClassInfo;
    case fckPicture: return &TPvID3PictureFrame::ClassInfo;
    case fckGeneralObj: return &TPvID3GeneralObjFrame::ClassInfo;
    case fckAudioEncryption: return &TPvID3AudioEncryptionFrame::ClassInfo;
    case fckContent: return &TPvID3ContentFrame::ClassInfo;
    case fckTermsOfUse: return &TPvID3TermsOfUseFrame::ClassInfo;
    case fckPlayCounter: return &TPvID3PlayCounterFrame::ClassInfo;
    case fckPopularimeter: return &TPvID3PopularimeterFrame::ClassInfo;
    case fckOwnership: return &TPvID3OwnershipFrame::ClassInfo;
    case fckText: return &TPvID3TextFrame::ClassInfo;
    case fckNumber: return &TPvID3NumberFrame::ClassInfo;
    case fckSimpleList: return &TPvID3SimpleListFrame::ClassInfo;
    case fckTimestamp: return &TPvID3TimestampFrame::ClassInfo;
    case fckUser: return &TPvID3UserFrame::ClassInfo;
    case fckURL: return &TPvID3URLFrame::ClassInfo;
    case fckURLUser: return &TPvID3URLUserFrame::ClassInfo;
    case fckDoubleList: return &TPvID3DoubleListFrame::ClassInfo;
    // fckNone and fckSkip both land here, and so does any ID past the table, because
    // FrameClassKind answers fckNone for it.
    default:
      return &TPvID3SkipFrame::ClassInfo;
  }
}
