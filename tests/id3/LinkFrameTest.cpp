/*
 * Checks the URL link frames: each ID in LinkIDs is loaded from a raw body in tag versions 2.2 to
 * 2.4 and read back through TPvID3URLFrame. Each frame is then saved twice, once as stored and
 * once rebuilt from its value. The fixture members Load, FrameOf and C come from
 * TextFrameSupport.h. Further tests cover the duplicate rules that CheckFrames enforces and which
 * IDs accept more than one frame.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using LinkFrame = TextFrameTest;

const TPvID3FrameID LinkIDs[] = {fiWWWCommercialInfo, fiWWWCopyright, fiWWWAudioFile, fiWWWArtist,
                                 fiWWWAudioSource,    fiWWWRadioPage, fiWWWPayment,   fiWWWPublisher};

TEST_F(LinkFrame, BodiesInEveryVersion) {
  struct Case {
    Bytes Body;
    std::string URL;
  };
  // The URL ends at the first zero byte, so a trailing terminator or anything after it is dropped
  // from URL(); the stored body still keeps those bytes. Bytes above 0x7F pass through unchanged
  // and never make the frame need Unicode.
  const Case Cases[] = {
      {"http://example.org/", "http://example.org/"},
      {Bytes("http://example.org/\0", 20), "http://example.org/"},
      {Bytes("http://a\0junk", 13), "http://a"},
      {"http://\xE9t\xE9.fr", "http://\xE9t\xE9.fr"},
      {"", ""},
  };
  for (int Major = 2; Major <= 4; ++Major) {
    for (TPvID3FrameID ID : LinkIDs) {
      for (const Case& K : Cases) {
        SCOPED_TRACE(testing::Message() << "v2." << Major << " " << FrameIDToText(ID, 4) << " " << K.URL);
        Load(Major, FrameOf(Major, ID, K.Body));
        auto* F = TPvID3URLFrame::Find(&C, ID);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->URL(), K.URL);
        EXPECT_EQ(F->IsEmpty(), K.URL.empty());
        EXPECT_FALSE(F->NeedsUnicode());
        EXPECT_EQ(C.SaveFrames(), FrameOf(Major, ID, K.Body)) << "unchanged, kept as stored";
        EXPECT_EQ(C.SaveFramesFromValues(), FrameOf(Major, ID, K.URL)) << "written back without a terminator";
      }
    }
  }
}

TEST_F(LinkFrame, Duplicates) {
  struct Case {
    TPvID3FrameID ID;
    std::string First, Second;
    bool Duplicate;
  };
  // WWWArtist and WWWCommercialInfo frames are duplicates only when their URLs match exactly, case
  // included. For WWWPublisher and WWWCopyright, a second frame is a duplicate whatever its URL.
  const Case Cases[] = {
      {fiWWWArtist, "a", "b", false},        {fiWWWArtist, "a", "a", true},
      {fiWWWArtist, "a", "A", false},        {fiWWWCommercialInfo, "x", "x", true},
      {fiWWWCommercialInfo, "x", "y", false}, {fiWWWPublisher, "a", "b", true},
      {fiWWWCopyright, "a", "a", true},
  };
  for (const Case& K : Cases) {
    const std::string Name = FrameIDToText(K.ID, 4);
    SCOPED_TRACE(Name + " " + K.First + " " + K.Second);
    const Bytes Tag = FrameOf(3, K.ID, K.First) + FrameOf(3, K.ID, K.Second);
    Load(3, Tag);
    EXPECT_EQ(C.Frames().CheckFrames(heBoolean), !K.Duplicate);
    // The error names the later frame by its text ID with a 2 suffix.
    if (K.Duplicate)
      ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); }, "PvID3v21: Error in frame " + Name + " (PvID3v21" +
                                                                   Name + "2), Frame is a duplicate of another frame in the tag");
    // Auto-correction drops the later duplicate, so the URL found afterwards is the first one.
    EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
    ASSERT_EQ(C.FrameCount(), K.Duplicate ? 1 : 2);
    EXPECT_EQ(TPvID3URLFrame::Find(&C, K.ID)->URL(), K.First);
  }
}

TEST_F(LinkFrame, HowManyMayBeAdded) {
  Start(3);
  for (TPvID3FrameID ID : LinkIDs) {
    auto* F = TPvID3URLFrame::FindOrCreate(&C, ID);
    F->SetURL("one");
    // Only these two IDs may occur more than once; for every other ID, AddFrame raises once one
    // frame exists.
    const bool Several = ID == fiWWWCommercialInfo || ID == fiWWWArtist;
    EXPECT_EQ(TPvID3URLFrame::CanAddFrame(&C, ID), Several) << FrameIDToText(ID, 4);
    if (!Several) ExpectID3Error([&] { C.AddFrame(ID); }, "Tag already contains a '" + FrameIDToText(ID, 4) + "' frame");
  }
  // fiWWWUser is refused by this class even though the tag holds no such frame.
  EXPECT_FALSE(TPvID3URLFrame::CanAddFrame(&C, fiWWWUser));
  auto* Second = static_cast<TPvID3URLFrame*>(C.AddFrame(fiWWWArtist));
  EXPECT_TRUE(Second->CheckFrame(heRaise));
  Second->Assign(TPvID3URLFrame::Find(&C, fiWWWArtist));
  EXPECT_EQ(Second->URL(), "one");
  // The size is just the three bytes of "one": a URL frame has no encoding byte and, as the first
  // test shows, no terminator.
  EXPECT_EQ(Second->FrameSize(), 3);
  Second->Clear();
  EXPECT_TRUE(Second->IsEmpty());
}

}  // namespace
