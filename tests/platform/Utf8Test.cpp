/*
 * Checks the conversions between UTF-8 and UTF-16. When decoding, each malformed byte or broken
 * sequence inside the input becomes U+FFFD, but a sequence cut off at the very end throws
 * EPvConvertError. When encoding, an unpaired surrogate becomes U+FFFD, and Utf8Length must match
 * the encoded byte count.
 */
#include <gtest/gtest.h>

#include "platform/PvUtf8.h"

namespace {

TEST(Utf8, DecodesWellFormedAndReplacesMalformed) {
  struct Case {
    std::string In;
    std::u16string Out;
  };
  // Some literals are split after a hex escape because a following hex digit such as b or a would
  // otherwise be read as part of that escape.
  const Case Cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", u"Кино"},
      {"\xE2\x82\xAC", u"€"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF" "b", u"a\uFFFDb"},                 // byte that cannot lead
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82" "a", u"\uFFFDa"},               // broken before its end: one replacement
      {"\x80z", u"\uFFFDz"},                      // stray continuation byte
  };
  // The input is printed with each failure so the failing case can be identified.
  for (const Case& C : Cases) EXPECT_EQ(Utf8ToUtf16(C.In), C.Out) << testing::PrintToString(C.In);
}

TEST(Utf8, TruncatedSequenceRaisesItsOwnError) {
  // Each input stops partway through a sequence at its end, unlike the mid-input break above,
  // which gets a replacement instead of an error.
  for (const char* In : {"\xD0", "ab\xE2\x82", "\xF0\x9F\x98"}) {
    try {
      Utf8ToUtf16(In);
      ADD_FAILURE() << "no error for " << testing::PrintToString(std::string(In));
    } catch (const EPvConvertError& E) {
      EXPECT_STREQ(E.what(), "Unexpected end of sequence");
    }
  }
}

TEST(Utf8, EncodesAndMeasures) {
  struct Case {
    std::u16string In;
    std::string Out;
  };
  const Case Cases[] = {
      {u"", ""},
      {u"aЖ€", "a\xD0\x96\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},  // unpaired high
      {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},          // unpaired low
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(Utf16ToUtf8(C.In), C.Out);
    // The measured length equals the encoded size, for example 1 + 2 + 3 = 6 bytes for u"aЖ€".
    EXPECT_EQ(Utf8Length(C.In), C.Out.size());
  }
}

}  // namespace
