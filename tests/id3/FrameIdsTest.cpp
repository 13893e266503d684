/*
 * Checks the tables that tie frame ID values to their three- and four-character identifiers.
 * TextToFrameID tells padding, malformed text (fiErrorFrame) and well-formed but unlisted text
 * (fiUnknownFrame) apart, and FrameIDToText goes the other way, giving zero bytes where a version
 * has no identifier. FrameIDLength picks 3 or 4 characters by version. The remaining tests cover
 * which versions keep each ID, the frame class kind of an ID, and the two-word TPvID3FrameIDs set.
 */
#include <gtest/gtest.h>

#include <string>

#include "id3/PvId3Errors.h"
#include "id3/PvId3v2Types.h"

namespace {

using namespace std::string_literals;

// Empty or all-zero text of length 0, 3 or 4 reads as padding. Five zero bytes, a zero after a
// non-zero byte, lower case, a space, a non-ASCII byte or a wrong length all give fiErrorFrame.
// "TST" and "CRM0" are well formed but unlisted at their length, so they give fiUnknownFrame.
TEST(FrameIds, TextToFrameID) {
  struct Case {
    std::string Text;
    TPvID3FrameID Expected;
  };
  const Case Cases[] = {
      {"", fiPaddingFrame},
      {"\0\0\0"s, fiPaddingFrame},
      {"\0\0\0\0"s, fiPaddingFrame},
      {"TIT2", fiTitle},
      {"TT2", fiTitle},
      {"TSS", fiEncoderSettings},
      {"RVA2", fiVolumeAdj2},
      {"CDM", fiMetaCompression},
      {"tit2", fiErrorFrame},
      {"TI", fiErrorFrame},
      {"TIT2X", fiErrorFrame},
      {"\0\0\0\0\0"s, fiErrorFrame},
      {"T\0\0"s, fiErrorFrame},
      {"TIT\0"s, fiErrorFrame},
      {"TI 2", fiErrorFrame},
      {"T\xC9T2", fiErrorFrame},
      {"ABC", fiUnknownFrame},
      {"XYZ1", fiUnknownFrame},
      {"TSST", fiSetSubTitle},
      {"TST", fiUnknownFrame},  // no v2.2 identifier
      {"CRM0", fiUnknownFrame},
  };
  for (const Case& C : Cases) {
    // PrintToString escapes the zero bytes, so a failing case shows which text it was.
    SCOPED_TRACE(testing::PrintToString(C.Text));
    EXPECT_EQ(TextToFrameID(C.Text), C.Expected);
  }
}

TEST(FrameIds, FrameIDToText) {
  struct Case {
    TPvID3FrameID ID;
    int Size;
    std::string Expected;
  };
  // An ID with no identifier at the asked length gives that many zero bytes, as fiUnknownFrame,
  // fiErrorFrame and the out-of-range value 200 do. fiMetaCrypto has only a three-character
  // identifier.
  const Case Cases[] = {
      {fiTitle, 3, "TT2"},
      {fiTitle, 4, "TIT2"},
      {fiEncoderSettings, 3, "TSS"},
      {fiEncodingTime, 3, "\0\0\0"s},
      {fiSetSubTitle, 3, "\0\0\0"s},
      {fiMetaCrypto, 4, "\0\0\0\0"s},
      {fiMetaCrypto, 3, "CRM"},
      {fiUnknownFrame, 4, "\0\0\0\0"s},
      {fiErrorFrame, 3, "\0\0\0"s},
      {static_cast<TPvID3FrameID>(200), 4, "\0\0\0\0"s},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << int(C.ID) << '/' << C.Size);
    EXPECT_EQ(FrameIDToText(C.ID, C.Size), C.Expected);
  }
}

TEST(FrameIds, FrameIDToTextRejectsOtherSizes) {
  for (int Size : {0, 2, 5}) {
    // The engine-error handler comes first, so a size error of the engine's own kind counts as a
    // failure and is not accepted by the broader EPvException handler.
    try {
      FrameIDToText(fiTitle, Size);
      ADD_FAILURE() << "no error for size " << Size;
    } catch (const EPvID3Error&) {
      ADD_FAILURE() << "a general error is expected, not an engine error";
    } catch (const EPvException& E) {
      EXPECT_STREQ(E.what(), "Frame ID size can only be 3 or 4");
    }
  }
}

TEST(FrameIds, FrameIDLength) {
  EXPECT_EQ(FrameIDLength(ive2_2), 3);
  EXPECT_EQ(FrameIDLength(ive2_3), 4);
  EXPECT_EQ(FrameIDLength(ive2_4), 4);
  // Any version outside 2.2 to 2.4 has no identifier length and raises the engine error.
  for (TPvID3Version V : {iveLowerThan2_2, iveHigherThan2_4}) {
    try {
      FrameIDLength(V);
      ADD_FAILURE() << "no error for version " << int(V);
    } catch (const EPvID3Error& E) {
      EXPECT_STREQ(E.what(), "Unknown version");
    }
  }
}

