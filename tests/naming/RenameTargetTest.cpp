#include "naming/RenameTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "naming/RenameTexts.h"
#include "platform/PvUtf8.h"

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
  using S = TPvRenameStatus;
  const struct {
    std::string Source;
    std::u16string Pattern;
    std::u16string Title;
    const TPvPatternOptions& Options;
    std::string Path;
    S Status;
    std::u16string Reason;
  } Cases[] = {
      {"/music/track01.MP3", u"%artist% - %title% (%year%)", u"Группа крови", Plain,
       "/music/Кино - Группа крови (0).mp3", S::rsPlanned, u""},
      {"/x.mp3", u"%title%", u"T", Plain, "/T.mp3", S::rsPlanned, u""},
      {"x.mp3", u"%title%", u"T", Plain, "T.mp3", S::rsPlanned, u""},
      {"a//b/x.mp3", u"%index%", u"T", Plain, "a//b/7.mp3", S::rsPlanned, u""},
      {"/m/x.mp3", u"", u"T", Plain, "", S::rsEmptyName, SPvRenameEmptyName},
      {"/m/x", u"%title%", u"AC/DC", Plain, "/m/AC_DC", S::rsPlanned, u""},
      // Leading dots would hide the file.
      {"/m/x", u"%title%", u"..", Plain, "/m/__", S::rsPlanned, u""},
      {"/m/x", u"%title%", u".", Plain, "/m/_", S::rsPlanned, u""},
      {"/m/x", u"%title%", u"...", Plain, "/m/___", S::rsPlanned, u""},
      {"/m/x.mp3", u"%title%", u"..", Plain, "/m/__.mp3", S::rsPlanned, u""},
      {"/m/x", u"%album%", u"T", Plain, "", S::rsNoTagValues, SPvRenameNoTagValues},
      {"/m/x.mp3", u"%artist%/%title%", u"T", Plain, "/m/Кино/T.mp3", S::rsPlanned, u""},
      {"/m/x.mp3", u"../%title%", u"T", Plain, "", S::rsInvalidName, SPvRenameBadFolderPart},
      {"/m/x.mp3", u"%artist% %title%", u"T", SlashForSpace, "", S::rsInvalidName, SPvRenameSlashInReplacement},
      {"/m/x.mp3", std::u16string(u"a\0b", 3), u"T", Plain, "/m/a_b.mp3", S::rsPlanned, u""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Source + " " + C.Path);
    const TPvRenameTarget Target =
        RenameTarget(C.Source, {u"Кино", C.Title, u"", u"0", u"7"}, C.Pattern, C.Options);
    EXPECT_EQ(Target.Path, C.Path);
    EXPECT_EQ(Target.Status, C.Status);
    EXPECT_EQ(Target.Reason, C.Reason);
  }
}

// Cut before the extension at a character boundary: a letter of two bytes or a surrogate pair
// is never split.
TEST(RenameTarget, ALongNameIsCutToTheFileSystemsLimit) {
  const std::u16string Pair = u"\U0001F3B5";  // two UTF-16 units, four bytes
  const struct {
    std::u16string Title;
    TPvFileSystemRules Rules;
    size_t Bytes;  // of the name with its extension
  } Cases[] = {
      {std::u16string(300, u'Ж'), {TPvNameFamily::nfPosix, 255}, 254},
      {u"a" + std::u16string(300, u'Ж'), {TPvNameFamily::nfPosix, 255}, 255},
      {std::u16string(300, u'Ж'), {TPvNameFamily::nfPosix, 143}, 142},
      {u"ab" + Pair + Pair, {TPvNameFamily::nfPosix, 12}, 10},
      {std::u16string(300, u'Ж'), {TPvNameFamily::nfWindows, 255}, 251 * 2 + 4},
      {u"a" + Pair + Pair, {TPvNameFamily::nfWindows, 8}, 1 + 4 + 4},
  };
  for (const auto& C : Cases) {
    const TPvRenameTarget Target = RenameTarget("/m/x.mp3", {u"", C.Title, u"", u"0", u"1"}, u"%title%", {}, TPvRenameNameRules{C.Rules, false});
    const std::string Name = Target.Path.substr(3);
    EXPECT_TRUE(Target.Shortened);
    EXPECT_EQ(Name.size(), C.Bytes) << Name;
    EXPECT_TRUE(Name.ends_with(".mp3"));
    EXPECT_NO_THROW(Utf8ToUtf16(Name));
  }
  EXPECT_FALSE(RenameTarget("/m/x.mp3", {u"", std::u16string(125, u'Ж'), u"", u"0", u"1"}, u"%title%", {}).Shortened);
}

}  // namespace
