#include "naming/RenameId3Source.h"

#include "id3/PvId3Tag.h"
#include "platform/PvUtf8.h"

TPvRenameTags TPvRenameId3Source::ReadTags(const std::string& AFileName) {
  FTag.SetFileName(AFileName);
  FTag.SetActive(true);
  TPvID3Text& Texts = FTag.Texts();
  const TPvID3StringList& Leads = Texts.LeadArtist();
  TPvRenameTags Tags;
  Tags.Artist = Leads.Count() > 0 ? Leads.Strings(0) : Texts.Band();
  Tags.Title = Texts.Title();
  Tags.Album = Texts.Album();
  Tags.Year = Utf8ToUtf16(std::to_string(Texts.Year()));
  return Tags;
}