// Every value goes to its identifier and back in each tag version; a value without an
// identifier in a version gives zero bytes, which read as padding.
TEST(FrameIds, EveryIdentifierRoundTripsInEveryVersion) {
  // Short counts values with a 2.2 identifier. Long counts those with a four-character identifier,
  // once for 2.3 and once for 2.4.
  int Short = 0, Long = 0;
  for (TPvID3Version V : {ive2_2, ive2_3, ive2_4}) {
    for (int I = fiAudioCrypto; I < int(PvID3FrameIDCount); ++I) {
      const auto ID = static_cast<TPvID3FrameID>(I);
      const std::string Text = FrameIDToText(ID, FrameIDLength(V));
      SCOPED_TRACE(testing::Message() << "value " << I << " version " << int(V));
      ASSERT_EQ(Text.size(), std::size_t(FrameIDLength(V)));
      // A leading zero byte means the value has no identifier in this version. It must read back
      // as padding and is not counted.
      if (Text.front() == '\0') {
        EXPECT_EQ(TextToFrameID(Text), fiPaddingFrame);
        continue;
      }
      EXPECT_EQ(TextToFrameID(Text), ID);
      (V == ive2_2 ? Short : Long)++;
    }
  }
  // Each of 2.3 and 2.4 is expected to give 92, so Long is twice that.
  EXPECT_EQ(Short, 68);
  EXPECT_EQ(Long, 2 * 92);
}

// The class table against the version rules of the frame classes, written out independently.
TEST(FrameIds, VersionsKeptFollowTheClassRules) {
  // An ID in none of these three sets is expected to be kept in 2.2, 2.3 and 2.4 alike.
  const TPvID3FrameIDs Only22And23{fiDate, fiTime, fiOrigYear, fiRecordingDates, fiSize,
                                   fiYear, fiInvolvedPeople};
  const TPvID3FrameIDs Only24{fiEncodingTime, fiOrigReleaseTime, fiRecordingTime,
                              fiReleaseTime, fiTaggingTime, fiMood, fiProducedNotice,
                              fiAlbumSortOrder, fiPerformerSortOrder, fiTitleSortOrder,
                              fiSetSubTitle, fiInvolvedPeople2, fiMusicianCreditList};
  const TPvID3FrameIDs Only23And24{fiFileOwner, fiOwnership, fiTermsOfUse};
  for (int I = fiUnknownFrame; I < int(PvID3FrameIDCount); ++I) {
    const auto ID = static_cast<TPvID3FrameID>(I);
    SCOPED_TRACE(I);
    EXPECT_EQ(FrameKeptInVersion(ID, ive2_2), !Only24.Contains(ID) && !Only23And24.Contains(ID));
    EXPECT_EQ(FrameKeptInVersion(ID, ive2_3), !Only24.Contains(ID));
    EXPECT_EQ(FrameKeptInVersion(ID, ive2_4), !Only22And23.Contains(ID));
    // No ID is kept in a version above 2.4.
    EXPECT_FALSE(FrameKeptInVersion(ID, iveHigherThan2_4));
  }
  // Padding is checked on its own here, and 2.3 does not keep it.
  EXPECT_FALSE(FrameKeptInVersion(fiPaddingFrame, ive2_3));
}

TEST(FrameIds, ClassKinds) {
  // fiPrivate has no class kind while an unknown identifier gets the skip kind. FrameClassNames is
  // indexed by kind, with an empty name for fckNone.
  EXPECT_EQ(FrameClassKind(fiErrorFrame), fckNone);
  EXPECT_EQ(FrameClassKind(fiUnknownFrame), fckSkip);
  EXPECT_EQ(FrameClassKind(fiPrivate), fckNone);
  EXPECT_EQ(FrameClassKind(fiTitle), fckText);
  EXPECT_EQ(FrameClassKind(fiWWWUser), fckURLUser);
  EXPECT_EQ(FrameClassNames[FrameClassKind(fiComment)], "TPvID3ContentFrame");
  EXPECT_EQ(FrameClassNames[fckNone], "");
}

TEST(FrameIds, SetSpansBothWords) {
  // fiBand and fiLeadArtist sit on either side of the boundary between the set's two words, so
  // Contains, Exclude, difference and union are each checked across it.
  TPvID3FrameIDs S{fiErrorFrame, fiBand, fiMetaCompression};
  EXPECT_EQ(S.Count(), 3u);
  EXPECT_TRUE(S.Contains(fiBand));          // ordinal 64, first bit of the second word
  EXPECT_FALSE(S.Contains(fiLeadArtist));   // ordinal 63
  S.Exclude(fiBand);
  EXPECT_FALSE(S.Contains(fiBand));
  EXPECT_TRUE(S.Contains(fiMetaCompression));
  // Only fiMetaCompression and fiErrorFrame remain after the exclusion, so taking both away leaves
  // the set empty.
  EXPECT_TRUE((S - TPvID3FrameIDs{fiErrorFrame, fiMetaCompression}).Empty());
  EXPECT_TRUE((S | TPvID3FrameIDs{fiLeadArtist}).Contains(fiLeadArtist));
}

}  // namespace
