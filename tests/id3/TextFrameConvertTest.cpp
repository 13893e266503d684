/*
 * Checks that changing a loaded tag's ID3v2 version rewrites its text frames for the new version.
 * Each tag is built from bytes, loaded, switched with SetVersion and saved, and the saved bytes
 * must equal the expected frames exactly. Year, date and time frames become one recording
 * timestamp in v2.4 and are split again going down; empty or invalid values give no timestamp, and
 * frames the target version lacks are dropped. A round trip and the day-month, hour-minute and
 * timestamp routines are also checked on their own.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using TextFrameConvert = TextFrameTest;

// One frame ID with the single text value it carries.
struct Frame {
  TPvID3FrameID ID;
  std::u16string Text;
};

// Frames in the v2.AMajor layout, each with an ISO-8859-1 body holding one unterminated value,
// written in the order given; an Out list must therefore follow the order the controller saves in.
Bytes FramesOf(int AMajor, const std::vector<Frame>& AFrames) {
  Bytes Result;
  for (const Frame& F : AFrames) Result += FrameOf(AMajor, F.ID, TextBody(ienISO_8859_1, {F.Text}));
  return Result;
}

// A tag of one version converted to another: the frames written afterwards.
struct ConvertCase {
  int From;
  std::vector<Frame> In;
  int To;
  std::vector<Frame> Out;
};

// Computed once at start-up, zero-padded to four digits, for the case where a date without a year
// takes the current one.
const std::u16string ThisYear = PvFormat(u"%.4d", {CurrentYear()});

// Dates are day then month: "0605" is 6 May and becomes "-05-06" in the timestamp; a lone time
// with year 1987 fills the day with 01-01.
const ConvertCase ConvertCases[] = {
    {3, {{fiTitle, u"T"}, {fiYear, u"2004"}, {fiDate, u"0605"}, {fiTime, u"1020"}},
     4, {{fiTitle, u"T"}, {fiRecordingTime, u"2004-05-06T10:20:00"}}},
    {4, {{fiRecordingTime, u"2004-05-06T10:20:00"}, {fiTitle, u"T"}},
     3, {{fiTitle, u"T"}, {fiYear, u"2004"}, {fiDate, u"0605"}, {fiTime, u"1020"}}},
    {4, {{fiRecordingTime, u"2004-05-06T10:20"}}, 2, {{fiYear, u"2004"}, {fiDate, u"0605"}, {fiTime, u"1020"}}},
    {3, {{fiYear, u"2004"}}, 4, {{fiRecordingTime, u"2004"}}},
    {2, {{fiTime, u"1020"}, {fiYear, u"1987"}}, 4, {{fiRecordingTime, u"1987-01-01T10:20:00"}}},
    // Without a year the date takes the current one.
    {3, {{fiDate, u"0605"}}, 4, {{fiRecordingTime, ThisYear + u"-05-06"}}},
    {3, {{fiOrigYear, u"1999"}}, 4, {{fiOrigReleaseTime, u"1999"}}},
    {4, {{fiOrigReleaseTime, u"1999-05-01"}}, 3, {{fiOrigYear, u"1999"}}},
    // A recording time already there is kept, and so are year, date and time.
    {3, {{fiYear, u"2004"}, {fiRecordingTime, u"2010"}}, 4, {{fiRecordingTime, u"2010"}}},
    {4, {{fiRecordingTime, u"2010"}, {fiYear, u"2004"}}, 3, {{fiYear, u"2004"}}},
    // Empty years, dates and times make no timestamp.
    {3, {{fiYear, u"0"}, {fiTitle, u"T"}}, 4, {{fiTitle, u"T"}}},
    {3, {{fiDate, u""}, {fiTime, u""}}, 4, {}},
    {4, {{fiRecordingTime, u"2004-13-01"}, {fiTitle, u"T"}}, 3, {{fiTitle, u"T"}}},
    // Frames the new version does not carry are left out.
    {4, {{fiMood, u"calm"}, {fiPerformerSortOrder, u"B"}, {fiFileOwner, u"O"}, {fiAlbum, u"A"}},
     3, {{fiFileOwner, u"O"}, {fiAlbum, u"A"}}},
    {3, {{fiFileOwner, u"O"}, {fiAlbum, u"A"}, {fiSize, u"100"}, {fiRecordingDates, u"x"}}, 2,
     {{fiAlbum, u"A"}, {fiSize, u"100"}, {fiRecordingDates, u"x"}}},
};

TEST_F(TextFrameConvert, BetweenVersions) {
  for (const ConvertCase& K : ConvertCases) {
    // Names both versions and the first input frame by its v2.4 ID, or nothing when the case has
    // no input frames.
    SCOPED_TRACE(testing::Message() << "v2." << K.From << " -> v2." << K.To << ", first "
                                    << (K.In.empty() ? "" : FrameIDToText(K.In[0].ID, 4)));
    Load(K.From, FramesOf(K.From, K.In));
    C.SetVersion(VersionOf(K.To));
    EXPECT_EQ(C.SaveFrames(), FramesOf(K.To, K.Out));
  }
}

TEST_F(TextFrameConvert, RoundTripKeepsYearDateAndTime) {
  const std::vector<Frame> Old = {{fiYear, u"2004"}, {fiDate, u"0605"}, {fiTime, u"1020"}};
  Load(3, FramesOf(3, Old));
  C.SetVersion(ive2_4);
  // After the switch up, the three frames are read back as one timestamp frame before switching
  // down.
  EXPECT_EQ(TPvID3TimestampFrame::Find(&C, fiRecordingTime)->Text(), u"2004-05-06T10:20:00");
  C.SetVersion(ive2_3);
  EXPECT_EQ(C.SaveFrames(), FramesOf(3, Old));
}

// Expected results traced from the cases: a non-digit day becomes 01 and a non-digit hour becomes
// 00; a three-character day-month gives 1 January with no time part; 31 February gives a zero
// date, and zero formats as "1899-12-30".
TEST_F(TextFrameConvert, RoutinesBehindTheConversions) {
  struct Case {
    std::u16string DayMonth;
    std::u16string HourMinute;
    std::u16string Timestamp;
  };
  const Case Cases[] = {
      {u"0605", u"1020", u"2004-05-06T10:20:00"},
      {u"xx05", u"xx20", u"2004-05-01T00:20:00"},
      {u"605", u"020", u"2004-01-01"},
      {u"3102", u"2500", u"1899-12-30"},
  };
  for (const Case& K : Cases) {
    const TPvDateTime Date = DayMonthToDate(K.DayMonth, 2004);
    // A zero date stays zero, so no time is added to a date that failed to parse.
    const TPvDateTime Value = Date == 0 ? 0 : ComposeDateTime(Date, HourMinuteToTime(K.HourMinute));
    EXPECT_EQ(FormatTimestamp(Value), K.Timestamp) << Utf16ToUtf8(K.DayMonth);
  }
}

}  // namespace
