/*
 * Exercises the frame list that the test controller fills through LoadTag. It covers where frame
 * reading stops, unknown frames kept byte for byte, duplicates under the three CheckFrames modes,
 * and removal of empty frames. It also covers reordering, lookups by ID and name, the per-class
 * add rules, EnsureExists and component naming, version conversion, and Modified with Assign. Each
 * test reloads a tag, which clears earlier frames, then inspects Frames() or compares SaveFrames
 * output with bytes built by the Frame helpers.
 */
#include <gtest/gtest.h>

#include "FrameBaseSupport.h"

using namespace pvtest;

namespace {

using FrameList = EngineTest;

// dynamic_cast gives null when the frame at AIndex is not a test text frame.
TTestTextFrame* Text(TTestController& C, int AIndex) { return dynamic_cast<TTestTextFrame*>(C.Frames().Frames(AIndex)); }

// GetFrameNames gives four-character identifiers in list order, so a 2.2 "TT2" frame appears as
// "TIT2".
std::vector<std::string> Names(const TTestController& C) {
  std::vector<std::string> Result;
  C.Frames().GetFrameNames(Result);
  return Result;
}

TEST_F(FrameList, WhereReadingStops) {
  struct Case {
    int Major;
    Bytes Body;
    std::vector<std::string> Names;
  };
  const Bytes T23 = Frame23("TIT2", Bytes("\0a", 2));
  const Bytes T22 = Frame22("TT2", Bytes("\0a", 2));
  // A 2.3 header is 10 bytes and a 2.2 header 6, so a shorter remainder ends reading. In the
  // "leads nowhere" case byte 7 is the low size byte, and setting it to 3 makes the 2-byte body
  // run one byte into the next header. Reading resumes mid-header and stops, keeping only the
  // first frame. T23 also reads in a 2.4 tag because its size, 2, encodes the same both ways.
  const Case Cases[] = {
      {3, T23 + Bytes(20, '\0') + Frame23("TALB", Bytes("\0b", 2)), {"TIT2"}},  // padding ends the frames
      {3, T23 + Frame23("TALB", {}).substr(0, 9), {"TIT2"}},                    // fewer than 10 bytes left
      {2, T22 + Frame22("TAL", {}).substr(0, 5), {"TIT2"}},                     // fewer than 6 in 2.2
      {2, T22 + Frame22("TAL", {}), {"TIT2", "TALB"}},                           // exactly 6
      // Malformed identifiers whose sizes lead to a frame or the end are kept as stored.
      {3, T23 + Frame23("TiT2", Bytes("\0b", 2)) + T23, {"TIT2", "TiT2", "TIT2"}},
      {3, T23 + Frame23("TIT ", Bytes("\0b", 2)), {"TIT2", "TIT "}},
      {3, T23 + Frame23("TiT2", Bytes("\0b", 2)).replace(7, 1, "\x03") + T23, {"TIT2"}},  // leads nowhere
      {4, Frame24("XYZ1", "raw") + T23, {"XYZ1", "TIT2"}},                       // unknown but well-formed
  };
  for (const Case& K : Cases) {
    C.LoadTag(Tag(K.Major, K.Body));
    EXPECT_EQ(Names(C), K.Names) << testing::PrintToString(K.Body);
  }
}

TEST_F(FrameList, UnknownFramesAreKeptByteForByte) {
  // The 0x40 status flag is part of what must come back unchanged.
  const Bytes Unknown = Frame23("XYZ1", Bytes("\0\1\2\xFF", 4), 0x40);
  C.LoadTag(Tag(3, Unknown + Frame23("PRIV", "owner\0data")));
  ASSERT_EQ(C.FrameCount(), 2);
  auto* S = dynamic_cast<TPvID3SkipFrame*>(C.Frames().Frames(0));
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->FrameID(), fiUnknownFrame);
  EXPECT_EQ(S->FrameName(), "XYZ1");
  // The unknown frame's component name uses the class name, while PRIV gets its identifier.
  EXPECT_EQ(S->Name(), "PvID3v21PvID3SkipFrame");
  EXPECT_EQ(C.Frames().Frames(1)->Name(), "PvID3v21PRIV");
  EXPECT_EQ(C.SaveFrames(), Unknown + Frame23("PRIV", "owner\0data"));
}

