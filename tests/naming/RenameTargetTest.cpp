/*
 * Tests RenameTarget and its helpers on paths that need not exist. RenameExtension takes a
 * source's extension, and SanitizeNameValue cleans tag values. RenameTarget turns a source path,
 * tag values, a pattern, pattern options and name rules into a path, a status, a reason and a
 * Shortened flag. The cases cover keeping the source's folder as written, folder parts from "/" in
 * the pattern, dot and Windows name rules, and cutting long names at character boundaries to a
 * byte or UTF-16 limit.
 */
#include "naming/run/RenameTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "naming/run/RenameTexts.h"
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
  // Only the last dot of the file name counts, so a dot in a folder name gives nothing. Only ASCII
  // letters are lowered, so "Ä" keeps its case; ".hidden" is all extension and "x." gives ".".
  for (const auto& C : Cases) EXPECT_EQ(RenameExtension(C.Path), C.Expected) << C.Path;
}

TEST(SanitizeNameValue, ReplacesSlashAndControlCharactersOnly) {
  const std::u16string Controls{u'a', 0, u'\x01', u'\t', u'\n', u'\x1f', u'\x7f', u'b'};
  // The slash and the control characters 0 to 0x1f and 0x7f are replaced; 0x80, the no-break space
  // and Windows-reserved characters are kept.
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
    // The fifth value, "7", is what %index% becomes, as the "a//b/7.mp3" row shows. The folder
    // "a//b/" is kept with its doubled slash.
    const TPvRenameTarget Target =
        RenameTarget(C.Source, {u"Кино", C.Title, u"", u"0", u"7"}, C.Pattern, C.Options);
    EXPECT_EQ(Target.Path, C.Path);
    EXPECT_EQ(Target.Status, C.Status);
    // A space replacement of "/" is refused with its own reason rather than making folders, and a
    // zero unit in the pattern becomes "_".
    EXPECT_EQ(Target.Reason, C.Reason);
  }
}

// A "/" of the pattern makes folder parts; one from a value never does, and no part may leave
// the file's folder.
TEST(RenameTarget, FolderPartsOfThePattern) {
  TPvPatternOptions Upper;
  Upper.CaseMode = TPvCaseMode::cmUpper;
  TPvPatternOptions Spaces;
  Spaces.ReplaceSpaces = true;
  using S = TPvRenameStatus;
  const struct {
    std::u16string Pattern;
    std::u16string Artist;
    std::u16string Album;
    const TPvPatternOptions& Options;
    bool WindowsSafe;
    std::string Path;
    S Status;
  } Cases[] = {
      {u"%artist%/%album%/%track%. %title%", u"Кино", u"Группа крови", {}, false, "/m/Кино/Группа крови/07. Звезда.mp3", S::rsPlanned},
      {u"%artist%/%album%/%title%", u"Кино", u"", {}, false, "", S::rsInvalidName},
      {u"%artist%/{%album%/}%title%", u"Кино", u"", {}, false, "/m/Кино/Звезда.mp3", S::rsPlanned},
      {u"%artist%/%title%", u"AC/DC", u"", {}, false, "/m/AC_DC/Звезда.mp3", S::rsPlanned},
      {u"%artist%/%title%", u"..", u"", {}, false, "", S::rsInvalidName},
      {u"%artist%/%title%", u".", u"", {}, false, "", S::rsInvalidName},
      {u"%artist%/%title%", u".hidden", u"", {}, false, "/m/_hidden/Звезда.mp3", S::rsPlanned},
      {u"%artist%/%title%", u"...", u"", {}, false, "/m/___/Звезда.mp3", S::rsPlanned},
      {u"../%title%", u"", u"", {}, false, "", S::rsInvalidName},
      {u"./%title%", u"", u"", {}, false, "", S::rsInvalidName},
      {u"a//%title%", u"", u"", {}, false, "", S::rsInvalidName},
      {u"/%title%", u"", u"", {}, false, "", S::rsInvalidName},
      {u"a/..", u"", u"", {}, false, "/m/a/__.mp3", S::rsPlanned},  // a name, not a folder part
      {u"%title%/", u"", u"", {}, false, "", S::rsEmptyName},
      {u"%artist%/%title%", u"Кино", u"", Upper, false, "/m/КИНО/ЗВЕЗДА.mp3", S::rsPlanned},
      {u"%album%/%title%", u"", u"Группа крови", Spaces, false, "/m/Группа_крови/Звезда.mp3", S::rsPlanned},
      // Windows names: refused characters and the ends of every part.
      {u"%artist%. /a:b/%title%", u"Кино", u"", {}, true, "/m/Кино/a_b/Звезда.mp3", S::rsPlanned},
      {u"%artist%/%title%", u". .", u"", {}, true, "", S::rsInvalidName},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(Utf16ToUtf8(C.Pattern) + " " + Utf16ToUtf8(C.Artist));
    // Every case has title Звезда and index "1", and the track is "07".
    TPvPatternValues Values{C.Artist, u"Звезда", C.Album, u"0", u"1"};
    Values.Track = u"07";
    const TPvRenameTarget Target =
        RenameTarget("/m/x.mp3", Values, C.Pattern, C.Options, TPvRenameNameRules{{}, C.WindowsSafe});
    EXPECT_EQ(Target.Path, C.Path);
    EXPECT_EQ(Target.Status, C.Status);
    if (C.Status == S::rsInvalidName) {
      // An empty, "." or ".." folder part is invalid, but a ".hidden" or "..." part only has its
      // dots replaced. A last part of ".." is a name and becomes "__". In the Windows rows "Кино.
      // " drops its trailing dot and space, while ". ." is left empty and refused.
      EXPECT_EQ(Target.Reason, SPvRenameBadFolderPart);
    }
  }
  // A folder part beyond the limit is cut like a name.
  TPvPatternValues Long{std::u16string(300, u'Ж'), u"T", u"", u"0", u"1"};
  // With default rules the 300-letter folder part is cut to 127 letters, which is 254 bytes; it
  // has no extension to keep.
  const TPvRenameTarget Cut = RenameTarget("/m/x.mp3", Long, u"%artist%/%title%", {});
  EXPECT_TRUE(Cut.Shortened);
  EXPECT_EQ(Cut.Path, "/m/" + Utf16ToUtf8(std::u16string(127, u'Ж')) + "/T.mp3");
}

// Cut before the extension at a character boundary: a letter of two bytes or a surrogate pair
// is never split.
TEST(RenameTarget, ALongNameIsCutToTheFileSystemsLimit) {
  // The posix 255 case keeps 125 letters, 250 bytes plus ".mp3" making 254, since 126 letters
  // would give 256. The limit of 12 keeps "ab" and one pair, 2 + 4 + 4 = 10, because the second
  // pair would make 14. The Windows 8 case counts UTF-16 units: "a", one pair and ".mp3" are 7
  // units, and the next pair would make 9.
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
    // Dropping the first three characters removes "/m/" and leaves the name.
    const std::string Name = Target.Path.substr(3);
    EXPECT_TRUE(Target.Shortened);
    EXPECT_EQ(Name.size(), C.Bytes) << Name;
    EXPECT_TRUE(Name.ends_with(".mp3"));
    // Converting back succeeds only if no character was split by the cut.
    EXPECT_NO_THROW(Utf8ToUtf16(Name));
  }
  // 125 letters are 250 bytes, 254 with ".mp3", which fits the default limit uncut.
  EXPECT_FALSE(RenameTarget("/m/x.mp3", {u"", std::u16string(125, u'Ж'), u"", u"0", u"1"}, u"%title%", {}).Shortened);
}

}  // namespace
