/*
 * Exercises the accessor objects of the test tag T, such as Texts, Web, Owner, Popularimeter,
 * UserDefinedText, UserDefinedWeb and InvolvedPeople, and how each maps its properties onto
 * frames. Each test opens T, optionally filled by OnOpen, works through the accessors and checks
 * the frames that result through Find, FrameCount and Modified. The tests also cover behaviour
 * while the tag is closed, the clamping of item indexes, and where ID3v2.3 and ID3v2.4 keep the
 * year and the involved people.
 */
#include <gtest/gtest.h>

#include "AccessorTestSupport.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3PeopleFrames.h"
#include "id3/PvId3StructuredFrames.h"
#include "platform/PvDate.h"

using namespace pvtest;

namespace {

// Encodes a calendar date and fails the test if TryEncodeDate rejects it; in that case it returns
// 0.
TPvDateTime Date(int AYear, int AMonth, int ADay) {
  TPvDateTime Result = 0;
  EXPECT_TRUE(TryEncodeDate(AYear, AMonth, ADay, Result));
  return Result;
}

// Builds a string list holding the given items in order.
TPvID3StringList ListOf(std::initializer_list<const char16_t*> AItems) {
  TPvID3StringList Result;
  for (const char16_t* Item : AItems) Result.Add(Item);
  return Result;
}

}  // namespace

TEST_F(AccessorTest, ReadsAfterClosingAreEmptyAndWritesAreDroppedSilently) {
  // Fills the tag as it opens, so the reads before Close see real frames.
  T.OnOpen = [](TMemoryTag& A) {
    A.Texts().SetTitle(u"Группа крови");
    A.Texts().SetYear(1988);
    A.Texts().LeadArtist().Add(u"Кино");
  };
  T.Open();
  ASSERT_EQ(T.Texts().Title(), u"Группа крови");
  T.Close();

  // Once closed, each reader returns its empty value instead of the old frame contents.
  EXPECT_EQ(T.Texts().Title(), u"");
  EXPECT_EQ(T.Texts().Year(), 0u);
  EXPECT_EQ(T.Texts().LeadArtist().Count(), 0);
  // The list handed out while inactive belongs to no tag and is emptied on each read.
  T.Texts().LeadArtist().Add(u"left over");
  EXPECT_EQ(T.Texts().LeadArtist().Count(), 0);

  const TPvID3StringList Artists = ListOf({u"Кино"});
  // Each write goes through a different accessor or setter. All must be dropped without throwing
  // and without creating frames.
  const std::function<void()> Writes[] = {
      [&] { T.Texts().SetTitle(u"t"); },
      [&] { T.Texts().SetLeadArtist(Artists); },
      [&] { T.Texts().SetYear(1999); },
      [&] { T.Texts().SetRecordingTime(Date(1999, 1, 1)); },
      [&] { T.Texts().SetBPM(95); },
      [&] { T.Web().SetArtist("http://a"); },
      [&] { T.UserDefinedText().SetValue(u"v"); },
      [&] { T.UserDefinedWeb().SetURL("http://u"); },
      [&] { T.InvolvedPeople().SetJob(u"mixing"); },
      [&] { T.Owner().SetPrice("USD1"); },
      [&] { T.Popularimeter().SetRating(5); },
      [&] { T.SetPlayCounter(3); },
      [&] { T.Images().Infos().SetCoverFront(u"front"); },
  };
  for (const auto& Write : Writes) EXPECT_NO_THROW(Write());
  EXPECT_EQ(T.FrameCount(), 0);
  EXPECT_EQ(T.UserDefinedText().ItemCount(), 0);
  EXPECT_EQ(T.InvolvedPeople().ItemCount(), 0);
  EXPECT_EQ(T.PlayCounter(), 0u);

  // Reopening with no OnOpen shows that the dropped writes did not reach the new session either,
  // and that the tag is not marked modified.
  T.OnOpen = nullptr;
  T.Open();
  EXPECT_EQ(T.FrameCount(), 0);
  EXPECT_FALSE(T.Modified());
}

