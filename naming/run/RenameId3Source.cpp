/*
 * Turns an ID3v2 tag into the values the rename pattern uses. A source activates its tag component
 * on each file, and RenameTagsOf reads the text frames and shapes year, track, disc and genre for
 * the pattern. MakeRenameId3Source gives each caller a component of its own.
 */
#include "naming/run/RenameId3Source.h"

#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Genres.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3Tag.h"
#include "id3/PvId3TextFrames.h"
#include "platform/PvUtf8.h"

std::u16string RenameGenreName(std::u16string_view AEntry) {
  std::u16string_view Number = AEntry;
  // A leading "(" with a ")" after it takes what lies between them as the number, so "(17)Rock"
  // gives "17". Text without parentheses stays as it is unless it is all digits.
  if (Number.starts_with(u'(') && Number.find(u')') != std::u16string_view::npos)
    Number = Number.substr(1, Number.find(u')') - 1);
  else if (Number.find_first_not_of(u"0123456789") != std::u16string_view::npos)
    return std::u16string(AEntry);
  const bool Digits = !Number.empty() && Number.find_first_not_of(u"0123456789") == std::u16string_view::npos;
  // "()" and "(abc)" keep the entry because Digits is false. More than three digits also keeps it,
  // and so does an empty name from GenreIDToText.
  const std::u16string Name = Digits && Number.size() <= 3 ? GenreIDToText(TextToIntDef(Number, -1), true)
                                                           : std::u16string();
  return Name.empty() ? std::u16string(AEntry) : Name;
}

TPvRenameTags RenameTagsOf(TPvID3v2& ATag) {
  TPvRenameTags Tags;
  if (!ATag.Active()) return Tags;
  TPvID3Text& Texts = ATag.Texts();
  Tags.Artist = EditorArtistText(ATag);
  Tags.Title = Texts.Title();
  Tags.Album = Texts.Album();
  Tags.Year = Utf8ToUtf16(std::to_string(Texts.Year()));
  Tags.Track = PatternTrackNumber(Texts.TrackNum());
  Tags.Disc = PatternSetNumber(Texts.PartInSet());
  Tags.AlbumArtist = Texts.Band();
  // Found, not asked for through Texts(): asking an active tag for a list adds the frame.
  TPvID3Frame* Genres = nullptr;
  if (ATag.FindFirstFrame(fiContentType, Genres))
    if (const auto* List = dynamic_cast<const TPvID3SimpleListFrame*>(Genres); List != nullptr && List->List().Count() > 0)
      Tags.Genre = RenameGenreName(List->List().Strings(0));
  return Tags;
}

TPvRenameTags TPvRenameId3Source::ReadTags(const std::string& AFileName) {
  FTag.SetFileName(AFileName);
  FTag.SetActive(true);
  return RenameTagsOf(FTag);
}

namespace {

class TOwnId3Source : public TPvRenameTagSource {
public:
  TPvRenameTags ReadTags(const std::string& AFileName) override { return FSource.ReadTags(AFileName); }

private:
  // Declared before FSource, so it is built before FSource binds its reference to it.
  TPvID3v2 FTag{nullptr};
  TPvRenameId3Source FSource{FTag};
};

}  // namespace

std::unique_ptr<TPvRenameTagSource> MakeRenameId3Source() { return std::make_unique<TOwnId3Source>(); }
