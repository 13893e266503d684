#include <gtest/gtest.h>

#include "FrameBaseSupport.h"

using namespace pvtest;

namespace {

using SkipFrame = EngineTest;

TEST_F(SkipFrame, ClassRules) {
  EXPECT_TRUE(TPvID3SkipFrame::CanAddFrame(&C, fiPrivate));
  EXPECT_TRUE(TPvID3SkipFrame::CanAddFrame(&C, fiUnknownFrame));
  EXPECT_FALSE(TPvID3SkipFrame::CanAddFrame(&C, fiCDID));
  C.Open();
  auto* A = static_cast<TPvID3SkipFrame*>(C.AddFrame(fiPrivate));
  auto* B2 = static_cast<TPvID3SkipFrame*>(C.AddFrame(fiPrivate));  // any number
  A->SetData(std::string("same"));
  B2->SetData(std::string("same"));
  EXPECT_FALSE(B2->HasSameIdentityAs(A));
  EXPECT_TRUE(C.Frames().CheckFrames(heRaise));
  EXPECT_EQ(C.FrameCount(), 2);
  EXPECT_EQ(TPvID3SkipFrame::Find(&C, fiPrivate), A);
  EXPECT_EQ(TPvID3SkipFrame::FindOrCreate(&C, fiSignature)->FrameID(), fiSignature);
}

TEST_F(SkipFrame, KeptIdentifierTextsAcrossVersions) {
  struct Case {
    int Major;
    Bytes Frame;
    TPvID3Version Target;
    Bytes Kept;  // the identifier text afterwards
  };
  const Case Cases[] = {
      {3, Frame23("XYZ1", "d"), ive2_2, Bytes(3, '\0')},  // an unknown text has no other form
      {2, Frame22("XYZ", "d"), ive2_4, Bytes(4, '\0')},
      {3, Frame23("XYZ1", "d"), ive2_4, "XYZ1"},          // the same length: unchanged
      {2, Frame22("XYZ", "d"), ive2_2, "XYZ"},
  };
  for (const Case& K : Cases) {
    C.LoadTag(Tag(K.Major, K.Frame));
    ASSERT_EQ(C.FrameCount(), 1);
    TPvID3Frame* F = C.Frames().Frames(0);
    F->AdaptToVersion(K.Target);
    EXPECT_EQ(F->FrameIDTextFor(K.Target), K.Kept);
    C.SetWriteVersionAs(static_cast<TPvID3ForceVersion>(K.Target));
    // Zero identifier bytes are never written.
    EXPECT_EQ(C.SaveFrames().empty(), K.Kept[0] == '\0');
    C.SetWriteVersionAs(ifvDontCare);
  }
  // A known identifier keeps no text and converts through the table.
  C.LoadTag(Tag(2, Frame22("ETC", "d")));
  C.SetVersion(ive2_3);
  EXPECT_EQ(C.SaveFrames(), Frame23("ETCO", "d"));
}

}  // namespace
