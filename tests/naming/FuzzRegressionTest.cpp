// The naming fuzzer's check on its seeds and on every input it ever failed on: no crash, and
// no name or folder part that is empty, holds NUL, is hidden or too long.
#include <gtest/gtest.h>

#include <utility>

#include "fuzz/FuzzNamingCheck.h"

namespace {

TEST(FuzzRegressionTest, NamingSeedsAndInputsThatOnceFailedPass) {
  pvfuzz::TSeeds Inputs = pvfuzz::NamingSeeds();
  for (auto& Found : pvfuzz::FoundInputs(PV_TEST_DATA_DIR "/fuzz/naming")) Inputs.push_back(std::move(Found));
  for (const auto& [Name, Bytes] : Inputs) EXPECT_EQ(pvfuzz::CheckNaming(Bytes), "") << Name;
}

// Values are never read as pattern text, so values that each hold the next variable sixty
// times stay what they are; a pattern that repeats a long value many times is still bounded.
TEST(FuzzRegressionTest, ValuesHoldingVariablesStayAsTheyAreAndTheNameIsBounded) {
  for (const auto& [Name, Bytes] : pvfuzz::NamingSeeds()) {
    if (Name != "multiplying") continue;
    const pvfuzz::TNamingInput In = pvfuzz::ParseNamingInput(Bytes);
    ASSERT_EQ(In.Values.Title.size(), 60u * 7);
    EXPECT_EQ(ExpandPattern(In.Pattern, In.Values, In.Options), In.Values.Artist);
    const TPvRenameTarget Target = RenameTarget(In.Source, In.Values, In.Pattern, In.Options);
    // And the name is cut to what a file system takes.
    EXPECT_TRUE(Target.Shortened);
    EXPECT_EQ(Target.Path.size(), 255u);
  }
  std::u16string Pattern;
  for (int I = 0; I < 200; ++I) Pattern += u"%artist%";
  TPvPatternValues Values;
  Values.Artist = std::u16string(100, u'9');
  EXPECT_EQ(ExpandPattern(Pattern, Values, {}).size(), 4096u);
}

}  // namespace