TEST_F(FrameList, Duplicates) {
  // Each COMM body is encoding, "eng", a description, a zero terminator and the text. The first
  // two share description "d" and so have the same identity; the third, with "e", does not.
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0one", 4)) + Frame23("TIT2", Bytes("\0two", 4)) +
                       Frame23("COMM", Bytes("\0engd\0x", 7)) + Frame23("COMM", Bytes("\0engd\0y", 7)) +
                       Frame23("COMM", Bytes("\0enge\0z", 7))));
  EXPECT_EQ(C.FrameCount(), 5);  // reading allows any number
  EXPECT_EQ(C.Frames().Frames(1)->Name(), "PvID3v21TIT22");
  EXPECT_TRUE(C.Frames().Frames(0)->IsUnique());  // the first of a group always is
  EXPECT_FALSE(C.Frames().Frames(1)->IsUnique());
  // With heBoolean the check only answers; the count that follows shows nothing was removed.
  EXPECT_FALSE(C.Frames().CheckFrames(heBoolean));
  EXPECT_EQ(C.FrameCount(), 5);
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); },
                 "PvID3v21: Error in frame COMM (PvID3v21COMM2), Frame is a duplicate of another frame in the tag");
  // Auto-correct keeps the first frame of each identity and drops the later ones, leaving TIT2
  // "one", COMM "d" and COMM "e".
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  EXPECT_EQ(Names(C), (std::vector<std::string>{"TIT2", "COMM", "COMM"}));
  EXPECT_EQ(Text(C, 0)->Text(), u"one");
  // Outside reading the class rule decides, and the message carries no name.
  ExpectID3Error([&] { C.AddFrame(fiTitle); }, "Tag already contains a 'TIT2' frame");
  EXPECT_EQ(C.FrameCount(), 3);
  EXPECT_EQ(C.ComponentCount(), 3);  // the refused frame was freed
  // The comment class allows any number per tag, so adding a COMM still succeeds.
  EXPECT_NE(C.AddFrame(fiComment), nullptr);
}

TEST_F(FrameList, ChecksStopAtTheFirstInvalidFrame) {
  // CheckFrame on the "bad" text fails first. Its message gets the controller and frame prefix.
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0bad", 4)) + Frame23("TALB", Bytes("\0a", 2)) +
                       Frame23("TALB", Bytes("\0b", 2))));
  EXPECT_FALSE(C.Frames().CheckFrames(heBoolean));
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); }, "PvID3v21: Error in frame TIT2 (PvID3v21TIT2), bad text");
  EXPECT_EQ(C.FrameCount(), 3);  // duplicates are not looked at after a failed check
  // Auto-correct rewrites the text to "good" and then goes on to the duplicate check, removing the
  // second TALB.
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  EXPECT_EQ(Text(C, 0)->Text(), u"good");
  EXPECT_EQ(C.FrameCount(), 2);
}

TEST_F(FrameList, EmptyFramesAndMoves) {
  // The title with no text, the comment with empty text and PRIV with no data all count as empty.
  // TALB is the only one that does not.
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0", 1)) + Frame23("TALB", Bytes("\0a", 2)) +
                       Frame23("COMM", Bytes("\0eng\0", 5)) + Frame23("PRIV", {})));
  C.Frames().RemoveEmptyFrames();
  EXPECT_EQ(Names(C), std::vector<std::string>{"TALB"});

  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0a", 2)) + Frame23("TALB", Bytes("\0b", 2)) +
                       Frame23("COMM", Bytes("\0eng\0c", 6))));
  TPvID3Frame* First = C.Frames().Frames(0);
  // SetIndex clamps, so 100 moves the frame to the last index, 2, and -5 moves it to 0.
  First->SetIndex(100);
  EXPECT_EQ(Names(C), (std::vector<std::string>{"TALB", "COMM", "TIT2"}));
  EXPECT_EQ(First->Index(), 2);
  First->SetIndex(-5);
  EXPECT_EQ(Names(C), (std::vector<std::string>{"TIT2", "TALB", "COMM"}));
  C.Frames().MoveFrame(First, 1);
  EXPECT_EQ(First->Index(), 1);
  EXPECT_EQ(C.SaveFrames().substr(0, 4), "TALB");  // the list order is the write order
  // After Remove the list no longer holds the frame, so it is deleted by hand here and the count
  // stays at 2.
  C.Frames().Remove(First);
  EXPECT_EQ(First->Index(), -1);
  EXPECT_EQ(First->Controller(), &C);  // the controller link stays
  First->SetIndex(0);                  // in no list: nothing
  delete First;
  EXPECT_EQ(C.FrameCount(), 2);
}

