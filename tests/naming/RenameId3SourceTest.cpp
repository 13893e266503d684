/*
 * Tests that TPvRenameId3Source reads rename tags through one shared TPvID3v2 object. Each case
 * writes a real file holding a tag built by Id3TagOf, reads it through the source and compares the
 * fields. After a read the tag stays open on the file just read, so later reads of that same file
 * return its in-memory frames. Genre references go through RenameGenreName, and one test plans and
 * runs a rename from the tag.
 */
#include "naming/run/RenameId3Source.h"

#include <gtest/gtest.h>

#include <optional>

#include "id3/PvId3v2.h"
#include "naming/run/RenameRun.h"
#include "platform/PvException.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/Mp3Fixture.h"

namespace {

using pvmp3::TTagSpec;

std::string MakeTagged(const TTempFolder& AFolder, const std::string& AName, const TTagSpec& ASpec) {
  return AFolder.Make(AName, pvmp3::Id3TagOf(ASpec) + std::string(400, '\0'));
}

// Only the four basic fields are compared here; Track, Disc, AlbumArtist and Genre are checked in
// their own test.
void ExpectTags(const TPvRenameTags& AActual, const TPvRenameTags& AExpected) {
  EXPECT_EQ(AActual.Artist, AExpected.Artist);
  EXPECT_EQ(AActual.Title, AExpected.Title);
  EXPECT_EQ(AActual.Album, AExpected.Album);
  EXPECT_EQ(AActual.Year, AExpected.Year);
}

}  // namespace

TEST(RenameId3Source, ValuesFromTheTag) {
  struct Case {
    TTagSpec Spec;
    TPvRenameTags Expected;
  };
  // When the first spec field is empty, the second supplies the artist, as in the Ария and AC/DC
  // rows. The expected year is "0" whenever the spec gives none, including the empty spec.
  const Case Cases[] = {
      {{u"Кино", u"", u"Группа крови", u""}, {u"Кино", u"Группа крови", u"", u"0"}},
      {{u"", u"Ария", u"Т", u"Альбом"}, {u"Ария", u"Т", u"Альбом", u"0"}},
      // As the list and the editor show it: two lead artists, and a 2.3 band keeps its "/".
      {{u"A/B/C", u"Band", u"T", u"", "1988"}, {u"A/B", u"T", u"", u"1988"}},
      {{u"", u"AC/DC", u"T", u""}, {u"AC/DC", u"T", u"", u"0"}},
      {{u"A", u"", u"T", u"", "2001", "", "", "", 4}, {u"A", u"T", u"", u"2001"}},
      {{}, {u"", u"", u"", u"0"}},
  };
  TTempFolder Folder;
  // The same tag object serves the source for every case, so each read replaces the file it holds
  // open.
  TPvID3v2 Tag(nullptr);
  TPvRenameId3Source Source(Tag);
  int N = 0;
  for (const Case& K : Cases) {
    // Numbering the files keeps each case in a file of its own inside the one folder.
    const std::string File = MakeTagged(Folder, std::to_string(++N) + ".mp3", K.Spec);
    ExpectTags(Source.ReadTags(File), K.Expected);
    // The tag is left active on the file just read; the last test of this file relies on that.
    EXPECT_TRUE(Tag.Active());
    EXPECT_EQ(Tag.FileName(), File);
  }
}

