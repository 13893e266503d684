#include "naming/RenameTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "naming/RenameTexts.h"

namespace {

TEST(RenameExtension, LowersOnlyAsciiLettersOfTheLastDotOfTheFileName) {
  const struct {
    std::string Path;
    std::string Expected;
  } Cases[] = {
      {"/music/track01.MP3", ".mp3"},     {"/music/a.b.Mp3", ".mp3"},
      {"/mu.sic/track", ""},              {"track", ""},
      {"/music/.hidden", ".hidden"},      {"/music/x.", "."},
      {"/music/x.ÄMP3", ".Ämp3"},         {"x.FLAC", ".flac"},
  };
  for (const auto& C : Cases) EXPECT_EQ(RenameExtension(C.Path), C.Expected) << C.Path;
}

TEST(SanitizeNameValue, ReplacesSlashAndControlCharactersOnly) {
  const std::u16string Controls{u'a', 0, u'\x01', u'\t', u'\n', u'\x1f', u'\x7f', u'b'};
  EXPECT_EQ(SanitizeNameValue(Controls), u"a______b");
  EXPECT_EQ(SanitizeNameValue(u"AC/DC"), u"AC_DC");
  EXPECT_EQ(SanitizeNameValue(u"..\\ :*?\"<>| «Ёж» %title% \u00a0\u0080"),
            u"..\\ :*?\"<>| «Ёж» %title% \u00a0\u0080");
}

TEST(RenameTarget, KeepsTheFolderAsWrittenAndGuardsTheName) {
  const TPvPatternOptions Plain;
  TPvPatternOptions SlashForSpace;
  SlashForSpace.ReplaceSpaces = true;
  SlashForSpace.SpaceReplacement = u"/";
  const struct {
    std::string Source;
    std::u16string Pattern;
    std::u16string Title;
    const TPvPatternOptions& Options;
    std::string Path;
    std::u16string Reason;
  } Cases[] = {
      {"/music/track01.MP3", u"%artist% - %title% (%year%)", u"Группа крови", Plain,
       "/music/Кино - Группа крови (0).mp3", u""},
      {"/x.mp3", u"%title%", u"T", Plain, "/T.mp3", u""},
      {"x.mp3", u"%title%", u"T", Plain, "T.mp3", u""},
      {"a//b/x.mp3", u"%index%", u"T", Plain, "a//b/7.mp3", u""},
      {"/m/x.mp3", u"", u"T", Plain, "/m/.mp3", u""},
      {"/m/x", u"%title%", u"AC/DC", Plain, "/m/AC_DC", u""},
      {"/m/x", u"%title%", u"..", Plain, "/m/__", u""},
      {"/m/x", u"%title%", u".", Plain, "/m/_", u""},
      {"/m/x", u"%title%", u"...", Plain, "/m/...", u""},
      {"/m/x.mp3", u"%title%", u"..", Plain, "/m/...mp3", u""},
      {"/m/x", u"%album%", u"T", Plain, "", SPvRenameEmptyName},
      {"/m/x.mp3", u"%artist%/%title%", u"T", Plain, "", SPvRenameSlashInName},
      {"/m/x.mp3", u"%artist% %title%", u"T", SlashForSpace, "", SPvRenameSlashInName},
      {"/m/x.mp3", std::u16string(u"a\0b", 3), u"T", Plain, "", SPvRenameSlashInName},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Source);
    const TPvRenameTarget Target =
        RenameTarget(C.Source, {u"Кино", C.Title, u"", u"0", u"7"}, C.Pattern, C.Options);
    EXPECT_EQ(Target.Path, C.Path);
    EXPECT_EQ(Target.Reason, C.Reason);
  }
}

}  // namespace