TEST_F(AccessorTest, TextPropertiesGoToTheirTextFrames) {
  // A getter and setter pair, given as member pointers, with the frame ID its write must create.
  struct TCase {
    TPvID3FrameID ID;
    std::u16string (TPvID3Text::*Get)() const;
    void (TPvID3Text::*Set)(const std::u16string&);
  };
  const TCase Cases[] = {
      {fiTitle, &TPvID3Text::Title, &TPvID3Text::SetTitle},
      {fiAlbum, &TPvID3Text::Album, &TPvID3Text::SetAlbum},
      {fiBand, &TPvID3Text::Band, &TPvID3Text::SetBand},
      {fiBPM, &TPvID3Text::BPMStr, &TPvID3Text::SetBPMStr},
      {fiTrackNum, &TPvID3Text::TrackNum, &TPvID3Text::SetTrackNum},
      {fiSetSubTitle, &TPvID3Text::SetSubTitle, &TPvID3Text::SetSetSubTitle},
      {fiISRC, &TPvID3Text::ISRC, &TPvID3Text::SetISRC},
  };
  for (const TCase& K : Cases) {
    // Labels any failure with the frame's ID3v2.4 identifier.
    SCOPED_TRACE(FrameIDToText(K.ID, 4));
    T.Open();
    (T.Texts().*K.Set)(u"Звезда");
    EXPECT_EQ((T.Texts().*K.Get)(), u"Звезда");
    // One write gives exactly one frame, of the expected ID and of the text frame class.
    ASSERT_EQ(T.FrameCount(), 1);
    EXPECT_EQ(T.Frames().Frames(0)->FrameID(), K.ID);
    EXPECT_NE(dynamic_cast<TPvID3TextFrame*>(T.Frames().Frames(0)), nullptr);
    EXPECT_TRUE(T.Modified());
    // Closing between cases lets each Open start from an empty tag, so the single-frame count
    // holds.
    T.Close();
  }
}

TEST_F(AccessorTest, NumbersDatesLinksAndStructuredFramesRoundTrip) {
  // ID3v2.3 is chosen for this test's frames.
  T.SetVersion(ive2_3);
  T.Open();
  T.Texts().SetSongLen(215000);
  // Adding 0.5 of a day gives noon, which checks that the time of day survives the round trip and
  // not only the date.
  T.Texts().SetTaggingTime(Date(2024, 2, 29) + 0.5);
  T.Web().SetPayment("http://pay");
  T.Owner().SetPrice("USD9.99");
  T.Owner().SetDatePurchased(Date(2020, 1, 2));
  T.Owner().SetSeller(u"Мелодия");
  T.Popularimeter().SetEMailAddress("a@b");
  T.Popularimeter().SetRating(200);
  T.Popularimeter().SetCounter(7);
  T.SetPlayCounter(42);

  EXPECT_EQ(T.Texts().SongLen(), 215000u);
  EXPECT_EQ(TPvID3NumberFrame::Find(&T, fiSongLen)->Value(), 215000);
  EXPECT_EQ(T.Texts().TaggingTime(), Date(2024, 2, 29) + 0.5);
  EXPECT_EQ(T.Web().Payment(), "http://pay");
  EXPECT_EQ(TPvID3URLFrame::Find(&T, fiWWWPayment)->URL(), "http://pay");
  // Reading a link that was never set gives "". The count of 6 below shows this read added no
  // frame.
  EXPECT_EQ(T.Web().Artist(), "");
  EXPECT_EQ(T.Owner().Price(), "USD9.99");
  EXPECT_EQ(T.Owner().DatePurchased(), Date(2020, 1, 2));
  EXPECT_EQ(T.Owner().Seller(), u"Мелодия");
  EXPECT_EQ(T.Popularimeter().EMailAddress(), "a@b");
  EXPECT_EQ(T.Popularimeter().Rating(), 200);
  EXPECT_EQ(T.Popularimeter().Counter(), 7u);
  EXPECT_EQ(T.PlayCounter(), 42u);
  // One frame each: the second write of a kind finds the first frame.
  EXPECT_EQ(T.FrameCount(), 6);
}

