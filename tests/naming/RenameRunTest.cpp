/*
 * Tests ExecuteRenamePlan on real files through RenameFixture. Each run plans the rows and moves
 * the files, and the test checks statuses, the folder's names and contents, the order of callbacks
 * recorded in Heard, and RowPath. RowPath gives the file's place after the run: the new path when
 * the file was renamed and the source path otherwise. The cases cover the index as row position,
 * single-file rules, swaps and chains, a target taken between plan and run, and a swap partner
 * that vanished before the run.
 */
#include "naming/run/RenameRun.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "naming/run/RenameTexts.h"
#include "tests/naming/RenameFixture.h"

using namespace pvrenametest;

namespace {

using S = TPvRenameStatus;

class RenameRunTest : public RenameFixture {};

TEST_F(RenameRunTest, IndexIsTheRowPositionAndMissingRowsAreSkipped) {
  Make("a.mp3");
  Make("c.mp3", "third");
  FTags.FTags["c.mp3"] = T(u"C", u"U");
  // b.mp3 does not exist yet still takes position 2, so c.mp3 gets index 3.
  const TPvRenamePlan R = Run({"a.mp3", "b.mp3", "c.mp3"}, P(u"%index%. %artist% - %title%"));

  // The callback is called for every row in order, including the missing one.
  EXPECT_EQ(Heard, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(R[0].Status, S::rsRenamed);
  EXPECT_EQ(R[1].Status, S::rsMissing);
  EXPECT_EQ(R[1].RowPath(), At("b.mp3"));
  EXPECT_EQ(R[2].RowPath(), At("3. C - U.mp3"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"1. A - T.mp3", "3. C - U.mp3"}));
  EXPECT_EQ(Content("3. C - U.mp3"), "third");
  // Tags are read only for rows whose files exist.
  EXPECT_EQ(FTags.FRead, (std::vector<std::string>{"a.mp3", "c.mp3"}));
  EXPECT_EQ(CountRenameStatus(R, S::rsRenamed), 2u);
}

// One file per case, renamed in a folder of its own; the run moves exactly what the plan shows.
TEST_F(RenameRunTest, OneFileCases) {
  // "track" has no extension and gets none. The newline and the slash in the values become "_",
  // and the title ".." becomes "__". An empty artist in "%artist%/%title%" leaves an empty folder
  // part, which is invalid.
  const struct {
    std::string Source;
    TPvRenameTags Tags;
    std::u16string Pattern;
    S Status;
    std::string After;  // the only name in the folder afterwards
  } Cases[] = {
      {"track01.MP3", {u"Кино", u"Группа крови", u"", u"0"}, u"%artist% - %title% (%year%)",
       S::rsRenamed, "Кино - Группа крови (0).mp3"},
      {"track", {u"A", u"T", u"", u"1999"}, u"%title% %year%", S::rsRenamed, "T 1999"},
      {"x.mp3", {u"A", u"T", u"", u"0"}, u"", S::rsEmptyName, "x.mp3"},
      {"x.mp3", {u"AC/DC", u"Back\nin/Black", u"", u"0"}, u"%artist% - %title%", S::rsRenamed,
       "AC_DC - Back_in_Black.mp3"},
      {"x", {u"A", u"..", u"", u"0"}, u"%title%", S::rsRenamed, "__"},
      {"A - T.mp3", {u"A", u"T", u"", u"0"}, u"%artist% - %title%", S::rsUnchanged, "A - T.mp3"},
      {"x.mp3", {u"A", u"T", u"", u"0"}, u"%artist%/../%title%", S::rsInvalidName, "x.mp3"},
      {"x.mp3", {u"", u"T", u"", u"0"}, u"%artist%/%title%", S::rsInvalidName, "x.mp3"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.After);
    // Each case runs alone in an emptied folder, so the single name left there is that case's
    // result.
    FFolder.Clear();
    Make(C.Source, "bytes");
    FTags.FTags[C.Source] = C.Tags;
    const TPvRenamePlan R = Run({C.Source}, P(C.Pattern));
    EXPECT_EQ(R[0].Status, C.Status) << RenameStatusName(R[0].Status);
    EXPECT_EQ(Names(), std::vector<std::string>{C.After});
    EXPECT_EQ(Content(C.After), "bytes");
    EXPECT_EQ(Heard.size(), 1u);
    // Whether the file moved or stayed, RowPath is where the file now lies.
    EXPECT_EQ(R[0].RowPath(), At(C.After));
  }
}

TEST_F(RenameRunTest, SwapsAndChainsMoveInAnOrderThatFreesEachTarget) {
  // Each file's content is its original name, so the checks below show which file went where.
  for (const char* Name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}) Make(Name, Name);
  // a <-> b, c -> d -> e -> new
  FTags.FTags = {{"a.mp3", T(u"b")}, {"b.mp3", T(u"a")}, {"c.mp3", T(u"d")}, {"d.mp3", T(u"e")},
                 {"e.mp3", T(u"new")}};
  // a and b trade names, and c, d and e each take a name that another row is leaving; every move
  // still succeeds.
  const TPvRenamePlan R = Run({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}, P(u"%artist%"));
  EXPECT_EQ(CountRenameStatus(R, S::rsRenamed), 5u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "d.mp3", "e.mp3", "new.mp3"}));
  EXPECT_EQ(Content("a.mp3"), "b.mp3");
  EXPECT_EQ(Content("b.mp3"), "a.mp3");
  EXPECT_EQ(Content("d.mp3"), "c.mp3");
  EXPECT_EQ(Content("e.mp3"), "d.mp3");
  EXPECT_EQ(Content("new.mp3"), "e.mp3");
  EXPECT_EQ(Heard.size(), 5u);
}

