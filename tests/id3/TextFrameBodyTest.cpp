/*
 * Tests how text frames read a body, show its text and write it back, using the TextFrameTest
 * fixture with its controller C and its Load, Start, As and At helpers. One table drives a round
 * trip through every version from 2.2 to 2.4 and every encoding each allows. Other tests cover
 * list frames and their split routines, timestamp and number frames, UTF-16 byte-order marks and
 * short bodies, the automatic choice of Unicode, and how frames are found, created, assigned and
 * reduced to one per identifier.
 */
#include <gtest/gtest.h>

#include "TextFrameSupport.h"

using namespace pvtest;

namespace {

using TextFrameBody = TextFrameTest;
using Values = std::vector<std::u16string>;

// A body read in, the text it shows, and the body it is written back as.
struct BodyCase {
  // Frame identifier under test.
  TPvID3FrameID ID;
  // Values written into the stored body, separated by terminators.
  Values In;
  // Whether a terminator also follows the last stored value.
  bool InTerminated;
  // What Text() is expected to return after loading.
  std::u16string Text;
  // Values the frame is expected to write back.
  Values Out;
  // Whether the written body ends with a terminator; only the content type frames do here.
  bool OutTerminated;
};

// Cases for the round trip in ReadAndWrittenBackInEveryVersionAndEncoding.
const BodyCase BodyCases[] = {
    {fiTitle, {u"Заголовок"}, false, u"Заголовок", {u"Заголовок"}, false},
    // A single terminator at the end is not a value.
    {fiTitle, {u"Title"}, true, u"Title", {u"Title"}, false},
    {fiTitle, {u""}, false, u"", {u""}, false},
    // Further values stay in the text, separated by U+0000, and go back as they came.
    {fiTitle, {u"One", u"Two"}, false, std::u16string(u"One\0Two", 7), {u"One", u"Two"}, false},
    {fiTitle, {u"One", u"", u"Three"}, true, std::u16string(u"One\0\0Three", 10), {u"One", u"", u"Three"}, false},
    {fiAlbum, {u"Album", u"", u""}, false, u"Album", {u"Album"}, false},
    {fiLeadArtist, {u"Artist A/Artist B"}, false, u"Artist A/Artist B", {u"Artist A/Artist B"}, false},
    // List frames take further values as further entries, written back "/"-joined.
    {fiLeadArtist, {u"A/B", u"C"}, true, u"A/B/C", {u"A/B/C"}, false},
    {fiComposer, {u"Бах", u"Гендель"}, false, u"Бах/Гендель", {u"Бах/Гендель"}, false},
    {fiContentType, {u"Rock", u"Pop"}, true, u"RockPop", {u"Rock", u"Pop"}, true},
    // A short last genre is read whenever any byte is left for it.
    {fiContentType, {u"17"}, false, u"17", {u"17"}, true},
    {fiContentType, {u"Rock", u"1"}, false, u"Rock1", {u"Rock", u"1"}, true},
    {fiContentType, {u"Rock", u""}, true, u"Rock", {u"Rock"}, true},
    {fiContentType, {u"Rock", u"", u"Pop"}, true, u"RockPop", {u"Rock", u"", u"Pop"}, true},
    {fiLanguage, {u"engrusde"}, false, u"engrus", {u"engrus"}, false},
    {fiLanguage, {u"eng", u"rus"}, false, u"engrus", {u"engrus"}, false},
    {fiSongLen, {u"215000"}, false, u"215000", {u"215000"}, false},
    // Numbers and timestamps take the first value.
    {fiSongLen, {u"5", u"6"}, false, u"5", {u"5"}, false},
    {fiSongLen, {u"abc"}, false, u"0", {u"0"}, false},
    {fiYear, {u"2004"}, false, u"2004", {u"2004"}, false},
    {fiYear, {u" 7 "}, false, u"0007", {u"0007"}, false},
    {fiRecordingTime, {u"2004-05-06T10:20:30"}, false, u"2004-05-06T10:20:30", {u"2004-05-06T10:20:30"}, false},
    {fiRecordingTime, {u"2004", u"2005"}, true, u"2004", {u"2004"}, false},
};

// Each case must load as one frame with the stored encoding, report a body size equal to the
// expected written body, and save that exact body from its values.
TEST_F(TextFrameBody, ReadAndWrittenBackInEveryVersionAndEncoding) {
  for (int Major = 2; Major <= 4; ++Major) {
    for (TPvID3Encoding E : EncodingsOf(Major)) {
      for (const BodyCase& Case : BodyCases) {
        // Frames a version does not keep are skipped for that version.
        if (!FrameKeptInVersion(Case.ID, VersionOf(Major))) continue;
        // Several values of a 2.4 list stay apart ("/" is text there): DamagedTagTest.SlashIsTextIn2_4.
        const bool List = Case.ID == fiLeadArtist || Case.ID == fiComposer;
        // Only 2.4 list cases with more than one value are skipped; single values still run in
        // 2.4.
        if (Major == 4 && List && Case.In.size() > 1) continue;
        SCOPED_TRACE(testing::Message() << "v2." << Major << " encoding " << int{E} << " "
                                        << FrameIDToText(Case.ID, 4) << " " << Utf16ToUtf8(Case.Text));
        Load(Major, FrameOf(Major, Case.ID, TextBody(E, Case.In, Case.InTerminated)));
        ASSERT_EQ(C.FrameCount(), 1);
        // Every frame in the table is reached through TPvID3CustomTextFrame, whatever its kind.
        auto* F = As<TPvID3CustomTextFrame>(0);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->Text(), Case.Text);
        EXPECT_EQ(F->Encoding(), E);
        const Bytes Out = TextBody(E, Case.Out, Case.OutTerminated);
        EXPECT_EQ(F->GetBodySize(E), static_cast<int32_t>(Out.size()));
        EXPECT_EQ(C.SaveFramesFromValues(), FrameOf(Major, Case.ID, Out));
      }
    }
  }
}