TEST_F(AccessorTest, ReadingAListAddsAnEmptyFrameWhoseListIsLive) {
  T.Open();
  // Merely reading a list getter creates an empty frame for it.
  TPvID3StringList& Artists = T.Texts().LeadArtist();
  ASSERT_EQ(T.FrameCount(), 1);
  auto* Frame = dynamic_cast<TPvID3SimpleListFrame*>(T.Frames().Frames(0));
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->FrameID(), fiLeadArtist);
  EXPECT_TRUE(Frame->IsEmpty());
  // The returned reference is the frame's own list, so changes made through it land in the frame
  // at once.
  EXPECT_EQ(&Artists, &Frame->List());

  Artists.Add(u"Кино");
  Artists.Add(u"Виктор Цой");
  // The frame text joins the list items with "/".
  EXPECT_EQ(Frame->Text(), u"Кино/Виктор Цой");
  EXPECT_TRUE(T.Modified());

  // SetComposer creates a second frame. SetLeadArtist then replaces the items of the existing lead
  // artist frame, so the count stays 2.
  T.Texts().SetComposer(ListOf({u"Цой"}));
  EXPECT_EQ(TPvID3SimpleListFrame::Find(&T, fiComposer)->Text(), u"Цой");
  T.Texts().SetLeadArtist(ListOf({u"Aria"}));
  EXPECT_EQ(Frame->Text(), u"Aria");
  EXPECT_EQ(T.FrameCount(), 2);
}

TEST_F(AccessorTest, TempoTextReadAsANumber) {
  const struct {
    const char16_t* Text;
    uint32_t BPM;
  } Cases[] = {
      {u"120.7", 120}, {u"95", 95}, {u" 128 ", 128}, {u"120,5", 120}, {u"1e2", 100}, {u"0.9", 0},
      {u"", 0},        {u"fast", 0}, {u"120bpm", 0}, {u"1.2.3", 0},   {u"1,2.3", 0}, {u"-5", 0},
      {u"99999999999", 0},
  };
  T.Open();
  for (const auto& K : Cases) {
    T.Texts().SetBPMStr(K.Text);
    // The message narrows each UTF-16 unit to one char, which is exact for these ASCII cases.
    EXPECT_EQ(T.Texts().BPM(), K.BPM) << std::string(K.Text, K.Text + std::char_traits<char16_t>::length(K.Text));
  }
  // SetBPM writes the number as plain decimal text into the BPM frame.
  T.Texts().SetBPM(95);
  EXPECT_EQ(T.Texts().BPMStr(), u"95");
  EXPECT_EQ(TPvID3TextFrame::Find(&T, fiBPM)->Text(), u"95");
}

