#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "id3/PvId3EditorSave.h"
#include "id3/PvId3v2.h"
#include "tests/id3/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

using namespace pvmp3;

namespace {

using TTexts = std::vector<std::u16string>;

// A file whose 2.3 tag holds the lead artists ALeads (joined by "/") and the band ABand.
std::string MakeFile(const TTempFolder& AFolder, const std::u16string& ALeads, const std::u16string& ABand) {
  TBytes Frames = Id3Frame(3, "TIT2", TextBody("Title"));
  if (!ALeads.empty()) Frames += Id3Frame(3, "TPE1", Utf16TextBody(ALeads));
  if (!ABand.empty()) Frames += Id3Frame(3, "TPE2", Utf16TextBody(ABand));
  return AFolder.Make("e.mp3", Id3Tag(3, Frames, 0, 32) + MpegFrames(4));
}

}  // namespace

TEST(EditorSave, TheArtistReplacesTheLeadArtistsTheEditorShowsAndKeepsTheOthers) {
  struct Case {
    std::u16string Leads;
    std::u16string Band;
    std::u16string Artist;
    TTexts Expected;
  };
  const Case Cases[] = {
      {u"", u"Ария", u"Ария", {u"Ария"}},        // the editor showed the band
      {u"", u"", u"A/B", {u"A", u"B"}},
      {u"A/B", u"", u"A/B", {u"A", u"B"}},        // saved unchanged
      {u"A/B/C", u"", u"A/B", {u"A", u"B", u"C"}},
      {u"A/B/C", u"", u"X", {u"X", u"C"}},
      {u"A", u"Band", u"X/Y", {u"X", u"Y"}},
      {u"A/B", u"", u"", {}},
      {u"A/B/C", u"", u"", {u"C"}},
  };
  TTempFolder Folder;
  for (const Case& K : Cases) {
    TPvID3v2 Tag(nullptr);
    Tag.SetFileName(MakeFile(Folder, K.Leads, K.Band));
    Tag.Open();
    SaveEditorArtist(Tag, K.Artist);
    EXPECT_EQ(Tag.Texts().LeadArtist().Items(), K.Expected);
    EXPECT_EQ(Tag.Texts().Band(), K.Artist);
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
  EXPECT_EQ(Tag.Texts().Band(), u"A/B");
  EXPECT_EQ(Tag.Texts().Title(), u"Группа крови");
  EXPECT_EQ(Tag.Texts().Album(), u"Альбом");
}

TEST(EditorSave, AnInactiveComponentIsLeftAlone) {
  TPvID3v2 Tag(nullptr);
  SaveEditorTags(Tag, u"A", u"T", u"B");
  EXPECT_EQ(Tag.FrameCount(), 0);
  EXPECT_FALSE(Tag.Modified());
}