// Checks that list frames split stored text into entries, report their separator rules, and grow
// by SetText.
TEST_F(TextFrameBody, ListEntries) {
  Load(3, Frame23("TPE1", TextBody(ienUTF_16, {u"A/B", u"C"})) + Frame23("TCON", TextBody(ienISO_8859_1, {u"Rock", u"", u"Pop"}, true)) +
              Frame23("TLAN", TextBody(ienISO_8859_1, {u"engrusde"})));
  // The 2.3 artist frame splits at "/" and at the value separator alike, giving three entries.
  EXPECT_EQ(As<TPvID3SimpleListFrame>(0)->List().Items(), (Values{u"A", u"B", u"C"}));
  // The content type keeps the empty middle value as an entry.
  EXPECT_EQ(As<TPvID3SimpleListFrame>(1)->List().Items(), (Values{u"Rock", u"", u"Pop"}));
  // The language frame takes three-letter pieces and drops the "de" that is left over.
  EXPECT_EQ(As<TPvID3SimpleListFrame>(2)->List().Items(), (Values{u"eng", u"rus"}));

  struct Kind {
    TPvID3FrameID ID;
    char16_t Separator;
    int FixedLength;
    bool NullSeparator;
  };
  // Content type and language use no character separator; only the content type separates by
  // U+0000, while language splits by a fixed length of 3.
  const Kind Kinds[] = {{fiContentType, 0, -1, true}, {fiLanguage, 0, 3, false}, {fiLeadArtist, u'/', -1, false},
                        {fiComposer, u'/', -1, false}, {fiLyricist, u'/', -1, false},
                        {fiOrigLyricist, u'/', -1, false}, {fiOrigArtist, u'/', -1, false}};
  Start(3);
  for (const Kind& K : Kinds) {
    auto* F = TPvID3SimpleListFrame::FindOrCreate(&C, K.ID);
    EXPECT_EQ(F->Separator(), K.Separator);
    EXPECT_EQ(F->FixedStringLength(), K.FixedLength);
    EXPECT_EQ(F->IsNullSeparator(), K.NullSeparator);
  }

  // Setting the text adds to the entries; an empty text adds nothing; Clear empties the list.
  auto* Artist = TPvID3SimpleListFrame::Find(&C, fiLeadArtist);
  Artist->SetText(u"A");
  Artist->SetText(u"B/C");
  Artist->SetText(u"");
  EXPECT_EQ(Artist->List().Items(), (Values{u"A", u"B", u"C"}));
  // One encoding byte plus five bytes for "A/B/C", since the list is written "/"-joined.
  EXPECT_EQ(Artist->FrameSize(), 1 + 5);
  Artist->Clear();
  EXPECT_EQ(Artist->List().Count(), 0);
  EXPECT_TRUE(Artist->IsEmpty());
}

