/*
 * Tests TPvRenamePlanner through RenameFixture. A table of cases builds files and folders, sets
 * the fake tags and the probe's name family, and then plans the rows. Each outcome's status,
 * target name, colliding row, shortening and reason are checked, and the check also confirms that
 * planning moved nothing on disk. Further tests cover folders made by the pattern and a tag read
 * error during a run. They also cover the planner's cached folder listings until Forget, status
 * names, and the file system family by magic number and mount type.
 */
#include <gtest/gtest.h>

#include "naming/run/RenameTexts.h"
#include "tests/naming/RenameFixture.h"

using namespace pvrenametest;

namespace {

using S = TPvRenameStatus;
// N is the With value of an outcome that points at no other row.
constexpr size_t N = TPvRenameOutcome::npos;

// With is the index of the earlier row that this row collides with. When Shortened is set, Target
// holds only spaces, and their count is the expected name length without ".mp3".
struct TExpected {
  S Status;
  std::string Target;  // the target's name; "" for none
  size_t With = N;
  bool Shortened = false;
};

struct TCase {
  const char* What;
  std::vector<std::string> Files;  // in the folder; a row of a name not here is missing
  std::map<std::string, TPvRenameTags> Tags;
  std::vector<std::string> Rows;
  std::u16string Pattern;
  std::vector<TExpected> Expected;
  // The family and a 255 limit go to the probe for each case. The family decides whether the limit
  // counts bytes or UTF-16 units and whether letter case is ignored.
  TPvNameFamily Family = TPvNameFamily::nfPosix;
  bool WindowsSafe = false;
};

// 300 two-byte letters make 600 UTF-8 bytes, well beyond the 255 limit.
const std::u16string C300(300, u'Ж');

class RenamePlanTest : public RenameFixture {};

TEST_F(RenamePlanTest, EveryStatusAndNameRule) {
  // The fake source reads untagged files as artist "A", title "T", so a row with no values must be
  // given this explicitly.
  const TPvRenameTags Untagged{u"", u"", u"", u"0"};
  // In the first case a.mp3 and b.mp3 both read as A/T, so row 1 collides with row 0. In the chain
  // case g has no values and keeps its name, so f cannot take "g.mp3" and e cannot take "f.mp3".
  // In the posix long case, 125 letters are 250 bytes and fit with ".mp3". Under vfat, 251 letters
  // plus 4 units fit, "a_b_X. .mp3" matches row 0 ignoring case, and "Eend. ." loses its trailing
  // dots and spaces.
  const TCase Cases[] = {
      {"two rows expand to one name", {"a.mp3", "b.mp3", "c.mp3"}, {{"c.mp3", T(u"C", u"T")}},
       {"a.mp3", "b.mp3", "c.mp3"}, u"%artist% - %title%",
       {{S::rsPlanned, "A - T.mp3"}, {S::rsCollision, "A - T.mp3", 0}, {S::rsPlanned, "C - T.mp3"}}},
      {"a name taken on disk by a file and by a folder", {"a.mp3", "b.mp3", "A.mp3", "X.mp3/"},
       {{"b.mp3", T(u"X", u"")}}, {"a.mp3", "b.mp3"}, u"%artist%",
       {{S::rsExists, "A.mp3"}, {S::rsExists, "X.mp3"}}},
      {"untagged; the index alone is no tag value", {"a.mp3", "b.mp3"}, {{"a.mp3", Untagged}, {"b.mp3", Untagged}},
       {"a.mp3", "b.mp3"}, u"%artist% - %title% (%year%)",
       {{S::rsNoTagValues, ""}, {S::rsNoTagValues, ""}}},
      {"%index% needs no tag", {"a.mp3"}, {{"a.mp3", Untagged}}, {"a.mp3"}, u"%index%.",
       {{S::rsPlanned, "1..mp3"}}},
      {"an empty pattern", {"a.mp3", "b"}, {}, {"a.mp3", "b"}, u"",
       {{S::rsEmptyName, ""}, {S::rsEmptyName, ""}}},
      {"a title of dots is no hidden file", {"a.mp3", "b"}, {{"a.mp3", T(u"A", u".")}, {"b", T(u"A", u"..")}},
       {"a.mp3", "b"}, u"%title% - %artist%",
       {{S::rsPlanned, "_ - A.mp3"}, {S::rsPlanned, "__ - A"}}},
      {"missing and listed twice", {"a.mp3", "A - T.mp3"}, {},
       {"gone.mp3", "a.mp3", "a.mp3", "A - T.mp3"}, u"%index%",
       {{S::rsMissing, ""}, {S::rsPlanned, "2.mp3"}, {S::rsCollision, "", 1}, {S::rsPlanned, "4.mp3"}}},
      {"a file keeping its name holds it against an earlier row", {"a.mp3", "A - T.mp3"}, {},
       {"a.mp3", "A - T.mp3"}, u"%artist% - %title%",
       {{S::rsExists, "A - T.mp3"}, {S::rsUnchanged, "A - T.mp3"}}},
      {"a swap and a chain are free; a chain ending at a file that stays is not",
       {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3"},
       {{"a.mp3", T(u"b")}, {"b.mp3", T(u"a")}, {"c.mp3", T(u"d")}, {"d.mp3", T(u"new")},
        {"e.mp3", T(u"f")}, {"f.mp3", T(u"g")}, {"g.mp3", Untagged}},
       {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3"}, u"%artist%",
       {{S::rsPlanned, "b.mp3"}, {S::rsPlanned, "a.mp3"}, {S::rsPlanned, "d.mp3"},
        {S::rsPlanned, "new.mp3"}, {S::rsExists, "f.mp3"}, {S::rsExists, "g.mp3"}, {S::rsNoTagValues, ""}}},
      {"a folder part \"..\" in the pattern", {"a.mp3"}, {}, {"a.mp3"}, u"%artist%/../%title%",
       {{S::rsInvalidName, ""}}},
      {"300 Cyrillic letters: 255 bytes at most", {"a.mp3"}, {{"a.mp3", T(C300)}}, {"a.mp3"}, u"%artist%",
       {{S::rsPlanned, std::string(2 * 125, ' '), N, true}}},
      {"a vfat folder: characters, name ends, letter case, 255 UTF-16 units",
       {"a.mp3", "b.mp3", "c.mp3", "Song.mp3", "e", "f.mp3"},
       {{"a.mp3", T(u"A:B?", u"x. ")}, {"b.mp3", T(u"a:b?", u"X. ")}, {"c.mp3", T(u"", C300)},
        {"Song.mp3", T(u"song", u"")}, {"e", T(u"E", u"end. .")}, {"f.mp3", T(u"s", u"ong")}},
       {"a.mp3", "b.mp3", "c.mp3", "Song.mp3", "e", "f.mp3"}, u"%artist%%title%",
       {{S::rsPlanned, "A_B_x. .mp3"}, {S::rsCollision, "a_b_X. .mp3", 0},
        {S::rsPlanned, std::string(2 * 251, ' '), N, true}, {S::rsPlanned, "song.mp3"},
        {S::rsPlanned, "Eend"}, {S::rsCollision, "song.mp3", 3}},
       TPvNameFamily::nfWindows},
      {"Windows-safe names on any folder; letter case still counts here", {"a.mp3", "b.mp3"},
       {{"a.mp3", T(u"A|B", u"*")}, {"b.mp3", T(u"a|b", u"*")}}, {"a.mp3", "b.mp3"}, u"%artist% %title%",
       {{S::rsPlanned, "A_B _.mp3"}, {S::rsPlanned, "a_b _.mp3"}}, TPvNameFamily::nfPosix, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // Each case starts from an empty folder; a file left over from an earlier case would change
    // later Exists results.
    FFolder.Clear();
    for (const std::string& File : C.Files) {
      // A trailing "/" makes a folder, which takes the name just as a file does.
      if (File.ends_with('/'))
        std::filesystem::create_directory(At(File));
      else
        Make(File);
    }
    FTags.FTags = C.Tags;
    FProbe.FRules = {C.Family, 255};
    // The qualification is needed because the name Plan refers to the variable being declared
    // within its own initializer.
    const TPvRenamePlan Plan = RenameFixture::Plan(C.Rows, P(C.Pattern, C.WindowsSafe));
    ASSERT_EQ(Plan.size(), C.Expected.size());
    for (size_t Row = 0; Row < Plan.size(); ++Row) {
      SCOPED_TRACE(Row);
      const TPvRenameOutcome& O = Plan[Row];
      const TExpected& E = C.Expected[Row];
      EXPECT_EQ(O.Status, E.Status) << RenameStatusName(O.Status);
      EXPECT_EQ(O.With, E.With);
      EXPECT_EQ(O.Shortened, E.Shortened);
      // A reason is present exactly when the expected status counts as a failure.
      EXPECT_EQ(O.Reason.empty(), !RenameStatusFails(E.Status));
      EXPECT_EQ(O.Source, At(C.Rows[Row]));
      if (E.Shortened) {  // the expected target gives the length only
        const std::string Name = NameOf(O.Target);
        EXPECT_EQ(Name.size(), E.Target.size() + 4) << Name;
        EXPECT_TRUE(Name.ends_with(".mp3"));
      } else {
        EXPECT_EQ(NameOf(O.Target), E.Target);
      }
    }
    // The folder holds as many entries as the case created, so planning made and moved nothing.
    EXPECT_EQ(Names().size(), C.Files.size()) << "planning moved nothing";
  }
}

// Targets in folders below the rows' own, as the plan sees them before any folder is made.
TEST_F(RenamePlanTest, FoldersOfThePattern) {
  std::filesystem::create_directory(At("Кино"));
  // Кино/Звезда.mp3 already exists, so row 0's target is taken.
  for (const char* Name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g", "Кино/Звезда.mp3"}) Make(Name);
  // Ария is a file, so row 4 cannot place Штиль.mp3 below it; its reason names Ария as not a
  // folder.
  Make("Ария", "a file, not a folder");
  FTags.FTags = {{"a.mp3", T(u"Кино", u"Звезда")}, {"b.mp3", T(u"Кино", u"Война")},
                 {"c.mp3", T(u"ДДТ", u"Осень")},   {"d.mp3", T(u"ДДТ", u"Осень")},
                 {"e.mp3", T(u"Ария", u"Штиль")},  {"f.mp3", T(u"Алиса/Кинчев", u"Трасса")},
                 {"g", T(u"ДДТ", u"")}};
  // The braces drop "/%title%" when the title is empty, so row g's target is "ДДТ" with no
  // extension. That name is where row 2 puts its folder, so g collides with row 2.
  const TPvRenamePlan R = Plan({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g"}, P(u"%artist%{/%title%}"));
  const struct {
    S Status;
    std::string Target;  // below the rows' folder
    size_t With = N;
  } Expected[] = {
      {S::rsExists, "Кино/Звезда.mp3"},
      {S::rsPlanned, "Кино/Война.mp3"},
      {S::rsPlanned, "ДДТ/Осень.mp3"},  // a folder that the run makes
      {S::rsCollision, "ДДТ/Осень.mp3", 2},
      {S::rsExists, "Ария/Штиль.mp3"},
      {S::rsPlanned, "Алиса_Кинчев/Трасса.mp3"},
      {S::rsCollision, "ДДТ", 2},  // a file where another row's folder goes
  };
  ASSERT_EQ(R.size(), std::size(Expected));
  for (size_t Row = 0; Row < R.size(); ++Row) {
    SCOPED_TRACE(Row);
    EXPECT_EQ(R[Row].Status, Expected[Row].Status) << RenameStatusName(R[Row].Status);
    // Cutting off the length of At("") leaves the target relative to the rows' folder.
    EXPECT_EQ(R[Row].Target.empty() ? "" : R[Row].Target.substr(At("").size()), Expected[Row].Target);
    EXPECT_EQ(R[Row].With, Expected[Row].With);
  }
  EXPECT_EQ(R[4].Reason, RenameNotAFolderText("Ария"));
  // The folder ДДТ is absent afterwards; planning only reports that the run would make it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g", "Ария", "Кино"}));
}

TEST_F(RenamePlanTest, ADamagedTagPartWayIsThatRowsReasonAndTheOthersGoOn) {
  for (const char* Name : {"1.mp3", "2.mp3", "3.mp3"}) Make(Name);
  FTags.FBroken = "2.mp3";
  // 2.mp3 throws while its tags are read; rows 1 and 3 still rename with their positions as index.
  TPvRenamePlan Result = Run({"1.mp3", "2.mp3", "3.mp3"}, P(u"%index% %title%"));
  EXPECT_EQ(Result[1].Status, S::rsTagError);
  // The reason joins a fixed text, the file name and the exception's message.
  EXPECT_EQ(Result[1].Reason, u"Не удалось прочитать тег файла «2.mp3»: Stream read error");
  EXPECT_EQ(Result[0].Status, S::rsRenamed);
  EXPECT_EQ(Result[2].Status, S::rsRenamed);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1 T.mp3", "2.mp3", "3 T.mp3"}));
}

// Planning again, as the window does on each keystroke, asks the disk nothing until Forget.
TEST_F(RenamePlanTest, FoldersAreAskedOncePerPlannerUntilForgotten) {
  Make("a.mp3");
  TPvRenamePlanner Planner(FProbe);
  // Row 1 has empty tags, and its path b.mp3 does not exist when the folder is first listed.
  std::vector<TPvRenameRow> Rows(2);
  Rows[0].Path = At("a.mp3");
  Rows[0].Tags = T(u"A", u"T");
  Rows[1].Path = At("b.mp3");
  for (const std::u16string Pattern : {u"%artist%", u"%title%", u"%artist%%title%"})
    EXPECT_EQ(Planner.Plan(Rows, P(Pattern))[0].Status, S::rsPlanned);
  // Three plans with different patterns produced only one folder listing.
  EXPECT_EQ(FProbe.EntriesAsked, 1);
  Make("b.mp3");
  // b.mp3 now exists, but the cached listing still shows it missing.
  EXPECT_EQ(Planner.Plan(Rows, P(u"%title%"))[1].Status, S::rsMissing);
  Planner.Forget();
  // After Forget the folder is listed again, b.mp3 is found, and its empty tags give no values.
  EXPECT_EQ(Planner.Plan(Rows, P(u"%title%"))[1].Status, S::rsNoTagValues);
  EXPECT_EQ(FProbe.EntriesAsked, 2);
}

TEST(RenameStatus, NamesAndFailures) {
  EXPECT_EQ(RenameStatusName(S::rsNoTagValues), "no-tag-values");
  EXPECT_EQ(RenameStatusName(S::rsFailed), "failed");
  for (const S Status : {S::rsPlanned, S::rsRenamed, S::rsUnchanged}) EXPECT_FALSE(RenameStatusFails(Status));
  EXPECT_TRUE(RenameStatusFails(S::rsCollision));
}

TEST(PvNameFamily, ByMagicAndForFuseByMountType) {
  EXPECT_EQ(PvNameFamilyOf(0xEF53, ""), TPvNameFamily::nfPosix);         // ext4
  EXPECT_EQ(PvNameFamilyOf(0x4d44, ""), TPvNameFamily::nfWindows);       // vfat
  EXPECT_EQ(PvNameFamilyOf(0x2011BAB0, ""), TPvNameFamily::nfWindows);   // exfat
  EXPECT_EQ(PvNameFamilyOf(0xFF534D42, ""), TPvNameFamily::nfWindows);   // cifs
  for (const char* Type : {"fuseblk", "fuse.ntfs-3g", "ntfs-3g", "fuse.exfat"})
    EXPECT_EQ(PvNameFamilyOf(0x65735546, Type), TPvNameFamily::nfWindows) << Type;
  EXPECT_EQ(PvNameFamilyOf(0x65735546, "fuse.sshfs"), TPvNameFamily::nfPosix);
}

TEST(PvMountTypeOf, TheDeepestMountHoldingThePath) {
  TTempFolder Folder;
  // Mount points escape a space as "\040", as in the third line.
  const std::string Table = Folder.Make(
      "mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/usb fuseblk rw 0 0\n"
                "/dev/sdc1 /media/usb\\040stick vfat rw 0 0\n");
  EXPECT_EQ(PvMountTypeOf("/media/usb/Музыка", Table), "fuseblk");
  EXPECT_EQ(PvMountTypeOf("/media/usb stick/a", Table), "vfat");
  // "/media/usbx" does not lie under "/media/usb", because the match must end at a path boundary,
  // so the root mount applies.
  EXPECT_EQ(PvMountTypeOf("/media/usbx", Table), "ext4");
  // When the table file does not exist, the result is the empty string.
  EXPECT_EQ(PvMountTypeOf("/x", Folder.At("none")), "");
}

}  // namespace
