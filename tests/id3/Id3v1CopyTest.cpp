/*
 * Tests for copying fields between an ID3v1 tag and the frames of an open controller T, in both
 * directions. Each test builds an ID3v1 tag with Fields and opens T, where OnOpen may first fill
 * in frames. The tag is either appended to T's audio file with MakeFile and copied through the
 * file variants, or passed directly to the Ctrl variants. The file variants raise an error until T
 * is open. Overwrite decides whether existing values are replaced; fields or frames that are
 * missing are filled either way.
 */
#include <gtest/gtest.h>

#include "AccessorTestSupport.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3v1.h"
#include "platform/PvDate.h"
#include "tests/platform/TempFolder.h"

using namespace pvtest;

namespace {

std::vector<std::u16string> ListOf(TPvID3v2& ATag, TPvID3FrameID AFrameID) {
  const TPvID3SimpleListFrame* Frame = TPvID3SimpleListFrame::Find(&ATag, AFrameID);
  return Frame != nullptr ? Frame->List().Items() : std::vector<std::u16string>{u"<none>"};
}

// Album and comment are the same in every tag built here; only the song, artist, year, track and
// genre vary.
TPvID3v1 Fields(const std::u16string& ASong, const std::u16string& AArtist, const std::string& AYear, uint8_t ATrack,
                uint8_t AGenre) {
  TPvID3v1 V1;
  V1.SetFieldText(v1fSongName, ASong);
  V1.SetFieldText(v1fArtist, AArtist);
  V1.SetFieldText(v1fAlbum, u"Звезда по имени Солнце");
  V1.SetYear(AYear);
  V1.SetFieldText(v1fComment, u"из архива");
  V1.SetAlbumTrack(ATrack);
  V1.SetGenre(AGenre);
  return V1;
}

class Id3v1CopyTest : public AccessorTest {
protected:
  // A file of audio bytes, ending in an ID3v1 tag of AFields when given.
  std::string MakeFile(const TPvID3v1* AFields) {
    // 300 bytes of 0x55 never form a "TAG" marker, so the only tag in the file is the 128-byte
    // buffer appended at the end.
    std::string Content(300, '\x55');
    if (AFields != nullptr) {
      const TPvID3v1Buffer Tag = AFields->ToBuffer();
      Content.append(Tag.data(), Tag.size());
    }
    return FFolder.Make("song.mp3", Content);
  }

  TTempFolder FFolder;
};

}  // namespace

TEST_F(Id3v1CopyTest, CopiesNeedAnActiveController) {
  T.SetFileName(MakeFile(nullptr));
  // Before Open, both file copies fail. Once T is open, the Ctrl forms accept a null tag without
  // error, and copying from a file with no ID3v1 tag returns false and adds no frames.
  ExpectID3Error([&] { T.CopyFromID3v1(true); }, "PvID3v21: Controller is not active");
  ExpectID3Error([&] { T.CopyToID3v1(true); }, "PvID3v21: Controller is not active");
  T.Open();
  T.CopyFromID3v1Ctrl(nullptr, true);
  T.CopyToID3v1Ctrl(nullptr, true);
  EXPECT_FALSE(T.CopyFromID3v1(true));
  EXPECT_EQ(T.FrameCount(), 0);
}

TEST_F(Id3v1CopyTest, FromID3v1IntoEachFrame) {
  const TPvID3v1 V1 = Fields(u"Группа крови", u"Кино/Цой", "1988", 5, 17);
  T.SetVersion(ive2_3);
  T.SetFileName(MakeFile(&V1));
  T.Open();
  // The artist "Кино/Цой" is split at the slash into two list items, genre 17 becomes the
  // reference "(17)", and track 5 becomes the text "5". That makes seven frames, one for each
  // ID3v1 field.
  ASSERT_TRUE(T.CopyFromID3v1(false));
  EXPECT_EQ(T.Texts().Title(), u"Группа крови");
  EXPECT_EQ(ListOf(T, fiLeadArtist), (std::vector<std::u16string>{u"Кино", u"Цой"}));
  EXPECT_EQ(T.Texts().Album(), u"Звезда по имени Солнце");
  EXPECT_EQ(TPvID3NumberFrame::Find(&T, fiYear)->Value(), 1988);
  EXPECT_EQ(TPvID3ContentFrame::Find(&T, fiComment)->Text(), u"из архива");
  EXPECT_EQ(ListOf(T, fiContentType), std::vector<std::u16string>{u"(17)"});
  EXPECT_EQ(T.Texts().TrackNum(), u"5");
  EXPECT_EQ(T.FrameCount(), 7);
}