// The split routines fill the given list; the cases show where empty pieces are kept and where a
// remainder is dropped.
TEST_F(TextFrameBody, SplitRoutines) {
  struct Case {
    char16_t Separator;
    int Length;
    std::u16string Text;
    Values Pieces;
  };
  const Case Cases[] = {
      {u'/', -1, u"a//b/", {u"a", u"", u"b", u""}},
      {u'/', -1, u"", {u""}},
      {0, -1, u"a/b", {u"a/b"}},
      {0, 3, u"engrusde", {u"eng", u"rus"}},
      {0, 3, u"de", {}},
      {0, 0, u"abc", {}},
  };
  for (const Case& K : Cases) {
    TPvID3StringList List;
    int Reports = 0;
    List.OnChange = [&] { ++Reports; };
    if (K.Length < 0)
      SplitAtSeparator(K.Separator, K.Text, List);
    else
      SplitFixedLength(K.Text, K.Length, List);
    EXPECT_EQ(List.Items(), K.Pieces) << Utf16ToUtf8(K.Text);
    // OnChange must fire once for a split that yields entries and never for one that yields none.
    EXPECT_EQ(Reports, K.Pieces.empty() ? 0 : 1) << "one report per split";
  }
}

// SetText on a timestamp frame normalises the text to date-T-time form and cuts off whatever
// follows.
TEST_F(TextFrameBody, Timestamps) {
  struct Case {
    std::u16string In;
    std::u16string Text;
  };
  const Case Cases[] = {
      {u"2004-05-06T10:20:30", u"2004-05-06T10:20:30"},
      {u"2004-05-06T10:20", u"2004-05-06T10:20"},
      {u"2004-05-06 10:20:30 and more", u"2004-05-06T10:20:30"},
      // Less precision is kept as given: no month or day is invented.
      {u"2004", u"2004"},
      {u"2004-05", u"2004-05"},
      {u"2004-05-06T10", u"2004-05-06T10"},
      {u"2004x05y06", u"2004-05-06"},
      {u"2004-13-01", u"1899-12-30"},
      {u"2004-02-30", u"1899-12-30"},
      {u"2004-05-06T24:00:00", u"1899-12-30"},
      {u"", u"0001-01-01"},
      {u"abcd", u"0001-01-01"},
  };
  Start(4);
  auto* F = TPvID3TimestampFrame::FindOrCreate(&C, fiRecordingTime);
  for (const Case& K : Cases) {
    F->SetText(K.In);
    EXPECT_EQ(F->Text(), K.Text) << Utf16ToUtf8(K.In);
    // The size is one encoding byte plus one byte per character of the shown text.
    EXPECT_EQ(F->FrameSize(), static_cast<int32_t>(1 + K.Text.size()));
  }
  // After "abcd" the frame still counts as not empty.
  EXPECT_FALSE(F->IsEmpty());
  F->SetText(u"2004-13-01");
  // The text left by an invalid date counts as empty.
  EXPECT_TRUE(F->IsEmpty()) << "no date";
  F->SetText(u"2004");
  F->SetValue(EncodeDateOrApprox(2004, 6, 1));
  EXPECT_EQ(F->Text(), u"2004-06-01") << "a new value shows in full";
  // A year past 9999 is shown as 9999.
  F->SetValue(EncodeDateOrApprox(12000, 6, 1));
  EXPECT_EQ(F->Text().substr(0, 4), u"9999");
}

// Number frames parse their text into a value and show the value as text.
TEST_F(TextFrameBody, Numbers) {
  Start(3);
  auto* Year = TPvID3NumberFrame::FindOrCreate(&C, fiYear);
  EXPECT_TRUE(Year->IsEmpty());
  Year->SetValue(7);
  // A year is shown zero-padded to four digits.
  EXPECT_EQ(Year->Text(), u"0007");
  EXPECT_FALSE(Year->IsEmpty());
  Year->SetText(u"12x");
  EXPECT_EQ(Year->Value(), 0);
  // After unparsable text the value is 0, and the size is one encoding byte plus four characters.
  EXPECT_EQ(Year->FrameSize(), 5);
  auto* Length = TPvID3NumberFrame::FindOrCreate(&C, fiSongLen);
  Length->SetText(u"-12");
  EXPECT_EQ(Length->Text(), u"-12");
  // A number too large to parse also gives 0.
  Length->SetText(u"99999999999");
  EXPECT_EQ(Length->Value(), 0);
  EXPECT_FALSE(Length->IsEmpty()) << "\"0\" is a text";
}

