#pragma once
// What the checks and seed lists of several fuzz targets share.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "id3/PvId3Controller.h"
#include "platform/PvStreams.h"
#include "tests/support/Mp3Fixture.h"

namespace pvfuzz {

// A seed corpus: the name and the content of each seed.
using TSeeds = std::vector<std::pair<std::string, std::string>>;

// Every file below AFolder by its path there, with its bytes (a rename may make folders).
using TFolderContent = std::map<std::string, std::string>;

inline TFolderContent ReadFolder(const std::string& AFolder) {
  TFolderContent Result;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(AFolder))
    if (Entry.is_regular_file())
      Result[Entry.path().lexically_relative(AFolder).string()] = pvmp3::ReadFile(Entry.path().string());
  return Result;
}

// The inputs a fuzzer once failed on, kept as files in AFolder (none when it is missing).
inline TSeeds FoundInputs(const std::string& AFolder) {
  if (!std::filesystem::is_directory(AFolder)) return {};
  const TFolderContent Files = ReadFolder(AFolder);
  return TSeeds(Files.begin(), Files.end());
}

// What follows the tag area as a write measures it (the declared area, or up to the audio
// when the size runs past the end): the bytes no commit may change. The whole file when no
// write may measure it (it must then stay as it is).
inline std::string AfterTagArea(const std::string& ABytes) {
  TPvMemoryStream S(ABytes);
  try {
    return ABytes.substr(std::min<size_t>(static_cast<size_t>(TPvID3Controller::TagArea(S)), ABytes.size()));
  } catch (const EPvException&) {
    return ABytes;
  }
}

}  // namespace pvfuzz
