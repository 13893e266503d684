// The naming fuzzer's check on its seeds and on every input it ever failed on: no crash, and
// no name with "/" or NUL, hidden, or too long.
#include <gtest/gtest.h>

#include <utility>

#include "fuzz/FuzzNamingCheck.h"

namespace {

TEST(FuzzRegressionTest, NamingSeedsAndInputsThatOnceFailedPass) {
  pvfuzz::TSeeds Inputs = pvfuzz::NamingSeeds();
  for (auto& Found : pvfuzz::FoundInputs(PV_TEST_DATA_DIR "/fuzz/naming")) Inputs.push_back(std::move(Found));
  for (const auto& [Name, Bytes] : Inputs) EXPECT_EQ(pvfuzz::CheckNaming(Bytes), "") << Name;
}

// Values that each hold the next variable sixty times would make a name of gigabytes.
TEST(FuzzRegressionTest, MultiplyingValuesGiveABoundedName) {
  for (const auto& [Name, Bytes] : pvfuzz::NamingSeeds()) {
    if (Name != "multiplying") continue;
    const pvfuzz::TNamingInput In = pvfuzz::ParseNamingInput(Bytes);
    ASSERT_EQ(In.Values.Title.size(), 60u * 7);
    const std::u16string Expanded = ExpandPattern(In.Pattern, In.Values, In.Options);
    EXPECT_EQ(Expanded.size(), 4096u);
    EXPECT_EQ(Expanded.substr(0, 6), u"999999");
    const TPvRenameTarget Target = RenameTarget(In.Source, In.Values, In.Pattern, In.Options);
    // And the name is cut to what a file system takes.
    EXPECT_TRUE(Target.Shortened);
    EXPECT_EQ(Target.Path.size(), 255u);
  }
}

}  // namespace
