#pragma once
// The rename run's tag values read through the one tag component, activated on each file.
#include <memory>
#include <string>
#include <string_view>

#include "naming/run/RenameRun.h"

class TPvID3v2;

// The values the pattern takes from the tag ATag holds: Artist as the editor shows it; Year
// unsigned decimal, "0" without one; Track and Disc without their totals (the track at least
// two digits); AlbumArtist the band; Genre the first genre, a reference given as its name.
// An inactive tag gives empty values. Engine errors pass through.
TPvRenameTags RenameTagsOf(TPvID3v2& ATag);

// "(17)", "17" and "(17)Rock" give "Rock"; other text stays as it is.
std::u16string RenameGenreName(std::u16string_view AEntry);

class TPvRenameId3Source : public TPvRenameTagSource {
public:
  explicit TPvRenameId3Source(TPvID3v2& ATag) : FTag(ATag) {}

  // Activates the component on AFileName (a component already active on that very name keeps
  // the tag it holds), then RenameTagsOf.
  TPvRenameTags ReadTags(const std::string& AFileName) override;

private:
  TPvID3v2& FTag;
};

// A source with a tag component of its own, for each thread that reads (ReadRenameRows).
std::unique_ptr<TPvRenameTagSource> MakeRenameId3Source();
