#pragma once
// What the checks and seed lists of several fuzz targets share.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "id3/PvId3Controller.h"
#include "platform/PvStreams.h"

namespace pvfuzz {

// A seed corpus: the name and the content of each seed.
using TSeeds = std::vector<std::pair<std::string, std::string>>;

// A whole file in one read: a commit may leave a tag area of a megabyte to compare.
inline std::string ReadWholeFile(const std::string& APath) {
  std::string Bytes(static_cast<size_t>(std::filesystem::file_size(APath)), '\0');
  std::ifstream In(APath, std::ios::binary);
  In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return Bytes;
}

// The inputs a fuzzer once failed on, kept as files in AFolder (none when it is missing).
inline TSeeds FoundInputs(const std::string& AFolder) {
  TSeeds Result;
  if (!std::filesystem::is_directory(AFolder)) return Result;
  for (const auto& Entry : std::filesystem::directory_iterator(AFolder))
    if (Entry.is_regular_file()) Result.emplace_back(Entry.path().filename().string(), ReadWholeFile(Entry.path().string()));
  return Result;
}

// What follows the tag area the first 10 bytes declare: the bytes no commit may change.
inline std::string AfterTagArea(const std::string& ABytes) {
  TPvMemoryStream S(ABytes.substr(0, 10));
  return ABytes.substr(std::min<size_t>(static_cast<size_t>(TPvID3Controller::GetTagSize(S)), ABytes.size()));
}

}  // namespace pvfuzz
