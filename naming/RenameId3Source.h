#pragma once
// The rename run's tag values read through the one tag component, activated on each file.
#include <memory>
#include <string>

#include "naming/RenameRun.h"

class TPvID3v2;

class TPvRenameId3Source : public TPvRenameTagSource {
public:
  explicit TPvRenameId3Source(TPvID3v2& ATag) : FTag(ATag) {}

  // Activates the component on AFileName (a component already active on that very name keeps
  // the tag it holds). Artist: as the editor shows it; Year: unsigned decimal,
  // "0" without one. Engine errors pass through.
  TPvRenameTags ReadTags(const std::string& AFileName) override;

private:
  TPvID3v2& FTag;
};

// A source with a tag component of its own, for each thread that reads (ReadRenameRows).
std::unique_ptr<TPvRenameTagSource> MakeRenameId3Source();