// Each malformed body is followed by a valid TALB frame, so a misread length would show up in the
// second frame.
TEST_F(TextFrameBody, Utf16MarksAndMalformedBodies) {
  struct Case {
    Bytes Body;
    std::u16string Text;
  };
  const Case Cases[] = {
      // A big-endian mark is read, and the text written back with the little-endian one.
      {B({1, 0xFE, 0xFF, 0, 'A', 0, 'B'}), u"AB"},
      // Without a mark the text is little-endian, as the writers that leave it out store it.
      {B({1, 'A', 0, 'B', 0}), u"AB"},
      // Half a unit at the end is no character.
      {B({1, 0xFF, 0xFE, 'A', 0, 'B'}), u"A"},
      {B({1, 0xFF}), u""},
      {B({2, 0, 'A', 0}), u"A"},
      // No body at all, or the encoding byte alone.
      {Bytes(), u""},
      {B({0}), u""},
  };
  for (const Case& K : Cases) {
    Load(4, Frame24("TIT2", K.Body) + Frame24("TALB", TextBody(ienISO_8859_1, {u"next"})));
    ASSERT_EQ(C.FrameCount(), 2);
    EXPECT_EQ(As<TPvID3TextFrame>(0)->Text(), K.Text);
    EXPECT_EQ(As<TPvID3TextFrame>(1)->Text(), u"next") << "the next frame starts where the size says";
  }
  // A 2.3 body with a big-endian mark is saved unchanged by SaveFrames, but rebuilt from its value
  // with the little-endian mark FF FE.
  Load(3, Frame23("TIT2", B({1, 0xFE, 0xFF, 0, 'A'})));
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", B({1, 0xFE, 0xFF, 0, 'A'}))) << "unchanged, kept as stored";
  EXPECT_EQ(C.SaveFramesFromValues(), Frame23("TIT2", B({1, 0xFF, 0xFE, 'A', 0})));

  // An encoding byte above 3 stops the tag read.
  ExpectID3Error([&] { Load(3, Frame23("TIT2", B({4, 'A'}))); }, "Unknown encoding");
  ExpectID3Error([&] { Load(3, Frame23("TXXX", B({5, 'A', 0, 'B'}))); }, "Unknown encoding");
}

// An empty UTF-16 frame still holds its two-byte mark, giving a size of 3; one character adds two
// bytes, giving 5.
TEST_F(TextFrameBody, EmptyFramesAndEncodings) {
  Start(3);
  auto* Title = TPvID3TextFrame::FindOrCreate(&C, fiTitle);
  EXPECT_TRUE(Title->IsEmpty());
  Title->SetEncoding(ienUTF_16);
  EXPECT_TRUE(Title->IsEmpty()) << "the byte-order mark alone is no text";
  EXPECT_EQ(Title->FrameSize(), 3);
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", B({1, 0xFF, 0xFE})));
  Title->SetText(u"A");
  EXPECT_EQ(Title->FrameSize(), 5);
}