// The plan found the name free; a file that takes it before the move is never replaced.
TEST_F(RenameRunTest, ATargetTakenAfterPlanningIsNeverReplacedAndTheRunGoesOn) {
  Make("a.mp3", "mine");
  Make("c.mp3");
  FTags.FTags["c.mp3"] = T(u"C", u"T");
  TPvRenamePlan R = Plan({"a.mp3", "c.mp3"}, P(u"%artist% - %title%"));
  ASSERT_EQ(R[0].Status, S::rsPlanned);
  // The new file takes the planned target between planning and the run.
  Make("A - T.mp3", "someone else's");
  ExecuteRenamePlan(R);
  EXPECT_EQ(R[0].Status, S::rsFailed);
  // The move refuses to replace the file; the row fails with the text for EEXIST and keeps its
  // source path.
  EXPECT_EQ(R[0].Reason, RenameFailureText(EEXIST));
  EXPECT_EQ(R[0].RowPath(), At("a.mp3"));
  EXPECT_EQ(R[1].Status, S::rsRenamed);
  EXPECT_EQ(Content("A - T.mp3"), "someone else's");
  EXPECT_EQ(Content("a.mp3"), "mine");
}

// A swap whose second file vanished after planning: the first still gets its name and no
// temporary name is left behind.
TEST_F(RenameRunTest, ASwapWhoseOtherFileVanishedLeavesNoTemporaryName) {
  Make("a.mp3", "a");
  Make("b.mp3", "b");
  FTags.FTags = {{"a.mp3", T(u"b")}, {"b.mp3", T(u"a")}};
  TPvRenamePlan R = Plan({"a.mp3", "b.mp3"}, P(u"%artist%"));
  // The swap partner is removed after planning, so the run finds it missing when its turn comes.
  std::filesystem::remove(At("b.mp3"));
  ExecuteRenamePlan(R);
  EXPECT_EQ(R[0].Status, S::rsRenamed);
  EXPECT_EQ(R[1].Status, S::rsMissing);
  // a.mp3 ends under the name b.mp3 with its content intact, and nothing else is left in the
  // folder.
  EXPECT_EQ(Names(), std::vector<std::string>{"b.mp3"});
  EXPECT_EQ(Content("b.mp3"), "a");
}

}  // namespace
