/*
 * Checks the frames that hold a list of name and value pairs, through TPvID3DoubleListFrame. A
 * body is a run of encoded strings that pair up into name=value entries in List(), and writing
 * turns each entry back into two terminated strings. The cases run for every version and encoding
 * a frame ID is kept in. Later tests cover splitting entries into names and values, the
 * one-frame-per-ID rule, and conversion when the tag version changes, where the two ID3v2.4 kinds
 * fold into one list.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using PeopleFrame = TextFrameTest;
using Values = std::vector<std::u16string>;

// The strings of a body after its encoding byte, the entries they give and the strings
// written back.
struct PeopleCase {
  Values In;
  // Whether the body ends with a terminator after its last string.
  bool InTerminated;
  // What List().Items() holds after loading, with each name and value joined by =.
  Values Entries;
  // The strings written back; TextBody writes them terminated in every case.
  Values Out;
};

// An odd string count leaves a last entry with an empty value, which is written back as an extra
// empty string. A trailing pair of empty strings is dropped, while a leading pair becomes the
// entry "=".
const PeopleCase PeopleCases[] = {
    {{u"producer", u"Bob", u"engineer", u"Sue"}, true, {u"producer=Bob", u"engineer=Sue"},
     {u"producer", u"Bob", u"engineer", u"Sue"}},
    {{u"продюсер", u"Борис"}, true, {u"продюсер=Борис"}, {u"продюсер", u"Борис"}},
    {{u"producer", u"Bob", u"engineer", u"Sue"}, false, {u"producer=Bob", u"engineer=Sue"},
     {u"producer", u"Bob", u"engineer", u"Sue"}},
    // A short last pair is read whenever any byte is left for it.
    {{u"producer", u"Bob", u"DJ", u"X"}, false, {u"producer=Bob", u"DJ=X"}, {u"producer", u"Bob", u"DJ", u"X"}},
    {{u"producer", u"Bob", u"A"}, false, {u"producer=Bob", u"A="}, {u"producer", u"Bob", u"A", u""}},
    // Terminators at the end make no entry.
    {{u"producer", u"Bob", u"", u""}, true, {u"producer=Bob"}, {u"producer", u"Bob"}},
    {{u"", u"", u"a", u"b"}, true, {u"=", u"a=b"}, {u"", u"", u"a", u"b"}},
    {{}, false, {}, {}},
};

TEST_F(PeopleFrame, BodiesInEveryVersionAndEncoding) {
  for (int Major = 2; Major <= 4; ++Major) {
    for (TPvID3FrameID ID : {fiInvolvedPeople, fiInvolvedPeople2, fiMusicianCreditList}) {
      // IDs the version does not keep are skipped, so each ID runs only in the versions it belongs
      // to.
      if (!FrameKeptInVersion(ID, VersionOf(Major))) continue;
      for (TPvID3Encoding E : EncodingsOf(Major)) {
        for (const PeopleCase& K : PeopleCases) {
          SCOPED_TRACE(testing::Message() << "v2." << Major << " " << FrameIDToText(ID, 4) << " encoding " << int{E}
                                          << " " << K.In.size() << " strings");
          Load(Major, FrameOf(Major, ID, TextBody(E, K.In, K.InTerminated)));
          auto* F = TPvID3DoubleListFrame::Find(&C, ID);
          ASSERT_NE(F, nullptr);
          EXPECT_EQ(F->List().Items(), K.Entries);
          const Bytes Out = TextBody(E, K.Out, true);
          // GetBodySize must agree with the bytes that the save actually produces for this
          // encoding.
          EXPECT_EQ(F->GetBodySize(E), static_cast<int32_t>(Out.size()));
          EXPECT_EQ(C.SaveFramesFromValues(), FrameOf(Major, ID, Out));
        }
      }
    }
  }
}

TEST_F(PeopleFrame, NamesValuesAndEmptiness) {
  Start(3);
  auto* F = TPvID3DoubleListFrame::FindOrCreate(&C, fiInvolvedPeople);
  EXPECT_TRUE(F->IsEmpty());
  // A list whose only entry is empty still counts as empty.
  F->List().Add(u"");
  EXPECT_TRUE(F->IsEmpty());
  // Entries split at the first =, so Sue=Ann stays whole as the value.
  F->List().SetItems({u"producer=Bob", u"engineer=Sue=Ann", u"nobody"});
  EXPECT_FALSE(F->IsEmpty());
  // 39 is one encoding byte plus each string with its one-byte terminator: producer 9, Bob 4,
  // engineer 9, Sue=Ann 8, the empty name 1 and nobody 7.
  EXPECT_EQ(F->FrameSize(), 1 + 9 + 4 + 9 + 8 + 1 + 7) << "every change of the list resizes the frame";
  struct Case {
    int Index;
    std::u16string Name, Value;
  };
  // An entry without "=" is a value without a name, every character of it kept.
  const Case Cases[] = {{0, u"producer", u"Bob"}, {1, u"engineer", u"Sue=Ann"}, {2, u"", u"nobody"},
                        {-1, u"", u""},               {3, u"", u""}};
  // Indexes outside the list, -1 and 3 here, give empty names and values rather than failing.
  for (const Case& K : Cases) {
    EXPECT_EQ(F->Names(K.Index), K.Name) << K.Index;
    EXPECT_EQ(F->Values(K.Index), K.Value) << K.Index;
  }
  // The entry without = is written as an empty name followed by the whole text as its value.
  EXPECT_EQ(C.SaveFrames(), Frame23("IPLS", TextBody(ienISO_8859_1, {u"producer", u"Bob", u"engineer", u"Sue=Ann", u"",
                                                                     u"nobody"},
                                                     true)));
  auto* G = TPvID3DoubleListFrame::FindOrCreate(&C, fiInvolvedPeople2);
  // Assign copies the entries between the two IDs this class handles.
  G->Assign(F);
  EXPECT_EQ(G->List().Items(), F->List().Items());
  G->Clear();
  EXPECT_TRUE(G->IsEmpty());
  EXPECT_TRUE(G->CheckFrame(heRaise));
}

TEST_F(PeopleFrame, OneOfEachKind) {
  // Two TIPL frames and one TMCL frame, so only the repeated ID is a duplicate.
  Load(4, Frame24("TIPL", TextBody(ienISO_8859_1, {u"a", u"b"}, true)) +
              Frame24("TIPL", TextBody(ienISO_8859_1, {u"c", u"d"}, true)) +
              Frame24("TMCL", TextBody(ienISO_8859_1, {u"e", u"f"}, true)));
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); },
                 "PvID3v21: Error in frame TIPL (PvID3v21TIPL2), Frame is a duplicate of another frame in the tag");
  // Auto-correction keeps the first TIPL and the TMCL and drops the second TIPL.
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  EXPECT_EQ(Names(), (std::vector<std::string>{"TIPL", "TMCL"}));
  ExpectID3Error([&] { C.AddFrame(fiMusicianCreditList); }, "Tag already contains a 'TMCL' frame");
  EXPECT_TRUE(C.CanAddFrame(fiInvolvedPeople));
  EXPECT_FALSE(TPvID3DoubleListFrame::CanAddFrame(&C, fiComment));
}

struct ConvertCase {
  int From;
  std::vector<std::pair<TPvID3FrameID, Values>> In;
  int To;
  std::vector<std::pair<TPvID3FrameID, Values>> Out;
};

// Concatenates one ISO-8859-1 frame per pair, each string terminated, in the given order, so the
// loaded and expected tags are built the same way.
Bytes PeopleFrames(int AMajor, const std::vector<std::pair<TPvID3FrameID, Values>>& AFrames) {
  Bytes Result;
  for (const auto& [ID, Strings] : AFrames) Result += FrameOf(AMajor, ID, TextBody(ienISO_8859_1, Strings, true));
  return Result;
}

TEST_F(PeopleFrame, BetweenVersions) {
  const ConvertCase Cases[] = {
      {4, {{fiInvolvedPeople2, {u"producer", u"Bob", u"engineer", u"Sue"}}}, 3,
       {{fiInvolvedPeople, {u"producer", u"Bob", u"engineer", u"Sue"}}}},
      {3, {{fiInvolvedPeople, {u"producer", u"Bob", u"engineer", u"Sue"}}}, 4,
       {{fiInvolvedPeople2, {u"producer", u"Bob", u"engineer", u"Sue"}}}},
      {4, {{fiMusicianCreditList, {u"guitar", u"Ann"}}}, 2, {{fiInvolvedPeople, {u"guitar", u"Ann"}}}},
      // Involved people and musician credits both go into the one list of ID3v2.3, in tag order.
      {4, {{fiInvolvedPeople2, {u"producer", u"Bob"}}, {fiMusicianCreditList, {u"guitar", u"Ann"}}}, 3,
       {{fiInvolvedPeople, {u"producer", u"Bob", u"guitar", u"Ann"}}}},
      {4, {{fiMusicianCreditList, {u"guitar", u"Ann"}}, {fiInvolvedPeople2, {u"producer", u"Bob"}}}, 3,
       {{fiInvolvedPeople, {u"guitar", u"Ann", u"producer", u"Bob"}}}},
      // An empty list makes nothing.
      {3, {{fiInvolvedPeople, {}}}, 4, {}},
      {3, {{fiInvolvedPeople, {u"producer", u"Bob"}}}, 2, {{fiInvolvedPeople, {u"producer", u"Bob"}}}},
  };
  // Each case loads a fresh tag, so one conversion does not affect the next.
  for (const ConvertCase& K : Cases) {
    SCOPED_TRACE(testing::Message() << "v2." << K.From << " -> v2." << K.To << ", " << K.In.size() << " lists");
    Load(K.From, PeopleFrames(K.From, K.In));
    // Changing the version converts the frames, and the save then shows their new IDs and merged
    // lists.
    C.SetVersion(VersionOf(K.To));
    EXPECT_EQ(C.SaveFrames(), PeopleFrames(K.To, K.Out));
  }
}

}  // namespace