TEST_F(Id3v1CopyTest, FromID3v1IntoATagWrittenAs24PutsTheYearInTheRecordingTime) {
  const TPvID3v1 V1 = Fields(u"t", u"a", "1988", 0, TPvID3v1::NoGenre);
  T.SetFileName(MakeFile(&V1));
  T.Open();
  // The default write version is 2.4, where the year becomes a recording time of 1 January of that
  // year instead of a year frame.
  ASSERT_EQ(T.WriteVersion(), ive2_4);
  T.CopyFromID3v1Ctrl(&V1, false);
  TPvDateTime Expected = 0;
  TryEncodeDate(1988, 1, 1, Expected);
  EXPECT_EQ(T.Texts().RecordingTime(), Expected);
  EXPECT_FALSE(T.HasFrame(fiYear));
  // No track and no genre: no track frame, an empty genre frame that a commit drops.
  EXPECT_FALSE(T.HasFrame(fiTrackNum));
  EXPECT_TRUE(TPvID3SimpleListFrame::Find(&T, fiContentType)->IsEmpty());
}

TEST_F(Id3v1CopyTest, FromID3v1OverwritesOnlyWhenAsked) {
  const TPvID3v1 V1 = Fields(u"New title", u"New/Artists", "1999", 3, 13);
  for (bool Overwrite : {false, true}) {
    SCOPED_TRACE(Overwrite);
    T.SetVersion(ive2_3);
    // OnOpen runs on every Open, so each pass starts from the same old title, artists and year.
    // The Close at the end of the pass lets the next pass open again.
    T.OnOpen = [](TMemoryTag& A) {
      A.Texts().SetTitle(u"Old title");
      A.Texts().LeadArtist().SetItems({u"Old", u"Artists"});
      A.Texts().SetYear(1970);
    };
    T.Open();
    T.CopyFromID3v1Ctrl(&V1, Overwrite);
    EXPECT_EQ(T.Texts().Title(), Overwrite ? u"New title" : u"Old title");
    // Overwriting replaces the list rather than adding to it.
    const std::vector<std::u16string> Artists = {Overwrite ? u"New" : u"Old", u"Artists"};
    EXPECT_EQ(ListOf(T, fiLeadArtist), Artists);
    EXPECT_EQ(T.Texts().Year(), Overwrite ? 1999u : 1970u);
    // Missing frames are added either way.
    EXPECT_EQ(T.Texts().Album(), u"Звезда по имени Солнце");
    EXPECT_EQ(T.Texts().TrackNum(), u"3");
    T.Close();
  }
}

TEST_F(Id3v1CopyTest, FromID3v1SkipsYearsThatAreNoNumber) {
  // An empty year, zero, letters and a negative value each produce neither a year frame nor a
  // recording time frame, even when overwriting.
  for (const char* Year : {"", "0000", "abcd", "-12"}) {
    SCOPED_TRACE(Year);
    const TPvID3v1 V1 = Fields(u"t", u"a", Year, 0, 1);
    T.SetVersion(ive2_3);
    T.Open();
    T.CopyFromID3v1Ctrl(&V1, true);
    EXPECT_FALSE(T.HasFrame(fiYear));
    EXPECT_FALSE(T.HasFrame(fiRecordingTime));
    T.Close();
  }
}

TEST_F(Id3v1CopyTest, ToID3v1FromEachFrame) {
  TPvDateTime Recorded = 0;
  // Year 988 is written back zero-padded as "0988".
  TryEncodeDate(988, 6, 1, Recorded);
  T.OnOpen = [&](TMemoryTag& A) {
    A.Texts().SetTitle(u"Это название длиннее тридцати знаков");
    A.Texts().LeadArtist().SetItems({u"Кино", u"Цой"});
    A.Texts().SetAlbum(u"Звезда");
    TPvID3ContentFrame::FindOrCreate(&A, fiComment)->SetText(u"first");
    dynamic_cast<TPvID3ContentFrame*>(A.AddFrame(fiComment))->SetText(u"second");
    A.Texts().SetRecordingTime(Recorded);
    A.Texts().SetTrackNum(u"7/12");
    A.Texts().ContentType().Add(u"Rock");
  };
  T.Open();
  TPvID3v1 V1;
  // The expected results: the title cut to 30 characters, the list items joined with '/', only the
  // first of the two comment frames, the leading number of "7/12", and the genre name "Rock"
  // looked up as 17.
  T.CopyToID3v1Ctrl(&V1, false);
  EXPECT_EQ(V1.FieldText(v1fSongName), u"Это название длиннее тридцати ");
  EXPECT_EQ(V1.FieldText(v1fArtist), u"Кино/Цой");
  EXPECT_EQ(V1.Artist(), "\xCA\xE8\xED\xEE/\xD6\xEE\xE9");  // Windows-1251
  EXPECT_EQ(V1.FieldText(v1fAlbum), u"Звезда");
  EXPECT_EQ(V1.Comment(), "first");
  EXPECT_EQ(V1.Year(), "0988");
  EXPECT_EQ(V1.AlbumTrack(), 7);
  EXPECT_EQ(V1.Genre(), 17);
}

