// The command-line fuzzer's check on its seeds and on every input it ever failed on: the
// parser answers, the run keeps to its files, and its status and JSON are sound.
#include <gtest/gtest.h>

#include <utility>

#include "fuzz/FuzzCliCheck.h"
#include "tests/platform/TempFolder.h"

namespace {

TEST(FuzzRegressionTest, CommandLineSeedsAndInputsThatOnceFailedPass) {
  pvfuzz::TSeeds Inputs = pvfuzz::CliSeeds();
  for (auto& Found : pvfuzz::FoundInputs(PV_TEST_DATA_DIR "/fuzz/cli")) Inputs.push_back(std::move(Found));
  for (const auto& [Name, Bytes] : Inputs) {
    TTempFolder Folder;
    EXPECT_EQ(pvfuzz::CheckCli(Bytes, Folder.Path().string()), "") << Name;
  }
}

}  // namespace