TEST_F(AccessorTest, UserDefinedTextIndexIsClampedToTheFrames) {
  TPvID3UDText& U = T.UserDefinedText();
  // Asked for before Open, the accessor reports -1.
  EXPECT_EQ(U.ItemIndex(), -1);  // inactive
  T.Open();
  EXPECT_EQ(U.ItemIndex(), -1);  // no frames
  EXPECT_EQ(U.Description(), u"");
  // With no user frames there is no current item, so the value goes nowhere.
  U.SetValue(u"nowhere");
  EXPECT_EQ(T.FrameCount(), 0);

  U.Add(u"MOOD", u"calm");
  U.Add(u"ORIGIN", u"Ленинград");
  EXPECT_EQ(U.ItemCount(), 2);
  // Setting the count cannot create items; it stays at the 2 frames that exist.
  U.SetItemCount(7);
  EXPECT_EQ(U.ItemCount(), 2);

  // An index past the end is clamped to the last item: 5 becomes 1.
  U.SetItemIndex(5);
  EXPECT_EQ(U.ItemIndex(), 1);
  EXPECT_EQ(U.Description(), u"ORIGIN");
  EXPECT_EQ(U.Value(), u"Ленинград");
  U.SetItemIndex(0);
  U.SetValue(u"sad");
  U.SetDescription(u"Mood");
  // Find with 0 reaches the first user text frame, the item now selected.
  EXPECT_EQ(TPvID3UserFrame::Find(&T, 0)->Value(), u"sad");
  EXPECT_EQ(TPvID3UserFrame::Find(&T, 0)->Description(), u"Mood");

  // A negative index is kept and reaches no frame (the frame lookup would take the first).
  U.SetItemIndex(-3);
  EXPECT_EQ(U.ItemIndex(), -3);
  EXPECT_EQ(U.Value(), u"");
  U.SetValue(u"lost");
  EXPECT_EQ(TPvID3UserFrame::Find(&T, 0)->Value(), u"sad");

  // The stored index follows frames that went away.
  U.SetItemIndex(1);
  // Deleting the second frame leaves one item, so the stored index 1 is pulled back to 0 when
  // read.
  delete TPvID3UserFrame::Find(&T, 1);
  EXPECT_EQ(U.ItemIndex(), 0);
  T.Close();
  // Closing returns the index to -1.
  EXPECT_EQ(U.ItemIndex(), -1);
}

TEST_F(AccessorTest, UserDefinedLinksAndAddErrors) {
  // Adding to a closed tag throws the "not active" error. An accessor built with no controller
  // throws its own error.
  ExpectID3Error([&] { T.UserDefinedText().Add(u"d", u"v"); }, "PvID3v21: Controller is not active");
  TPvID3UDUrl Orphan(nullptr);
  ExpectID3Error([&] { Orphan.Add(u"d", "http://x"); }, "No controller specified");

  T.Open();
  TPvID3UDUrl& W = T.UserDefinedWeb();
  W.Add(u"shop", "http://shop");
  W.Add(u"fan club", "http://fans");
  // 9 is clamped to the last of the 2 links.
  W.SetItemIndex(9);
  EXPECT_EQ(W.ItemIndex(), 1);
  EXPECT_EQ(W.Description(), u"fan club");
  EXPECT_EQ(W.URL(), "http://fans");
  W.SetURL("http://club");
  EXPECT_EQ(TPvID3URLUserFrame::Find(&T, 1)->URL(), "http://club");
  // User link frames are separate from user text items, so the text count stays 0.
  EXPECT_EQ(T.UserDefinedText().ItemCount(), 0);
}

TEST_F(AccessorTest, InvolvedPeopleEntries) {
  // In ID3v2.3 the involved people list is one frame whose entries are "person=job" strings.
  T.SetVersion(ive2_3);
  T.OnOpen = [](TMemoryTag& A) {
    auto* Frame = TPvID3DoubleListFrame::FindOrCreate(&A, fiInvolvedPeople);
    Frame->List().Add(u"Jane=mixing");
    Frame->List().Add(u"Bob=drums");
  };
  TPvID3Ipl& P = T.InvolvedPeople();
  T.Open();
  EXPECT_EQ(P.ItemCount(), 2);
  // With entries present, the index starts at the first one.
  EXPECT_EQ(P.ItemIndex(), 0);
  EXPECT_EQ(P.Person(), u"Jane");
  EXPECT_EQ(P.Job(), u"mixing");
  // SetJob rewrites only the part after "=" of the current entry.
  P.SetJob(u"mastering");
  // 7 is clamped to the last entry, 1.
  P.SetItemIndex(7);
  EXPECT_EQ(P.ItemIndex(), 1);
  P.SetPerson(u"Борис");
  EXPECT_EQ(TPvID3DoubleListFrame::Find(&T, fiInvolvedPeople)->List().Items(),
            (std::vector<std::u16string>{u"Jane=mastering", u"Борис=drums"}));

  // A negative index selects no entry. Reads give "" and SetJob leaves the list unchanged, as the
  // closing checks show.
  P.SetItemIndex(-1);
  EXPECT_EQ(P.Person(), u"");
  P.SetJob(u"ignored");
  T.Close();
  EXPECT_EQ(P.ItemCount(), 0);
  EXPECT_EQ(P.Job(), u"");
}

