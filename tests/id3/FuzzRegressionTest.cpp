// The tag fuzzer's check on its seeds (every version, frame class and tag feature) and on
// every input it ever failed on: each is read, committed and read back to the same frames.
#include <gtest/gtest.h>

#include "fuzz/FuzzTagCheck.h"
#include "fuzz/FuzzTagSeeds.h"
#include "tests/platform/TempFolder.h"

namespace {

class FuzzRegressionTest : public ::testing::Test {
protected:
  void TearDown() override { ResetAnsiCodePage(); }

  void ExpectPasses(const std::string& AName, const std::string& AInput) {
    SCOPED_TRACE(AName);
    TTempFolder Folder;
    EXPECT_EQ(pvfuzz::CheckTagRoundTrip(AInput, Folder.Path().string()), "");
  }
};

// Every seed file in every mode: both code pages, each conversion, with and without a save;
// and erased.
TEST_F(FuzzRegressionTest, SeedsReadBackToTheFramesWritten) {
  for (const auto& [Name, File] : pvfuzz::TagSeedFiles())
    for (char Mode = 0; Mode <= 16; ++Mode) ExpectPasses(Name + " mode " + std::to_string(Mode), Mode + File);
}

TEST_F(FuzzRegressionTest, InputsThatOnceFailedPass) {
  for (const auto& [Name, Input] : pvfuzz::FoundInputs(PV_TEST_DATA_DIR "/fuzz/tag")) ExpectPasses(Name, Input);
}

}  // namespace
