#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "id3/PvId3EditorSave.h"
#include "id3/PvId3v2.h"
#include "platform/PvUtf8.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

using namespace pvmp3;

namespace {

using TTexts = std::vector<std::u16string>;

// A file whose tag (2.3 unless AMajor says otherwise) holds the lead artists ALeads (joined by
// "/", in 2.4 by U+0000 in UTF-8) and the band ABand.
std::string MakeFile(const TTempFolder& AFolder, const std::u16string& ALeads, const std::u16string& ABand,
                     int AMajor = 3) {
  TBytes Frames = Id3Frame(AMajor, "TIT2", TextBody("Title"));
  if (!ALeads.empty())
    Frames += Id3Frame(AMajor, "TPE1", AMajor == 4 ? TextBody(Utf16ToUtf8(ALeads), 3) : Utf16TextBody(ALeads));
  if (!ABand.empty()) Frames += Id3Frame(AMajor, "TPE2", Utf16TextBody(ABand));
  return AFolder.Make("e.mp3", Id3Tag(AMajor, Frames, 0, 32) + MpegFrames(4));
}

}  // namespace

// The band is the album artist: it takes the artist only where the editor showed it as one.
TEST(EditorSave, TheArtistReplacesTheLeadArtistsTheEditorShowsAndKeepsTheOthers) {
  struct Case {
    std::u16string Leads;
    std::u16string Band;
    std::u16string Artist;
    TTexts Expected;
    std::u16string ExpectedBand;
    int Major = 3;
  };
  const Case Cases[] = {
      {u"", u"Ария", u"Ария", {u"Ария"}, u"Ария"},  // the editor showed the band
      {u"", u"Ария", u"Кино", {u"Кино"}, u"Кино"},
      {u"", u"", u"A/B", {u"A", u"B"}, u""},
      {u"A/B", u"", u"A/B", {u"A", u"B"}, u""},
      {u"A/B/C", u"", u"A/B", {u"A", u"B", u"C"}, u""},
      {u"A/B/C", u"", u"X", {u"X", u"C"}, u""},
      {u"A", u"Various Artists", u"X/Y", {u"X", u"Y"}, u"Various Artists"},
      {u"A/B", u"", u"", {}, u""},
      {u"A/B/C", u"", u"", {u"C"}, u""},
      // In 2.4 "/" is text: the artist typed is one entry.
      {std::u16string(u"Alpha\0Beta\0Gamma", 16), u"Various Artists", u"AC/DC",
       {u"AC/DC", u"Gamma"}, u"Various Artists", 4},
      {u"", u"", u"Alpha/Beta", {u"Alpha/Beta"}, u"", 4},
  };
  TTempFolder Folder;
  for (const Case& K : Cases) {
    TPvID3v2 Tag(nullptr);
    Tag.SetFileName(MakeFile(Folder, K.Leads, K.Band, K.Major));
    Tag.Open();
    SaveEditorArtist(Tag, K.Artist);
    EXPECT_EQ(Tag.Texts().LeadArtist().Items(), K.Expected) << K.Major;
    EXPECT_EQ(Tag.Texts().Band(), K.ExpectedBand);
  }
}

TEST(EditorSave, SavingWithoutAChangeKeepsTheLeadArtistsInTheFile) {
  TTempFolder Folder;
  const std::string File = MakeFile(Folder, u"A/B", u"");
  {
    TPvID3v2 Tag(nullptr);
    Tag.SetFileName(File);
    Tag.Open();
    SaveEditorTags(Tag, u"A/B", u"Группа крови", u"Альбом");
    Tag.Commit();
  }
  TPvID3v2 Tag(nullptr);
  Tag.SetFileName(File);
  Tag.Open();
  EXPECT_EQ(Tag.Texts().LeadArtist().Items(), (TTexts{u"A", u"B"}));
  EXPECT_EQ(Tag.Texts().Band(), u"");
  EXPECT_EQ(Tag.Texts().Title(), u"Группа крови");
  EXPECT_EQ(Tag.Texts().Album(), u"Альбом");
}

// A field the user did not change is not touched: the band shown as the artist does not become
// a lead artist, the lead artists are not split again.
TEST(EditorSave, FieldsLeftOutKeepTheirFrames) {
  TTempFolder Folder;
  for (const std::u16string& Leads : {std::u16string(), std::u16string(u"A/B/C")}) {
    TPvID3v2 Tag(nullptr);
    Tag.SetFileName(MakeFile(Folder, Leads, u"Ария"));
    Tag.Open();
    const TTexts Before = Tag.Texts().LeadArtist().Items();
    SaveEditorTags(Tag, std::nullopt, u"Новое", std::nullopt);
    EXPECT_EQ(Tag.Texts().LeadArtist().Items(), Before);
    EXPECT_EQ(Tag.Texts().Band(), u"Ария");
    EXPECT_EQ(Tag.Texts().Title(), u"Новое");
  }
}

TEST(EditorSave, AnInactiveComponentIsLeftAlone) {
  TPvID3v2 Tag(nullptr);
  SaveEditorTags(Tag, u"A", u"T", u"B");
  EXPECT_EQ(Tag.FrameCount(), 0);
  EXPECT_FALSE(Tag.Modified());
}
