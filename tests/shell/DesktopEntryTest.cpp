#include "shell/PvDesktopEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntryTest, ExecArgumentIsQuotedAndEscaped) {
  // Quoting escapes " ` $ \ with a backslash and % as %%; the string escapes then double
  // every backslash and spell control characters.
  const struct {
    std::string Path, Exec;
  } Cases[] = {
      {"/usr/bin/parvolin", R"("/usr/bin/parvolin")"},
      {"/opt/my apps/parvolin", R"("/opt/my apps/parvolin")"},
      {"/opt/$HOME/p", R"("/opt/\\$HOME/p")"},
      {"/opt/a\"b/p", R"("/opt/a\\"b/p")"},
      {"/opt/a`b/p", R"("/opt/a\\`b/p")"},
      {"/opt/a\\b/p", R"("/opt/a\\\\b/p")"},
      {"/opt/100%/p %f", R"("/opt/100%%/p %%f")"},
      {"/opt/a\nb;c'/p", R"("/opt/a\nb;c'/p")"},
      {"/opt/Программы/p", R"("/opt/Программы/p")"},
  };
  for (const auto& C : Cases) EXPECT_EQ(DesktopExecArgument(C.Path), C.Exec) << C.Path;
}

}  // namespace
