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

void SaveEditorArtist(TPvID3v2& ATag, const std::u16string& AArtist) {
  if (!ATag.Active()) return;
  ATag.Texts().SetBand(AArtist);
  TPvID3StringList& Leads = ATag.Texts().LeadArtist();
  TPvID3StringList Pieces;
  // In a 2.4 tag "/" is text: the artist is one value.
  if (!AArtist.empty()) SplitAtSeparator(ListSeparatorIn(ATag.Version()), AArtist, Pieces);
  std::vector<std::u16string> Items = Pieces.Items();
  const auto Kept = Leads.Items().begin() + std::min(Leads.Count(), ShownLeadArtists);
  Items.insert(Items.end(), Kept, Leads.Items().end());
  Leads.SetItems(std::move(Items));
}

void SaveEditorTags(TPvID3v2& ATag, const std::u16string& AArtist, const std::u16string& ATitle,
                    const std::u16string& AAlbum) {
  SaveEditorArtist(ATag, AArtist);
  ATag.Texts().SetTitle(ATitle);
  ATag.Texts().SetAlbum(AAlbum);
}
