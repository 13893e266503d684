// The naming fuzzer's check on its seeds and on every input it ever failed on: no crash, and
// no name with "/" or NUL or of dots only.
#include <gtest/gtest.h>

#include <utility>

#include "fuzz/FuzzNamingCheck.h"

namespace {

TEST(FuzzRegressionTest, NamingSeedsAndInputsThatOnceFailedPass) {
  pvfuzz::TSeeds Inputs = pvfuzz::NamingSeeds();
  for (auto& Found : pvfuzz::FoundInputs(PV_TEST_DATA_DIR "/fuzz/naming")) Inputs.push_back(std::move(Found));
  for (const auto& [Name, Bytes] : Inputs) EXPECT_EQ(pvfuzz::CheckNaming(Bytes), "") << Name;
}

}  // namespace
