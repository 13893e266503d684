/*
 * Tests the validity checks of text frames in all three error modes: heBoolean only reports,
 * heRaise throws the given message, and heAutoCorrect repairs the frame and returns true. Table
 * cases cover dates, times, part-in-set values, years, list entries and language codes. Every case
 * is built in a fresh tag from Start, and each check leaves the value unchanged until
 * heAutoCorrect runs. A frame-list test then repairs a loaded tag and removes its empty frames.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using TextFrameCheck = TextFrameTest;

// A frame's text before the check, the repaired text, and the message heRaise gives (empty:
// the text is valid).
struct CheckCase {
  // Frame identifier checked.
  TPvID3FrameID ID;
  // Text set before the check.
  std::u16string Text;
  // Text expected after heAutoCorrect.
  std::u16string Repaired;
  // Full message expected from heRaise.
  std::string Message;
};

// Leading part of each check error message; the frame identifier and frame name follow it.
const std::string Prefix = "PvID3v21: Error in frame ";

const CheckCase CheckCases[] = {
    {fiDate, u"0605", u"0605", ""},
    {fiDate, u"3113", u"0101",
     Prefix + "TDAT (PvID3v21TDAT), '3113' is an invalid date value.\r\nValue must be of format 'DDMM'"},
    {fiDate, u"0013", u"0101",
     Prefix + "TDAT (PvID3v21TDAT), '0013' is an invalid date value.\r\nValue must be of format 'DDMM'"},
    {fiDate, u"605", u"0101",
     Prefix + "TDAT (PvID3v21TDAT), '605' is an invalid date value.\r\nValue must be of format 'DDMM'"},
    {fiDate, u"ab05", u"0101",
     Prefix + "TDAT (PvID3v21TDAT), 'ab05' is an invalid date value.\r\nValue must be of format 'DDMM'"},
    {fiTime, u"1020", u"1020", ""},
    {fiTime, u"0000", u"0000", ""},
    {fiTime, u"2460", u"0000",
     Prefix + "TIME (PvID3v21TIME), '2460' is an invalid time value.\r\nValue must be of format 'HHMM'"},
    {fiTrackNum, u"05/12", u"05/12", ""},
    {fiTrackNum, u"7", u"7", ""},
    {fiTrackNum, u"", u"", ""},
    {fiTrackNum, u"5/", u"", Prefix + "TRCK (PvID3v21TRCK), '5/' is an invalid 'part in set' value"},
    {fiTrackNum, u"/5", u"", Prefix + "TRCK (PvID3v21TRCK), '/5' is an invalid 'part in set' value"},
    {fiTrackNum, u"-1", u"", Prefix + "TRCK (PvID3v21TRCK), '-1' is an invalid 'part in set' value"},
    {fiPartInSet, u"1/2", u"1/2", ""},
    {fiPartInSet, u"A/2", u"", Prefix + "TPOS (PvID3v21TPOS), 'A/2' is an invalid 'part in set' value"},
    {fiBPM, u"fast", u"fast", ""},
};

TEST_F(TextFrameCheck, TextChecksInEveryMode) {
  for (const CheckCase& K : CheckCases) {
    SCOPED_TRACE(FrameIDToText(K.ID, 4) + " " + Utf16ToUtf8(K.Text));
    const bool Valid = K.Message.empty();
    Start(3);
    auto* F = TPvID3TextFrame::FindOrCreate(&C, K.ID);
    F->SetText(K.Text);
    // heBoolean must leave the text as set.
    EXPECT_EQ(F->CheckFrame(heBoolean), Valid);
    EXPECT_EQ(F->Text(), K.Text);
    if (Valid) {
      EXPECT_TRUE(F->CheckFrame(heRaise));
    } else {
      ExpectID3Error([&] { F->CheckFrame(heRaise); }, K.Message);
    }
    EXPECT_TRUE(F->CheckFrame(heAutoCorrect));
    EXPECT_EQ(F->Text(), K.Repaired);
    if (!Valid) {
      // The repaired size is one encoding byte plus one byte per character.
      EXPECT_EQ(F->FrameSize(), static_cast<int32_t>(1 + K.Repaired.size())) << "a repair resizes the frame";
    }
  }
}

// Year values above 9999 or below 0 fail, while a song length of 12345 passes.
TEST_F(TextFrameCheck, YearsBelowTenThousand) {
  struct Case {
    TPvID3FrameID ID;
    int32_t Value;
    bool Valid;
  };
  const Case Cases[] = {{fiYear, 2004, true}, {fiYear, 9999, true}, {fiYear, 12345, false},
                        {fiOrigYear, -1, false}, {fiSongLen, 12345, true}};
  for (const Case& K : Cases) {
    Start(3);
    auto* F = TPvID3NumberFrame::FindOrCreate(&C, K.ID);
    F->SetValue(K.Value);
    EXPECT_EQ(F->CheckFrame(heBoolean), K.Valid) << K.Value;
    if (!K.Valid)
      ExpectID3Error([&] { F->CheckFrame(heRaise); }, Prefix + FrameIDToText(K.ID, 4) + " (PvID3v21" +
                                                          FrameIDToText(K.ID, 4) + "), '" + std::to_string(K.Value) +
                                                          "' is an invalid value. Value is too big");
    EXPECT_TRUE(F->CheckFrame(heAutoCorrect));
    // Repair sets an invalid value to 0, and the repaired frame then counts as empty.
    EXPECT_EQ(F->Value(), K.Valid ? K.Value : 0);
    EXPECT_EQ(F->IsEmpty(), !K.Valid) << "a repaired year is no year";
  }
}

TEST_F(TextFrameCheck, ListChecks) {
  using Values = std::vector<std::u16string>;
  struct Case {
    TPvID3FrameID ID;
    Values Entries;
    Values Repaired;
    std::string Message;
    // Version used by Start for this case.
    int Major = 3;  // in 2.4 "/" is text
  };
  const std::u16string Nul(1, u'\0');
  const Case Cases[] = {
      {fiLeadArtist, {u"A", u"B/C", u"D/E"}, {u"A", u"BC", u"DE"},
       Prefix + "TPE1 (PvID3v21TPE1), Invalid char '/' in string 'B/C' in list"},
      {fiComposer, {u"A", u"B"}, {u"A", u"B"}, ""},
      {fiContentType, {u"Rock/Pop"}, {u"Rock/Pop"}, ""},
      // Valid codes stay as they are, invalid ones become "XXX".
      {fiLanguage, {u"eng", u"xyz", u"RUS", u"XXX", u"ab"}, {u"eng", u"XXX", u"RUS", u"XXX", u"XXX"},
       Prefix + "TLAN (PvID3v21TLAN), 'xyz' is an invalid language value"},
      {fiLanguage, {u"eng", u"Rus"}, {u"eng", u"Rus"}, ""},
      // A U+0000 would split the entry when the body is read back: a joined list loses it, a
      // list written value by value takes the values it separates, without empty ones. The
      // message, a C string, ends at the character.
      {fiLeadArtist, {u"A" + Nul + u"B"}, {u"AB"}, Prefix + "TPE1 (PvID3v21TPE1), Invalid char '"},
      {fiLeadArtist, {u"A", u"B" + Nul + Nul + u"C" + Nul, u"D/E"}, {u"A", u"B", u"C", u"D/E"},
       Prefix + "TPE1 (PvID3v21TPE1), Invalid char '", 4},
      {fiContentType, {Nul, u"Rock" + Nul + u"Pop"}, {u"Rock", u"Pop"}, Prefix + "TCON (PvID3v21TCON), Invalid char '"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(FrameIDToText(K.ID, 4));
    const bool Valid = K.Message.empty();
    Start(K.Major);
    auto* F = TPvID3SimpleListFrame::FindOrCreate(&C, K.ID);
    F->List().SetItems(K.Entries);
    EXPECT_EQ(F->CheckFrame(heBoolean), Valid);
    EXPECT_EQ(F->List().Items(), K.Entries);
    if (Valid) {
      EXPECT_TRUE(F->CheckFrame(heRaise));
    } else {
      ExpectID3Error([&] { F->CheckFrame(heRaise); }, K.Message);
    }
    EXPECT_TRUE(F->CheckFrame(heAutoCorrect));
    EXPECT_EQ(F->List().Items(), K.Repaired);
    // After repair the frame size must equal the body size in the frame's own encoding.
    EXPECT_EQ(F->FrameSize(), F->GetBodySize(F->Encoding()));
  }
}

// Loads a tag where TDAT is invalid and the title, TIT1 and TPE1 frames are empty.
TEST_F(TextFrameCheck, FrameListChecksAndRemovesEmptyFrames) {
  Load(3, Frame23("TDAT", TextBody(ienISO_8859_1, {u"3113"})) + Frame23("TYER", TextBody(ienISO_8859_1, {u"2004"})) +
              Frame23("TIT2", TextBody(ienISO_8859_1, {u""})) + Frame23("TIT1", TextBody(ienUTF_16, {u""})) +
              Frame23("TPE1", TextBody(ienISO_8859_1, {})));
  // One invalid frame makes the whole check fail.
  EXPECT_FALSE(C.Frames().CheckFrames(heBoolean));
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  // Run after the repair, this leaves only TDAT and TYER.
  C.Frames().RemoveEmptyFrames();
  // An empty UTF-16 text is as empty as an 8-bit one, its byte-order mark notwithstanding.
  EXPECT_EQ(Names(), (std::vector<std::string>{"TDAT", "TYER"}));
  // The invalid date was repaired to "0101".
  EXPECT_EQ(As<TPvID3TextFrame>(0)->Text(), u"0101");
  // Timestamps and the other kinds always pass.
  Start(4);
  TPvID3TimestampFrame::FindOrCreate(&C, fiRecordingTime)->SetText(u"garbage");
  TPvID3URLFrame::FindOrCreate(&C, fiWWWArtist)->SetURL("not a link");
  TPvID3UserFrame::FindOrCreate(&C, 0);
  TPvID3URLUserFrame::FindOrCreate(&C, 0);
  TPvID3DoubleListFrame::FindOrCreate(&C, fiInvolvedPeople2)->List().Add(u"no pair");
  // Even text such as "garbage", a malformed URL and unpaired list entries pass in every mode.
  for (TPvID3HandleError H : {heBoolean, heRaise, heAutoCorrect}) EXPECT_TRUE(C.Frames().CheckFrames(H));
}

}  // namespace