TEST_F(Id3v1CopyTest, ToID3v1FillsOnlyEmptyFieldsUnlessAskedToOverwrite) {
  T.SetVersion(ive2_3);
  T.OnOpen = [](TMemoryTag& A) {
    A.Texts().SetTitle(u"Title");
    A.Texts().SetAlbum(u"Album");
    A.Texts().SetYear(2001);
    A.Texts().SetTrackNum(u"4");
    A.Texts().ContentType().Add(u"(13)");
  };
  T.Open();
  for (bool Overwrite : {false, true}) {
    SCOPED_TRACE(Overwrite);
    TPvID3v1 V1 = Fields(u"Kept", u"Kept artist", "1990", 9, 1);
    // With the album emptied, it is filled even when Overwrite is false. Every field that is not
    // empty is replaced only when Overwrite is true.
    V1.SetAlbum("");
    T.CopyToID3v1Ctrl(&V1, Overwrite);
    EXPECT_EQ(V1.SongName(), Overwrite ? "Title" : "Kept");
    EXPECT_EQ(V1.Album(), "Album");
    // No lead artist frame: the field stays as it was.
    EXPECT_EQ(V1.Artist(), "Kept artist");
    EXPECT_EQ(V1.Year(), Overwrite ? "2001" : "1990");
    EXPECT_EQ(V1.AlbumTrack(), Overwrite ? 4 : 9);
    EXPECT_EQ(V1.Genre(), Overwrite ? 13 : 1);
  }
}

TEST_F(Id3v1CopyTest, ToID3v1GenresAndTracks) {
  const struct {
    std::vector<std::u16string> Genres;
    int Genre;
  } Genres[] = {
      {{u"(17)"}, 17},          {{u"17"}, 17},          {{u"(17)Rock"}, 17},      {{u"Rock"}, 17},
      {{u"rock"}, 17},          {{u"Pop", u"Rock"}, 13}, {{u"Psychedelic Rock"}, 93}, {{u"Folk"}, 80},
      {{u"(147)"}, 147},        {{u"(200)"}, 255},      {{u"Шансон"}, 255},       {{u""}, 255},
      {{u"(RX)"}, 255},
  };
  // A reference in parentheses, a bare number and a name (case ignored) all give the genre number.
  // Only the first list item counts, so "Pop" gives 13. Out-of-range, unknown, empty and
  // non-numeric references give 255.
  T.Open();
  for (const auto& K : Genres) {
    TPvID3v1 V1;
    T.Texts().ContentType().SetItems(K.Genres);
    T.CopyToID3v1Ctrl(&V1, true);
    EXPECT_EQ(V1.Genre(), K.Genre) << std::string(K.Genres[0].begin(), K.Genres[0].end());
  }
  const struct {
    const char16_t* Text;
    int Track;
  } Tracks[] = {{u"7/12", 7}, {u"255", 255}, {u"256", 0}, {u"-1", 0}, {u"x", 0}, {u"/3", 0}, {u" 9 ", 9}};
  // The track is the number before any '/', and surrounding spaces are allowed. Anything above
  // 255, negative, or without a leading number gives 0.
  for (const auto& K : Tracks) {
    TPvID3v1 V1;
    T.Texts().SetTrackNum(K.Text);
    T.CopyToID3v1Ctrl(&V1, true);
    EXPECT_EQ(V1.AlbumTrack(), K.Track) << std::string(K.Text, K.Text + std::char_traits<char16_t>::length(K.Text));
  }
}

TEST_F(Id3v1CopyTest, ToID3v1WritesTheFilesTagAndBackAgain) {
  const std::string Path = MakeFile(nullptr);
  T.SetVersion(ive2_3);
  T.OnOpen = [](TMemoryTag& A) {
    A.Texts().SetTitle(u"Кукушка");
    A.Texts().SetYear(1990);
    A.Texts().ContentType().Add(u"Rock");
  };
  T.SetFileName(Path);
  T.Open();
  // The file grows by exactly one 128-byte tag after its 300 audio bytes.
  ASSERT_TRUE(T.CopyToID3v1(true));
  EXPECT_EQ(TTempFolder::Content(Path).size(), 300u + 128u);

  TPvID3v1 Written;
  Written.SetFileName(Path);
  Written.Open();
  ASSERT_TRUE(Written.HasTag());
  EXPECT_EQ(Written.FieldText(v1fSongName), u"Кукушка");
  EXPECT_EQ(Written.Year(), "1990");
  EXPECT_EQ(Written.Genre(), 17);

  // And back into an empty tag: the genre as a reference.
  T.OnOpen = nullptr;
  // With OnOpen cleared, reopening gives an empty tag, so copying back without overwriting fills
  // every field. The file size is checked again to show that reading leaves the file unchanged.
  T.Close();
  T.Open();
  ASSERT_TRUE(T.CopyFromID3v1(false));
  EXPECT_EQ(T.Texts().Title(), u"Кукушка");
  EXPECT_EQ(T.Texts().Year(), 1990u);
  EXPECT_EQ(ListOf(T, fiContentType), std::vector<std::u16string>{u"(17)"});
  EXPECT_EQ(TTempFolder::Content(Path).size(), 300u + 128u);
}