TEST_F(FrameList, Lookups) {
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0a", 2)) + Frame23("COMM", Bytes("\0eng\0c", 6)) +
                       Frame23("TALB", Bytes("\0b", 2)) + Frame23("COMM", Bytes("\0eng\0d", 6))));
  // Lookups return the first match in list order. The name lookup ignores case, as "comm" finds
  // COMM.
  EXPECT_EQ(C.Frames().FindFrame(fiAlbum), C.Frames().Frames(2));
  EXPECT_EQ(C.Frames().FindFrame("comm"), C.Frames().Frames(1));
  EXPECT_EQ(C.Frames().FindFrame(fiPicture), nullptr);
  EXPECT_EQ(C.Frames().FrameByName("TALB"), C.Frames().Frames(2));
  // FrameByID and FrameByName raise where FindFrame returns null.
  ExpectID3Error([&] { C.Frames().FrameByID(fiPicture); }, "PvID3v21: Frame not found");
  ExpectID3Error([&] { C.Frames().FrameByName("APIC"); }, "PvID3v21: Frame not found");
  EXPECT_EQ(C.Frames().GetFrameIDs(), (TPvID3FrameIDs{fiTitle, fiComment, fiAlbum}));
  EXPECT_TRUE(C.HasFrame(fiComment));
  EXPECT_EQ(C.GetFrameCountFor(fiComment), 2u);
  EXPECT_EQ(C.GetFrameCountFor(fiPicture), 0u);

  // F starts non-null to show that FindFirstFrame overwrites whatever it holds. FindNextFrame
  // searches after F and sets it to null when no match is left.
  TPvID3Frame* F = reinterpret_cast<TPvID3Frame*>(&C);  // any value: FindFirstFrame resets it
  ASSERT_TRUE(C.FindFirstFrame(fiComment, F));
  EXPECT_EQ(F, C.Frames().Frames(1));
  ASSERT_TRUE(C.FindNextFrame(fiComment, F));
  EXPECT_EQ(F, C.Frames().Frames(3));
  EXPECT_FALSE(C.FindNextFrame(fiComment, F));
  EXPECT_EQ(F, nullptr);
  EXPECT_FALSE(C.FindFirstFrame(fiPicture, F));
}

TEST_F(FrameList, ClassRulesAndFindOrCreate) {
  ExpectID3Error([&] { C.CheckFrameClass(&TTestCommentFrame::ClassInfo, fiTitle); },
                 "PvID3v21: Frame class 'TTestCommentFrame' cannot be used to represent frame ID 'TIT2'");
  ExpectID3Error([&] { C.CheckFrameClass(nullptr, fiTitle); },
                 "PvID3v21: Frame class '' cannot be used to represent frame ID 'TIT2'");
  // fiPrivate falls through to the base controller's class lookup, which gives the skip frame
  // class, so this check raises nothing.
  C.CheckFrameClass(&TPvID3SkipFrame::ClassInfo, fiPrivate);
  EXPECT_EQ(C.GetFrameClass(fiPrivate), &TPvID3SkipFrame::ClassInfo);

  // An inactive controller makes Find return null, while FindOrCreate raises. With no controller
  // it raises without a controller prefix.
  EXPECT_EQ(TTestTextFrame::Find(&C, fiTitle), nullptr);  // inactive: nothing
  ExpectID3Error([&] { TTestTextFrame::FindOrCreate(nullptr, fiTitle); }, "No controller specified");
  ExpectID3Error([&] { TTestTextFrame::FindOrCreate(&C, fiTitle); }, "PvID3v21: Controller is not active");
  C.Open();
  TTestTextFrame* T = TTestTextFrame::FindOrCreate(&C, fiTitle);
  EXPECT_EQ(TTestTextFrame::FindOrCreate(&C, fiTitle), T);
  EXPECT_EQ(TTestTextFrame::Find(&C, fiTitle), T);
  ExpectID3Error([&] { TTestTextFrame::FindOrCreate(&C, fiComment); },
                 "PvID3v21: Frame class 'TTestTextFrame' cannot be used to represent frame ID 'COMM'");
  // CanAddFrame defers to the class rule: the text class refuses a second title, and comments are
  // unlimited.
  EXPECT_FALSE(C.CanAddFrame(fiTitle));
  EXPECT_TRUE(C.CanAddFrame(fiComment));
  EXPECT_TRUE(C.CanAddFrame(fiCDID));  // one MCDI per tag
  C.AddFrame(fiCDID);
  EXPECT_FALSE(C.CanAddFrame(fiCDID));
}

