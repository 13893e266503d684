#pragma once
// One row of a table of text-in, text-out cases, and the loop that checks a whole table.
#include <gtest/gtest.h>

#include <string>

struct TTextCase {
  std::u16string Input;
  std::u16string Expected;
};

template <class TFunction, size_t N>
void ExpectEachCase(const TTextCase (&ACases)[N], TFunction AFunction) {
  for (const TTextCase& C : ACases) EXPECT_EQ(AFunction(C.Input), C.Expected);
}
