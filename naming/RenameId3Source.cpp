/*
 * Reads a file's artist, title, album and year for renaming through an ID3v2 tag component, either
 * one the caller supplies or one owned by the object that MakeRenameId3Source returns.
 */
#include "naming/RenameId3Source.h"

#include "id3/PvId3EditorSave.h"
#include "id3/PvId3Tag.h"
#include "platform/PvUtf8.h"

TPvRenameTags TPvRenameId3Source::ReadTags(const std::string& AFileName) {
  FTag.SetFileName(AFileName);
  FTag.SetActive(true);
  TPvID3Text& Texts = FTag.Texts();
  TPvRenameTags Tags;
  Tags.Artist = EditorArtistText(FTag);
  Tags.Title = Texts.Title();
  Tags.Album = Texts.Album();
  // The numeric year becomes decimal digits; 0 gives "0".
  Tags.Year = Utf8ToUtf16(std::to_string(Texts.Year()));
  return Tags;
}

namespace {

class TOwnId3Source : public TPvRenameTagSource {
public:
  TPvRenameTags ReadTags(const std::string& AFileName) override { return FSource.ReadTags(AFileName); }

private:
  TPvID3v2 FTag{nullptr};
  // Declared after FTag, so the tag already exists when FSource is built on it.
  TPvRenameId3Source FSource{FTag};
};

}  // namespace

std::unique_ptr<TPvRenameTagSource> MakeRenameId3Source() { return std::make_unique<TOwnId3Source>(); }