TEST_F(AccessorTest, InvolvedPeopleOfA24TagLiveInTheTIPLFrame) {
  // A tag written as 2.4 leaves the 2.3 list out of the file, so its list is the one used.
  T.OnOpen = [](TMemoryTag& A) { TPvID3DoubleListFrame::FindOrCreate(&A, fiInvolvedPeople2)->List().Add(u"Ann=piano"); };
  T.Open();
  // With no version set, the tag is written as ID3v2.4.
  ASSERT_EQ(T.WriteVersion(), ive2_4);
  EXPECT_EQ(T.InvolvedPeople().ItemCount(), 1);
  EXPECT_EQ(T.InvolvedPeople().Job(), u"piano");
  T.InvolvedPeople().SetJob(u"organ");
  EXPECT_EQ(TPvID3DoubleListFrame::Find(&T, fiInvolvedPeople2)->List().Strings(0), u"Ann=organ");
  // Editing went to the ID3v2.4 frame and created no ID3v2.3 involved people frame.
  EXPECT_FALSE(T.HasFrame(fiInvolvedPeople));
}

TEST_F(AccessorTest, YearOfA24TagIsTheRecordingTimesYear) {
  // 2.3: the year frame.
  T.SetVersion(ive2_3);
  T.Open();
  T.Texts().SetYear(1988);
  EXPECT_EQ(TPvID3NumberFrame::Find(&T, fiYear)->Value(), 1988);
  // In ID3v2.3 setting the year does not create a recording time frame.
  EXPECT_FALSE(T.HasFrame(fiRecordingTime));
  T.Close();

  // 2.4: a year frame would not be written; the recording time carries the year.
  T.SetVersion(ive2_4);
  // The recording time is 3 May 2001 plus a quarter day, that is 06:00.
  T.OnOpen = [](TMemoryTag& A) { A.Texts().SetRecordingTime(Date(2001, 5, 3) + 0.25); };
  T.Open();
  EXPECT_EQ(T.Texts().Year(), 2001u);
  // Only the year is replaced: 1999-05-03 keeps its 06:00 time, and no year frame appears.
  T.Texts().SetYear(1999);
  EXPECT_FALSE(T.HasFrame(fiYear));
  EXPECT_EQ(T.Texts().RecordingTime(), Date(1999, 5, 3) + 0.25);
  EXPECT_EQ(T.Texts().Year(), 1999u);
  // Year 0 removes the recording time frame, after which the year reads 0.
  T.Texts().SetYear(0);
  EXPECT_FALSE(T.HasFrame(fiRecordingTime));
  EXPECT_EQ(T.Texts().Year(), 0u);
  T.Close();

  T.OnOpen = nullptr;
  T.Open();
  // With no frame yet, the original year becomes 1 January of that year.
  T.Texts().SetOrigYear(1975);
  EXPECT_EQ(T.Texts().OrigReleaseTime(), Date(1975, 1, 1));
  EXPECT_EQ(T.Texts().OrigYear(), 1975u);
  // A new or year-only timestamp stays a year; a full date keeps its day.
  const auto Release = [&] { return TPvID3TimestampFrame::Find(&T, fiOrigReleaseTime)->Text(); };
  EXPECT_EQ(Release(), u"1975");
  T.Texts().SetOrigYear(1976);
  EXPECT_EQ(Release(), u"1976");
  T.Texts().SetOrigReleaseTime(Date(1976, 5, 3));
  // After a full date is set, changing the year keeps the month and day: 1976-05-03 becomes
  // 1977-05-03.
  T.Texts().SetOrigYear(1977);
  EXPECT_EQ(Release(), u"1977-05-03");
}
