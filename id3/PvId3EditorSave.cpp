#include "id3/PvId3EditorSave.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "id3/PvId3ListFrames.h"
#include "id3/PvId3Tag.h"

namespace {

// The editor shows at most this many lead artists.
constexpr int ShownLeadArtists = 2;

}  // namespace

std::u16string EditorArtistText(TPvID3v2& ATag) {
  if (!ATag.Active()) return {};
  TPvID3Text& Texts = ATag.Texts();
  const TPvID3StringList& Leads = Texts.LeadArtist();
  if (Leads.Count() == 0) return Texts.Band();
  std::u16string Text = Leads.Strings(0);
  for (int I = 1; I < std::min(Leads.Count(), ShownLeadArtists); ++I) Text += u'/' + Leads.Strings(I);
  return Text;
}

void SaveEditorArtist(TPvID3v2& ATag, const std::u16string& AArtist) {
  if (!ATag.Active()) return;
  TPvID3Text& Texts = ATag.Texts();
  TPvID3StringList& Leads = Texts.LeadArtist();
  // A compilation's album artist ("Various Artists") is not the artist of one of its songs.
  if (Leads.Count() == 0 && !Texts.Band().empty()) Texts.SetBand(AArtist);
  TPvID3StringList Pieces;
  // In a 2.4 tag "/" is text: the artist is one value.
  if (!AArtist.empty()) SplitAtSeparator(ListSeparatorIn(ATag.WriteVersion()), AArtist, Pieces);
  std::vector<std::u16string> Items = Pieces.Items();
  const auto Kept = Leads.Items().begin() + std::min(Leads.Count(), ShownLeadArtists);
  Items.insert(Items.end(), Kept, Leads.Items().end());
  Leads.SetItems(std::move(Items));
}

void SaveEditorTags(TPvID3v2& ATag, const std::optional<std::u16string>& AArtist,
                    const std::optional<std::u16string>& ATitle,
                    const std::optional<std::u16string>& AAlbum) {
  if (!ATag.Active()) return;
  if (AArtist) SaveEditorArtist(ATag, *AArtist);
  if (ATitle) ATag.Texts().SetTitle(*ATitle);
  if (AAlbum) ATag.Texts().SetAlbum(*AAlbum);
}