TEST(RenameId3Source, TrackDiscAlbumArtistAndGenre) {
  TTempFolder Folder;
  const std::string File = MakeTagged(Folder, "t.mp3", {{u"Кино"}, u"Виктор Цой", u"T", u""});
  TPvID3v2 Tag(nullptr);
  // The extra frames are set on the tag object and committed to disk before the source reads the
  // file.
  Tag.SetFileName(File);
  Tag.Open();
  Tag.Texts().SetTrackNum(u"7/12");
  Tag.Texts().SetPartInSet(u"2/2");
  Tag.Texts().ContentType().SetItems({u"(17)", u"Шансон"});
  Tag.Commit();
  TPvRenameId3Source Source(Tag);
  const TPvRenameTags Tags = Source.ReadTags(File);
  // Track "7/12" drops its total and is padded to two digits. Disc "2/2" drops its total without
  // padding. Genre takes the first content-type item, "(17)", resolved to its name.
  EXPECT_EQ(Tags.Track, u"07");
  EXPECT_EQ(Tags.Disc, u"2");
  EXPECT_EQ(Tags.AlbumArtist, u"Виктор Цой");
  EXPECT_EQ(Tags.Genre, u"Rock");

  // A tag without them gives them empty, and reading adds no frame.
  const std::string Bare = MakeTagged(Folder, "b.mp3", {{u"A"}, u"", u"T", u""});
  // Reading b.mp3 moves the shared tag to that file, so the HasFrame check below looks at b.mp3's
  // tag.
  const TPvRenameTags None = Source.ReadTags(Bare);
  EXPECT_EQ(None.Track + None.Disc + None.AlbumArtist + None.Genre, u"");
  EXPECT_FALSE(Tag.HasFrame(fiContentType));
}

TEST(RenameGenreName, AReferenceIsGivenAsItsName) {
  const struct {
    std::u16string Entry;
    std::u16string Name;
  } Cases[] = {{u"(17)", u"Rock"}, {u"17", u"Rock"},     {u"(17)Rock & Roll", u"Rock"}, {u"(0)", u"Blues"},
               {u"Шансон", u"Шансон"}, {u"(999)", u"(999)"}, {u"(abc)", u"(abc)"},          {u"", u""},
               {u"(", u"("},         {u"1x", u"1x"}};
  // A number, bare or in parentheses at the start, becomes its name, and text after the reference
  // is dropped. "(999)", "(abc)", "(" and "1x" come back unchanged, as does the empty entry.
  for (const auto& C : Cases) EXPECT_EQ(RenameGenreName(C.Entry), C.Name);
}

TEST(RenameId3Source, TheRunRenamesFromTheTag) {
  TTempFolder Folder;
  const std::string File = MakeTagged(Folder, "track01.MP3", {u"Кино", u"", u"Группа крови", u""});
  TPvID3v2 Tag(nullptr);
  TPvRenameId3Source Source(Tag);
  TPvRenameSettings Settings;
  Settings.Pattern = u"%artist% - %title% (%year%)";
  // No probe is given to the planner here. The title comes from the tag, the missing year shows as
  // "0", and ".MP3" becomes ".mp3".
  TPvRenamePlan Plan = TPvRenamePlanner().Plan(ReadRenameRows({File}, Source), Settings);
  ExecuteRenamePlan(Plan);
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"Кино - Группа крови (0).mp3"});
}

TEST(RenameId3Source, ReadErrorsPassThroughAndAnActiveFileIsNotReadAgain) {
  TTempFolder Folder;
  TPvID3v2 Tag(nullptr);
  TPvRenameId3Source Source(Tag);
  const std::string Cut = Folder.Make("cut.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x0BTIT2\x00\x00\x00\x01\x00\x00\x07", 21));
  // Both a file whose tag cannot be read and a path that does not exist make ReadTags throw
  // EPvException.
  EXPECT_THROW(Source.ReadTags(Cut), EPvException);
  EXPECT_THROW(Source.ReadTags(Folder.At("missing.mp3")), EPvException);

  const std::string File = MakeTagged(Folder, "f.mp3", {u"A", u"", u"T", u""});
  ExpectTags(Source.ReadTags(File), {u"A", u"T", u"", u"0"});
  // The title is changed only in memory; the second read of the same active file returns it, so
  // the source does not reread the file.
  Tag.Texts().SetTitle(u"In memory");
  EXPECT_EQ(Source.ReadTags(File).Title, u"In memory");
}
