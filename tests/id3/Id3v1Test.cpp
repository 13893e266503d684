/*
 * Tests for the ID3v1 component and its free file functions, run against real files in a temporary
 * folder. The fixture creates the folder with mkdtemp in SetUp and removes it in TearDown.
 * MakeFile and FileWithTag write audio bytes, optionally followed by a tag built with ToBuffer.
 * Tests go through SetFileName, Open, the field setters and Commit or Erase. They then check the
 * file's bytes, or read it with a second component, to inspect the 128-byte tag at the end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "id3/PvId3Errors.h"
#include "id3/PvId3v1.h"
#include "platform/PvCodePage.h"
#include "platform/PvStreams.h"

namespace fs = std::filesystem;

namespace {

// Audio bytes that never start "TAG" at any offset.
std::string Audio(size_t ASize) {
  std::string S(ASize, '\0');
  for (size_t I = 0; I < ASize; ++I) S[I] = static_cast<char>(0x80 + I % 97);
  return S;
}

std::string TagBytes(const TPvID3v1Buffer& ABuffer) { return std::string(ABuffer.data(), ABuffer.size()); }

class Id3v1File : public testing::Test {
protected:
  void SetUp() override {
    std::string Templ = (fs::temp_directory_path() / "pv_id3v1_XXXXXX").string();
    ASSERT_NE(::mkdtemp(Templ.data()), nullptr);
    FDir = Templ;
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::string MakeFile(const std::string& AName, const std::string& AContent) {
    const std::string Path = (FDir / AName).string();
    std::ofstream(Path, std::ios::binary) << AContent;
    return Path;
  }
  static std::string Contents(const std::string& APath) {
    std::ifstream In(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  // A file that ends in a tag made by the component from the given fields.
  std::string FileWithTag(const std::string& AName, const std::string& AAudio, const TPvID3v1& AFields) {
    return MakeFile(AName, AAudio + TagBytes(AFields.ToBuffer()));
  }

  fs::path FDir;
};

}  // namespace

TEST_F(Id3v1File, CommitAppendsOrOverwritesAndEraseCutsOnlyTheTag) {
  TPvID3v1 Old;
  Old.SetSongName("Old");
  struct TCase {
    const char* Name;
    std::string Content;
    bool HadTag;
  } const Cases[] = {
      {"100 bytes", Audio(100), false},
      {"empty file", "", false},
      {"audio with a tag", Audio(1000) + TagBytes(Old.ToBuffer()), true},
      {"a tag alone", TagBytes(Old.ToBuffer()), true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = MakeFile("a.mp3", C.Content);
    // The audio part is the content without its last 128 bytes when it held a tag. The commit must
    // either append to the audio or replace the old tag.
    const std::string AudioPart = C.Content.substr(0, C.Content.size() - (C.HadTag ? 128 : 0));
    TPvID3v1 V1;
    V1.SetFileName(Path);
    // HasTag already reflects the file after SetFileName, before Open is called.
    EXPECT_EQ(V1.HasTag(), C.HadTag);
    V1.Open();
    V1.SetSongName("New title");
    V1.SetGenre(17);
    ASSERT_TRUE(V1.Commit());
    EXPECT_TRUE(V1.HasTag());
    EXPECT_EQ(Contents(Path), AudioPart + TagBytes(V1.ToBuffer()));

    // Erase cuts the 128 bytes, keeps the component active and rereads the file, which now has no
    // tag.
    V1.Erase();
    EXPECT_EQ(Contents(Path), AudioPart);
    EXPECT_FALSE(V1.HasTag());
    EXPECT_TRUE(V1.Active());
    EXPECT_EQ(V1.SongName(), "");  // read again: the file has no tag now
    V1.Erase();                     // nothing left to cut
    EXPECT_EQ(Contents(Path), AudioPart);
  }
}

TEST_F(Id3v1File, FieldsRoundTripWithTheCommentTrackRule) {
  struct TCase {
    std::string Comment;
    uint8_t Track;
    char At125, At126;
    std::string CommentBack;
    uint8_t TrackBack;
  } const Cases[] = {
      {std::string(28, 'c'), 5, 0, 5, std::string(28, 'c'), 5},
      {std::string(29, 'c'), 5, 'c', 0, std::string(29, 'c'), 0},
      {std::string(30, 'c'), 5, 'c', 'c', std::string(30, 'c'), 0},
      {std::string(40, 'c'), 5, 'c', 'c', std::string(30, 'c'), 0},
      {"short", 0, 0, 0, "short", 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Comment.size());
    const std::string Path = MakeFile("b.mp3", Audio(500));
    TPvID3v1 W;
    W.SetFileName(Path);
    W.Open();
    // The 40-character song name is cut to 30, and the year "19990" is cut to its first four
    // characters.
    W.SetSongName(std::string(40, 's'));
    W.SetArtist("Artist");
    W.SetAlbum("Album");
    W.SetYear("19990");
    W.SetComment(C.Comment);
    W.SetGenre(80);
    W.SetAlbumTrack(C.Track);
    ASSERT_TRUE(W.Commit());

    const std::string Tag = Contents(Path).substr(500);
    ASSERT_EQ(Tag.size(), 128u);
    // The track survives only when the comment leaves byte 125 zero. A 28-character comment gives
    // 0 then 5, so track 5 reads back. At 29 characters byte 125 is 'c' and byte 126 is 0, so the
    // track reads back as 0 and the comment keeps all 29 characters.
    EXPECT_EQ(Tag[125], C.At125);
    EXPECT_EQ(Tag[126], C.At126);

    TPvID3v1 R;
    R.SetFileName(Path);
    R.Open();
    EXPECT_EQ(R.SongName(), std::string(30, 's'));
    EXPECT_EQ(R.Artist(), "Artist");
    EXPECT_EQ(R.Album(), "Album");
    EXPECT_EQ(R.Year(), "1999");
    EXPECT_EQ(R.Comment(), C.CommentBack);
    EXPECT_EQ(R.AlbumTrack(), C.TrackBack);
    EXPECT_EQ(R.Genre(), 80);
  }
}

TEST_F(Id3v1File, OpeningAnotherFileReplacesEveryField) {
  TPvID3v1 Full;
  Full.SetSongName("Song");
  Full.SetComment("Comment");
  Full.SetYear("2001");
  Full.SetGenre(17);
  Full.SetAlbumTrack(9);
  const std::string Tagged = FileWithTag("tagged.mp3", Audio(300), Full);
  const std::string Plain = MakeFile("plain.mp3", Audio(300));

  TPvID3v1 V1;
  V1.SetFileName(Tagged);
  V1.Open();
  EXPECT_EQ(V1.SongName(), "Song");
  EXPECT_EQ(V1.AlbumTrack(), 9);
  // Pointing an open component at another file rereads it, so every field from the tagged file is
  // cleared when the new file has no tag.
  V1.SetFileName(Plain);
  EXPECT_TRUE(V1.Active());
  EXPECT_FALSE(V1.HasTag());
  for (auto F : {v1fSongName, v1fArtist, v1fAlbum, v1fYear, v1fComment}) EXPECT_EQ(V1.Field(F), "");
  EXPECT_EQ(V1.Genre(), TPvID3v1::NoGenre);
  EXPECT_EQ(V1.AlbumTrack(), 0);

  // Refresh sees a tag written behind the component's back; Close clears.
  V1.SetFileName(Tagged);
  V1.SetSongName("edited");
  // Refresh drops the unsaved edit and rereads the song name from the file. Close resets the
  // fields to empty and the genre to NoGenre.
  V1.Refresh();
  EXPECT_EQ(V1.SongName(), "Song");
  V1.Close();
  EXPECT_EQ(V1.SongName(), "");
  EXPECT_EQ(V1.Genre(), TPvID3v1::NoGenre);
}

TEST_F(Id3v1File, InactiveCommitAndRefreshRaiseAGeneralError) {
  const std::string Path = MakeFile("c.mp3", Audio(200));
  TPvID3v1 V1;
  V1.SetFileName(Path);
  // Each call on a component that was never opened must raise the general EPvException with "Not
  // active", not the ID3 error type, and must leave the file untouched.
  for (auto Call : {+[](TPvID3v1& A) { A.Commit(); }, +[](TPvID3v1& A) { A.Refresh(); }}) {
    try {
      Call(V1);
      ADD_FAILURE() << "no error";
    } catch (const EPvID3Error&) {
      ADD_FAILURE() << "an engine error";
    } catch (const EPvException& E) {
      EXPECT_STREQ(E.what(), "Not active");
    }
  }
  EXPECT_EQ(Contents(Path), Audio(200));
}

TEST_F(Id3v1File, MissingOrUnwritableFiles) {
  const std::string Missing = (FDir / "missing.mp3").string();
  TPvID3v1Buffer Buffer{};
  // The free functions report a missing file by returning false, except RemoveID3v1Tag, which
  // throws an OS error.
  EXPECT_FALSE(FileHasID3v1Tag(Missing));
  EXPECT_FALSE(ReadID3v1Tag(Missing, Buffer));
  EXPECT_FALSE(WriteID3v1Tag(Missing, TPvID3v1().ToBuffer()));
  EXPECT_FALSE(fs::exists(Missing));  // a write never creates the file
  EXPECT_THROW(RemoveID3v1Tag(Missing), EPvOSError);

  // Erase reopens the component before the error leaves it.
  TPvID3v1 V1;
  V1.SetFileName(Missing);
  V1.Open();
  EXPECT_THROW(V1.Erase(), EPvOSError);
  EXPECT_TRUE(V1.Active());
  // After the failed Erase, a Commit to the still-missing file returns false rather than throwing.
  EXPECT_FALSE(V1.Commit());
}

TEST_F(Id3v1File, FailedAppendLeavesTheFileAsItWas) {
  const std::string Path = MakeFile("d.mp3", Audio(1000));
  rlimit Old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
  // SIGXFSZ is ignored so that going over the size limit makes the write fail instead of ending
  // the process.
  const auto OldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit Limit = Old;
  Limit.rlim_cur = 1050;  // the append stops 50 bytes into the tag
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Limit), 0);
  TPvID3v1 V1;
  V1.SetFileName(Path);
  V1.Open();
  // The old limit and handler are restored before any check. The commit must report false, and the
  // file must still hold exactly its 1000 audio bytes.
  const bool Written = V1.Commit();
  ::setrlimit(RLIMIT_FSIZE, &Old);
  ::signal(SIGXFSZ, OldHandler);
  EXPECT_FALSE(Written);
  EXPECT_EQ(Contents(Path), Audio(1000));
}

TEST(Id3v1, TextsGoThroughTheCodePage) {
  // Text set through SetFieldText is stored as single bytes in the chosen code page and read back
  // as UTF-16. A 40-character text is cut to the 30 bytes of the song field.
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  TPvID3v1 V1;
  V1.SetFieldText(v1fArtist, u"Кино");
  EXPECT_EQ(V1.Artist(), "\xCA\xE8\xED\xEE");
  EXPECT_EQ(V1.FieldText(v1fArtist), u"Кино");
  V1.SetFieldText(v1fSongName, std::u16string(40, u'я'));
  EXPECT_EQ(V1.SongName(), std::string(30, '\xFF'));
}

TEST(Id3v1, GenreAsString) {
  TPvID3v1 V1;
  V1.SetGenre(17);
  // Genres 17 and 147 have names, while 148 and above give an empty string. The name lookup
  // ignores case, and an unknown or empty name gives NoGenre.
  EXPECT_EQ(V1.GenreAsString(), u"Rock");
  V1.SetGenre(147);
  EXPECT_EQ(V1.GenreAsString(), u"SynthPop");
  for (uint8_t Genre : {148, 200, 255}) {
    V1.SetGenre(Genre);
    EXPECT_EQ(V1.GenreAsString(), u"");
  }
  V1.SetGenreAsString(u"rock");
  EXPECT_EQ(V1.Genre(), 17);
  for (const char16_t* Unknown : {u"no such genre", u""}) {
    V1.SetGenre(17);
    V1.SetGenreAsString(Unknown);
    EXPECT_EQ(V1.Genre(), TPvID3v1::NoGenre);
  }
}
