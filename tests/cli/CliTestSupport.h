#pragma once
// Running parvolin-cli in process on files a test made, and reading its JSON back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/CliRun.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

namespace pvclitest {

using nlohmann::json;

// `info --json` of AFiles; the array it printed.
inline json InfoJson(const std::vector<std::string>& AFiles, int AExpectedCode = 0) {
  std::vector<std::string> Args{"info", "--json"};
  Args.insert(Args.end(), AFiles.begin(), AFiles.end());
  const TCliResult R = RunCli(Args);
  EXPECT_EQ(R.Code, AExpectedCode) << R.Err;
  return json::parse(R.Out);
}

// The object of the first frame with AID in a file's report, null without one.
inline json FrameOf(const json& AReport, const std::string& AID) {
  for (const json& Frame : AReport["frames"])
    if (Frame["id"] == AID) return Frame;
  return nullptr;
}

inline std::vector<std::string> FrameIds(const json& AReport) {
  std::vector<std::string> Ids;
  for (const json& Frame : AReport["frames"]) Ids.push_back(Frame["id"]);
  return Ids;
}

// A file of 20 MPEG frames behind ATag.
inline std::string MakeMp3(const TTempFolder& AFolder, const std::string& AName,
                           const pvmp3::TBytes& ATag = {}) {
  return AFolder.Make(AName, ATag + pvmp3::MpegFrames(20));
}

}  // namespace pvclitest
