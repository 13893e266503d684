/*
 * Tests the user-defined text frame (TXXX) and link frame (WXXX): reading and writing their bodies
 * in each ID3v2 version and each encoding that version allows, byte layout and sizes, emptiness,
 * lookup by position and Assign. Each body is built from the encoding byte, the description, a
 * terminator and then the values or the link. After loading, a frame is fetched with Find and
 * written back with SaveFramesFromValues or SaveFrames, and the result is compared byte for byte.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using UserFrame = TextFrameTest;
using Values = std::vector<std::u16string>;

// A TXXX body: the description, then the values.
struct UserCase {
  // Description, the values as stored, whether the last stored value has a terminator, the
  // expected Value with values joined by NUL, and the values expected when written back.
  std::u16string Description;
  Values In;
  bool InTerminated;
  std::u16string Value;
  Values Out;
};

// A trailing terminator and the empty value it leaves are dropped: {"A","","B",""} terminated
// reads as "A\0\0B" and writes three values; with no values at all the frame writes one empty
// value.
const UserCase UserCases[] = {
    {u"MOOD", {u"calm"}, false, u"calm", {u"calm"}},
    {u"Настроение", {u"спокойное"}, false, u"спокойное", {u"спокойное"}},
    {u"MOOD", {u"calm"}, true, u"calm", {u"calm"}},
    {u"ARTISTS", {u"A", u"B"}, false, std::u16string(u"A\0B", 3), {u"A", u"B"}},
    {u"ARTISTS", {u"A", u"", u"B", u""}, true, std::u16string(u"A\0\0B", 4), {u"A", u"", u"B"}},
    {u"", {u""}, false, u"", {u""}},
    {u"ONLY", {}, false, u"", {u""}},
};

TEST_F(UserFrame, TextBodiesInEveryVersionAndEncoding) {
  for (int Major = 2; Major <= 4; ++Major) {
    for (TPvID3Encoding E : EncodingsOf(Major)) {
      for (const UserCase& K : UserCases) {
        SCOPED_TRACE(testing::Message() << "v2." << Major << " encoding " << int{E} << " " << Utf16ToUtf8(K.Description));
        // Encoding byte, description and its terminator, shared by the loaded and the expected
        // body.
        const Bytes Head = B({E}) + Encoded(E, K.Description) + Terminator(E);
        Load(Major, FrameOf(Major, fiUserText, Head + EncodedValues(E, K.In, K.InTerminated)));
        auto* F = TPvID3UserFrame::Find(&C, 0);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->Description(), K.Description);
        EXPECT_EQ(F->Value(), K.Value);
        // A frame counts as empty only when both description and value are empty.
        EXPECT_EQ(F->IsEmpty(), K.Description.empty() && K.Value.empty());
        const Bytes Out = Head + EncodedValues(E, K.Out, false);
        // The computed body size must match the bytes written, so the size and the writer agree.
        EXPECT_EQ(F->GetBodySize(E), static_cast<int32_t>(Out.size()));
        EXPECT_EQ(C.SaveFramesFromValues(), FrameOf(Major, fiUserText, Out));
      }
    }
  }
}

TEST_F(UserFrame, TextLayout) {
  Start(3);
  auto* F = TPvID3UserFrame::FindOrCreate(&C, 0);
  F->SetDescription(u"MOOD");
  F->SetValue(u"calm");
  // Encoding 0, "MOOD", NUL, then "calm" with no terminator: 10 bytes.
  EXPECT_EQ(C.SaveFrames(), Frame23("TXXX", Bytes("\0MOOD\0calm", 10)));
  F->SetEncoding(ienUTF_16);
  // In UTF-16 each string gets its own BOM: encoding byte, BOM + 4 characters, 2-byte terminator,
  // BOM + 4 characters, 23 bytes.
  EXPECT_EQ(F->FrameSize(), 1 + (2 + 8) + 2 + (2 + 8));
  EXPECT_EQ(C.SaveFrames(), Frame23("TXXX", B({1, 0xFF, 0xFE, 'M', 0, 'O', 0, 'O', 0, 'D', 0, 0, 0, 0xFF, 0xFE, 'c', 0,
                                                'a', 0, 'l', 0, 'm', 0})));
}

TEST_F(UserFrame, LinkBodiesInEveryVersionAndEncoding) {
  for (int Major = 2; Major <= 4; ++Major) {
    for (TPvID3Encoding E : EncodingsOf(Major)) {
      SCOPED_TRACE(testing::Message() << "v2." << Major << " encoding " << int{E});
      // Only the description follows the encoding; the link is appended as plain bytes whatever
      // the encoding.
      const Bytes Body = B({E}) + Encoded(E, u"Страница") + Terminator(E) + "http://example.org/";
      // The loaded frame has a trailing NUL after the link that the written frame does not.
      Load(Major, FrameOf(Major, fiWWWUser, Body + Bytes(1, '\0')));
      auto* F = TPvID3URLUserFrame::Find(&C, 0);
      ASSERT_NE(F, nullptr);
      EXPECT_EQ(F->Description(), u"Страница");
      EXPECT_EQ(F->URL(), "http://example.org/");
      EXPECT_EQ(F->GetBodySize(E), static_cast<int32_t>(Body.size()));
      EXPECT_EQ(C.SaveFramesFromValues(), FrameOf(Major, fiWWWUser, Body)) << "the link goes without a terminator";
    }
  }
}

TEST_F(UserFrame, EmptinessAndUnicode) {
  Start(4);
  auto* Text = TPvID3UserFrame::FindOrCreate(&C, 0);
  auto* Link = TPvID3URLUserFrame::FindOrCreate(&C, 0);
  EXPECT_TRUE(Text->IsEmpty());
  EXPECT_TRUE(Link->IsEmpty());
  Text->SetDescription(u"only");
  Link->SetURL("x");
  EXPECT_FALSE(Text->IsEmpty());
  EXPECT_FALSE(Link->IsEmpty());
  // A non-ASCII byte in the link still needs no Unicode encoding.
  Link->SetURL("\xE9");
  EXPECT_FALSE(Link->NeedsUnicode()) << "the link is bytes";
  Text->Clear();
  Link->Clear();
  EXPECT_TRUE(Text->IsEmpty());
  EXPECT_TRUE(Link->IsEmpty());
}

// Both user-defined kinds are reached by position and never count as duplicates.
TEST_F(UserFrame, FoundByPosition) {
  // Pairs a frame ID with wrappers over its class's Find and FindOrCreate, so both classes go
  // through the same checks.
  struct Kind {
    TPvID3FrameID ID;
    std::function<TPvID3Frame*(TPvID3Controller*, int)> Find, FindOrCreate;
  };
  const Kind Kinds[] = {
      {fiUserText, [](TPvID3Controller* AC, int I) { return TPvID3UserFrame::Find(AC, I); },
       [](TPvID3Controller* AC, int I) { return TPvID3UserFrame::FindOrCreate(AC, I); }},
      {fiWWWUser, [](TPvID3Controller* AC, int I) { return TPvID3URLUserFrame::Find(AC, I); },
       [](TPvID3Controller* AC, int I) { return TPvID3URLUserFrame::FindOrCreate(AC, I); }},
  };
  for (const Kind& K : Kinds) {
    SCOPED_TRACE(FrameIDToText(K.ID, 4));
    // A title first, then two identical frames of the kind: encoding 0, description "a", value
    // "x".
    Load(3, FrameOf(3, fiTitle, TextBody(ienISO_8859_1, {u"T"})) + FrameOf(3, K.ID, Bytes("\0a\0x", 4)) +
                FrameOf(3, K.ID, Bytes("\0a\0x", 4)));
    // Positions count only frames of this kind, so 0 is the second frame overall; a negative
    // position gives the first one, and one past the last gives null.
    EXPECT_EQ(K.Find(&C, 0), At(1));
    EXPECT_EQ(K.Find(&C, -3), At(1));
    EXPECT_EQ(K.Find(&C, 1), At(2));
    EXPECT_EQ(K.Find(&C, 2), nullptr);
    EXPECT_EQ(K.FindOrCreate(&C, 1), At(2));
    // Asking for position 5 with two present appends one new frame, at overall index 3.
    TPvID3Frame* Third = K.FindOrCreate(&C, 5);
    EXPECT_EQ(Third, At(3)) << "appended whatever the position asked for";
    EXPECT_EQ(C.GetFrameCountFor(K.ID), 3u);
    // The new frame's name is the controller name, the v2.4 ID and the count of frames of this
    // kind after it was added.
    EXPECT_EQ(Third->Name(), "PvID3v21" + FrameIDToText(K.ID, 4) + "3");
    EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
    EXPECT_EQ(C.GetFrameCountFor(K.ID), 3u) << "equal frames are no duplicates";
    ExpectID3Error([&] { K.FindOrCreate(nullptr, 0); }, "No controller specified");
    C.Close();
    EXPECT_EQ(K.Find(&C, 0), nullptr);
    // After Close, Find returns null while FindOrCreate raises an error naming the controller.
    ExpectID3Error([&] { K.FindOrCreate(&C, 0); }, "PvID3v21: Controller is not active");
  }
}

TEST_F(UserFrame, Assign) {
  Start(3);
  auto* A = TPvID3UserFrame::FindOrCreate(&C, 0);
  A->SetDescription(u"D");
  A->SetValue(u"V");
  auto* B = TPvID3UserFrame::FindOrCreate(&C, 1);
  B->Assign(A);
  EXPECT_EQ(B->Description(), u"D");
  EXPECT_EQ(B->Value(), u"V");
  auto* L = TPvID3URLUserFrame::FindOrCreate(&C, 0);
  L->SetDescription(u"D");
  L->SetURL("u");
  auto* M = TPvID3URLUserFrame::FindOrCreate(&C, 1);
  M->Assign(L);
  EXPECT_EQ(M->Description(), u"D");
  EXPECT_EQ(M->URL(), "u");
  // Encoding byte, "D", its terminator and the one-byte link "u": 4 bytes.
  EXPECT_EQ(M->FrameSize(), 1 + 1 + 1 + 1);
}

}  // namespace