// NeedsUnicode must agree for all five frame kinds: true when the current ANSI code page cannot
// hold a character; U+0000 needs no Unicode.
TEST_F(TextFrameBody, NeedsUnicodeFollowsTheCodePage) {
  struct Case {
    TPvAnsiCodePage CodePage;
    std::u16string Text;
    bool NeedsUnicode;
  };
  const Case Cases[] = {
      {TPvAnsiCodePage::cpWindows1251, u"Hello", false},
      {TPvAnsiCodePage::cpWindows1251, u"Привет", true},
      {TPvAnsiCodePage::cpWindows1251, u"Café", true},
      {TPvAnsiCodePage::cpWindows1251, u"Müller", true},
      {TPvAnsiCodePage::cpWindows1251, std::u16string(u"a\0b", 3), false},
      {TPvAnsiCodePage::cpISO_8859_1, u"Café", false},
      {TPvAnsiCodePage::cpISO_8859_1, u"Привет", true},
      {TPvAnsiCodePage::cpISO_8859_1, u"€", true},
  };
  for (const Case& K : Cases) {
    SetAnsiCodePage(K.CodePage);
    Start(3);
    // With ifeAuto, saving sets the encoding of each frame from NeedsUnicode; the check is made on
    // frame 0.
    C.SetWriteEncodingAs(ifeAuto);
    TPvID3TextFrame::FindOrCreate(&C, fiTitle)->SetText(K.Text);
    TPvID3UserFrame::FindOrCreate(&C, 0)->SetDescription(K.Text);
    TPvID3URLUserFrame::FindOrCreate(&C, 0)->SetDescription(K.Text);
    TPvID3DoubleListFrame::FindOrCreate(&C, fiInvolvedPeople)->List().Add(u"x=" + K.Text);
    TPvID3SimpleListFrame::FindOrCreate(&C, fiLeadArtist)->SetText(K.Text);
    for (int I = 0; I < C.FrameCount(); ++I) EXPECT_EQ(At(I)->NeedsUnicode(), K.NeedsUnicode) << Utf16ToUtf8(K.Text) << " " << I;
    // The automatic choice writes such a text as UTF-16, so no letter is replaced.
    C.SaveFrames();
    EXPECT_EQ(At(0)->Encoding(), K.NeedsUnicode ? ienUTF_16 : ienISO_8859_1);
  }
}

// Covers lookup by class and identifier, the errors for misuse, Assign between frame kinds, and
// the repair of duplicate identifiers.
TEST_F(TextFrameBody, FindCreateAssignAndIdentity) {
  Start(3);
  EXPECT_EQ(TPvID3TextFrame::Find(&C, fiTitle), nullptr);
  auto* Title = TPvID3TextFrame::FindOrCreate(&C, fiTitle);
  EXPECT_EQ(TPvID3TextFrame::FindOrCreate(&C, fiTitle), Title);
  // The frame name is the library prefix followed by the identifier.
  EXPECT_EQ(Title->Name(), "PvID3v21TIT2");
  ExpectID3Error([&] { TPvID3TextFrame::FindOrCreate(nullptr, fiTitle); }, "No controller specified");
  ExpectID3Error([&] { TPvID3NumberFrame::FindOrCreate(&C, fiTitle); },
                 "PvID3v21: Frame class 'TPvID3NumberFrame' cannot be used to represent frame ID 'TIT2'");
  ExpectID3Error([&] { C.AddFrame(fiTitle); }, "Tag already contains a 'TIT2' frame");
  // Find looks for both the class and the identifier, so a text frame is not found as a number
  // frame.
  EXPECT_EQ(TPvID3NumberFrame::Find(&C, fiTitle), nullptr) << "another class";

  // Assigning copies the text, or the entries of another list.
  Title->SetText(u"T");
  Title->SetEncoding(ienUTF_16);
  auto* Album = TPvID3TextFrame::FindOrCreate(&C, fiAlbum);
  Album->Assign(Title);
  EXPECT_EQ(Album->Text(), u"T");
  // Assign copies the encoding as well as the text.
  EXPECT_EQ(Album->Encoding(), ienUTF_16);
  auto* Artist = TPvID3SimpleListFrame::FindOrCreate(&C, fiLeadArtist);
  Artist->SetText(u"Old");
  Artist->Assign(Title);
  EXPECT_EQ(Artist->List().Items(), Values{u"T"}) << "assigning replaces the entries";
  auto* Composer = TPvID3SimpleListFrame::FindOrCreate(&C, fiComposer);
  Composer->Assign(Artist);
  EXPECT_EQ(Composer->List().Items(), Values{u"T"});
  Album->Assign(nullptr);
  // Assigning from null leaves empty text.
  EXPECT_EQ(Album->Text(), u"");

  // Two frames of one text identifier are always duplicates; the first one stays.
  Load(3, Frame23("TIT2", TextBody(ienISO_8859_1, {u"A"})) + Frame23("TIT2", TextBody(ienISO_8859_1, {u"B"})));
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); },
                 "PvID3v21: Error in frame TIT2 (PvID3v21TIT22), Frame is a duplicate of another frame in the tag");
  // heBoolean reports the duplicate without raising; heAutoCorrect removes it and returns true.
  EXPECT_FALSE(C.Frames().CheckFrames(heBoolean));
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  ASSERT_EQ(C.FrameCount(), 1);
  EXPECT_EQ(As<TPvID3TextFrame>(0)->Text(), u"A");
}

}  // namespace