TEST_F(FrameList, EnsureExistsAndNames) {
  C.Open();
  // fiPrivate has no class of its own and is skipped. The rest are created in ID order whatever
  // order they are listed in.
  C.EnsureExists({fiComment, fiTitle, fiPrivate, fiAlbum});
  // In ID order, without classes of their own skipped.
  EXPECT_EQ(Names(C), (std::vector<std::string>{"COMM", "TALB", "TIT2"}));
  C.EnsureExists({fiTitle});
  EXPECT_EQ(C.FrameCount(), 3);
  // Further frames with one ID get suffixes counting up from 2, as "COMM2" and "COMM3".
  C.AddFrame(fiComment);
  C.AddFrame(fiComment);
  EXPECT_EQ(C.Frames().Frames(3)->Name(), "PvID3v21COMM2");
  EXPECT_EQ(C.Frames().Frames(4)->Name(), "PvID3v21COMM3");
  // With no identifier at four characters the name falls back to the class name without its
  // leading T, or to "Frame" when no class is given. A controller with an empty name adds no
  // prefix.
  EXPECT_EQ(C.MakeFrameName(fiMetaCrypto, &TPvID3SkipFrame::ClassInfo), "PvID3v21PvID3SkipFrame");
  EXPECT_EQ(C.MakeFrameName(fiMetaCrypto, nullptr), "PvID3v21Frame");
  TTestController Anonymous("");
  EXPECT_EQ(Anonymous.MakeFrameName(fiTitle, &TTestTextFrame::ClassInfo), "TIT2");
}

TEST_F(FrameList, VersionConversion) {
  C.LoadTag(Tag(3, Frame23("TYER", Bytes("\0" "2004", 5)) + Frame23("TIT2", Bytes("\0a", 2))));
  ExpectID3Error([&] { C.Frames().ChangeToVersion(iveHigherThan2_4); }, "PvID3v21: Version not supported");
  // TYER stays in the list after the move to 2.4, next to the new TDRC.
  C.Frames().ChangeToVersion(ive2_4);  // the year frame creates a recording time, appended, not visited
  EXPECT_EQ(Names(C), (std::vector<std::string>{"TYER", "TIT2", "TDRC"}));
  EXPECT_EQ(Text(C, 2)->Text(), u"2004");
  // The test text class supports the recording time only in 2.4, so going back to 2.3 drops it.
  C.Frames().ChangeToVersion(ive2_3);  // a 2.4-only frame is freed
  EXPECT_EQ(Names(C), (std::vector<std::string>{"TYER", "TIT2"}));
  C.SetWriteVersionAs(ifv2_2);
  // Written as 2.2, both frames take their three-character identifiers.
  EXPECT_EQ(C.SaveFrames(), Frame22("TYE", Bytes("\0" "2004", 5)) + Frame22("TT2", Bytes("\0a", 2)));
}

TEST_F(FrameList, ModifiedAndAssign) {
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0a", 2)) + Frame23("XYZ1", "raw")));
  // LoadTag fills the list while reading, which leaves the controller unmodified.
  EXPECT_FALSE(C.Modified());  // frames added while reading
  TTestController Copy("Copy");
  Copy.Open();
  Copy.AddFrame(fiAlbum);
  // Assign replaces Copy's TALB with copies of C's frames and names them with Copy's own prefix.
  Copy.Frames().Assign(&C.Frames());
  EXPECT_EQ(Names(Copy), (std::vector<std::string>{"TIT2", "XYZ1"}));
  EXPECT_EQ(Text(Copy, 0)->Text(), u"a");
  EXPECT_EQ(Copy.Frames().Frames(0)->Name(), "CopyTIT2");
  EXPECT_TRUE(Copy.Modified());
  // C was loaded from a 2.3 tag, so Copy is set to write 2.3 for the bytes to match.
  Copy.SetWriteVersionAs(ifv2_3);
  EXPECT_EQ(Copy.SaveFrames(), C.SaveFrames());
  Copy.Frames().SetFrames(0, C.Frames().Frames(0));
  // Moving one of C's frames is enough to mark C modified.
  C.Frames().Frames(0)->SetIndex(1);
  EXPECT_TRUE(C.Modified());
}

}  // namespace
