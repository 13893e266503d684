/*
 * Checks PvFormat, a printf-like formatter that takes a list of typed arguments. It supports
 * indexed specifiers like "%1:s", width, precision, case of hex digits and char16_t formats. Any
 * specifier that does not fit its argument raises one fixed message.
 */
#include <gtest/gtest.h>

#include "platform/PvFormat.h"

namespace {

TEST(Format, Specifiers) {
  EXPECT_EQ(PvFormat("%0:s: %1:s", {"PvID3v21", "Tag is too big"}), "PvID3v21: Tag is too big");
  // A plain specifier takes the argument after the last one used. After %0:s, the final %s takes
  // index 1, "b".
  EXPECT_EQ(PvFormat("%1:s-%0:s-%s", {"a", "b"}), "b-a-b");  // goes on after the index
  EXPECT_EQ(PvFormat("%.4d%.2d%.2d", {1899, 12, 30}), "18991230");
  // The precision on %d pads digits only, and the sign stays in front.
  EXPECT_EQ(PvFormat("%.4d", {-12}), "-0012");
  EXPECT_EQ(PvFormat("%d|%u|%x|%X", {-5, 4000000000u, 255, 255}), "-5|4000000000|ff|FF");
  // -1 under %u appears as the unsigned 32-bit value.
  EXPECT_EQ(PvFormat("%u", {-1}), "4294967295");
  EXPECT_EQ(PvFormat("[%5s][%-5s][%.2s]", {"ab", "ab", "abc"}), "[   ab][ab   ][ab]");
  EXPECT_EQ(PvFormat("%.1f 100%%", {2.25}), "2.2 100%");
  EXPECT_EQ(PvFormat("'%s'", {u"Кино"}), "'\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE'");
  EXPECT_EQ(PvFormat(u"%.4d-%.2d", {2004, 5}), u"2004-05");
}

TEST(Format, BadSpecifiersRaise) {
  struct Case {
    const char* Format;
    std::initializer_list<TPvFormatArg> Args;
  };
  // The cases are a type mismatch in each direction, too few arguments, an unknown conversion and
  // a lone "%".
  const Case Cases[] = {{"%d", {"text"}}, {"%s", {5}}, {"%s %s", {"one"}}, {"%q", {1}}, {"%", {1}}};
  for (const Case& C : Cases) {
    try {
      PvFormat(C.Format, C.Args);
      ADD_FAILURE() << C.Format;
    } catch (const EPvException& E) {
      // The message quotes the whole format string.
      EXPECT_EQ(std::string(E.what()),
                "Format '" + std::string(C.Format) + "' invalid or incompatible with argument");
    }
  }
}

}  // namespace
