/*
 * Checks that rename and tag-writing runs recorded in a journal can be read back and undone, even
 * when the process dies part way through a run. Each test renames temp files through
 * TPvRenamePlanner and ExecuteRenamePlan while a TPvRunJournal records every move. It then reads
 * the journal folder with ReadJournal, picks a run with RunToUndo, reverses it with UndoRun and
 * compares names and bytes with the state before the run. TKillingJournal hooks the journal's
 * record calls to throw or raise SIGKILL at a chosen move. TTitleTags supplies titles from a map,
 * so every target name is known in advance.
 */
#include "naming/run/RunJournal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>

#include "naming/run/RenameRun.h"
#include "naming/run/RenameTexts.h"
#include "naming/run/RunUndo.h"
#include "platform/PvUtf8.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using S = TPvUndoStatus;

// The title of a file is given by its name; the run's pattern is "%title%".
class TTitleTags : public TPvRenameTagSource {
public:
  // Only the second field is filled, from the map keyed by bare file name; at() throws for any
  // file that MakeFiles did not register.
  TPvRenameTags ReadTags(const std::string& AFileName) override {
    return {u"", Utf8ToUtf16(FTitles.at(fs::path(AFileName).filename())), u"", u"0"};
  }
  std::map<std::string, std::string> FTitles;
};

// Thrown by the in-process kill, so EXPECT_THROW can tell it apart from any other failure.
struct TKilled {};

// A journal whose run dies after AMoves moves: before the next move once it is recorded, or
// after the last move before its outcome is noted.
class TKillingJournal : public TPvRunJournal {
public:
  // AMoves is how many moves finish before the kill. AAfterRecord chooses between dying just after
  // the next move is recorded and dying just before the outcome of the AMoves-th move is noted.
  TKillingJournal(std::string AFolder, size_t AMoves, bool AAfterRecord, std::function<void()> AKill)
      : TPvRunJournal(TPvRunKind::rkRename, std::move(AFolder)), FMoves(AMoves),
        FAfterRecord(AAfterRecord), FKill(std::move(AKill)) {}
  void RecordMove(const std::string& AOld, const std::string& ANew) override {
    TPvRunJournal::RecordMove(AOld, ANew);
    // Moves() already counts the move just recorded, so with AMoves 2 the kill fires as the third
    // move is recorded.
    if (FAfterRecord && Moves() == FMoves + 1) FKill();
  }
  void RecordMoved(bool AMoved) override {
    // Runs before the base call, so the outcome of the AMoves-th move never reaches the journal
    // although that move has already been made.
    if (!FAfterRecord && Moves() == FMoves) FKill();
    TPvRunJournal::RecordMoved(AMoved);
  }

private:
  size_t FMoves;
  bool FAfterRecord;
  std::function<void()> FKill;
};

class RunJournalTest : public ::testing::Test {
protected:
  // At gives a file's full path inside the music folder; every journal in a test is written to and
  // read from JournalFolder.
  std::string At(const std::string& AName) const { return FMusic.At(AName); }
  std::string JournalFolder() const { return FState.Path().string(); }

  // Files holding their names; each is renamed to "NN file.mp3".
  void MakeFiles(const std::vector<std::string>& ANames) {
    // Cleared so that each loop round starts from a fresh list of rows.
    FRows.clear();
    for (size_t I = 0; I < ANames.size(); ++I) {
      FMusic.Make(ANames[I], "bytes of " + ANames[I]);
      FTags.FTitles[ANames[I]] = std::to_string(10 + I) + " file";
      FRows.push_back(At(ANames[I]));
    }
  }
  TPvRenamePlan Rename(TPvRunRecorder& AJournal) {
    TPvRenamePlan Plan = TPvRenamePlanner().Plan(ReadRenameRows(FRows, FTags), {u"%title%", {}, false});
    ExecuteRenamePlan(Plan, nullptr, &AJournal);
    return Plan;
  }
  // Maps every name in the music folder to its bytes, so one comparison checks that both the names
  // and the contents are back.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> Result;
    for (const std::string& Name : FMusic.Names()) Result[Name] = TTempFolder::Content(At(Name));
    return Result;
  }
  // RunToUndo picks the newest run that is not yet undone. With ADryRun the items come back
  // planned and the files stay put. An empty result means no run was left to undo.
  std::vector<TPvUndoItem> UndoNewest(bool ADryRun = false, TPvTagRestorer* ATags = nullptr) {
    const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
    const TPvJournalRun* Run = RunToUndo(Runs);
    if (Run == nullptr) return {};
    return UndoRun(*Run, ADryRun, ATags);
  }

  TTempFolder FMusic;
  // Journals live apart from the music, so they never show up in Contents() or Names().
  TTempFolder FState;
  TTitleTags FTags;
  std::vector<std::string> FRows;
};

// The third name is stored as raw bytes, and Planned[2] checks that undo targets exactly those
// bytes again.
const std::vector<std::string> CNames = {"a.mp3", "Кино.mp3", "c\xE0\xE1.mp3" /* cp1251 bytes */, "d.mp3"};

TEST_F(RunJournalTest, RunThenUndoLeavesNamesAndBytesAsBefore) {
  MakeFiles(CNames);
  const auto Before = Contents();
  TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
  Rename(Journal);
  ASSERT_NE(Contents(), Before);

  // A dry run yields one planned item per file, in file order, each pointing from the new name
  // back to the old one, and nothing on disk changes.
  const std::vector<TPvUndoItem> Planned = UndoNewest(true);
  ASSERT_EQ(Planned.size(), CNames.size());
  EXPECT_EQ(Planned[1].File, At("11 file.mp3"));
  EXPECT_EQ(Planned[1].Target, At("Кино.mp3"));
  EXPECT_EQ(Planned[2].Target, At(CNames[2]));
  for (const TPvUndoItem& Item : Planned) EXPECT_EQ(Item.Status, S::usPlanned) << Item.File;
  EXPECT_NE(Contents(), Before);

  // The real undo restores every file and marks the run Undone, but keeps it in the journal, so
  // exactly one run is still read back.
  const std::vector<TPvUndoItem> Done = UndoNewest();
  for (const TPvUndoItem& Item : Done) EXPECT_EQ(Item.Status, S::usRestored) << Item.File;
  EXPECT_EQ(Contents(), Before);
  const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_TRUE(Runs[0].Ended);
  EXPECT_TRUE(Runs[0].Undone);
  // The run records the folder it worked in and how many files it touched; a clean run carries no
  // warnings.
  EXPECT_EQ(Runs[0].Folder(), FMusic.Path().string());
  EXPECT_EQ(Runs[0].FileCount(), CNames.size());
  EXPECT_TRUE(Runs[0].Warnings.empty());
}

// Killed by an exception in process, and for real by SIGKILL in a child process, at every
// point of the run: after the record of move k+1 before it happens, and after move k before
// its outcome is noted.
TEST_F(RunJournalTest, RunKilledPartWayIsUndoneCompletely) {
  // Each round starts from empty folders. K starts at 1 in the before-outcome case because no
  // outcome can be pending before the first move, which gives seven kill points per way of dying
  // and fourteen rounds in all.
  for (const bool Signal : {false, true}) {
    for (const bool AfterRecord : {true, false}) {
      for (size_t K = AfterRecord ? 0 : 1; K < CNames.size(); ++K) {
        SCOPED_TRACE(testing::Message() << "signal " << Signal << " after record " << AfterRecord << " k " << K);
        FMusic.Clear();
        FState.Clear();
        MakeFiles(CNames);
        const auto Before = Contents();
        if (Signal) {
          // EXPECT_EXIT runs the block in a child process, so the parent then sees on disk
          // whatever the killed child left there.
          EXPECT_EXIT(
              {
                TKillingJournal Journal(JournalFolder(), K, AfterRecord, [] { ::raise(SIGKILL); });
                Rename(Journal);
              },
              testing::KilledBySignal(SIGKILL), "");
        } else {
          TKillingJournal Journal(JournalFolder(), K, AfterRecord, [] { throw TKilled(); });
          EXPECT_THROW(Rename(Journal), TKilled);
        }
        // Whatever the kill point, the folder still holds as many names as at the start.
        EXPECT_EQ(Contents().size(), CNames.size());
        const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
        ASSERT_EQ(Runs.size(), 1u);
        // The run never reached its end, yet undo must report every recorded step restored,
        // including one that was recorded but never made and one whose outcome was never noted.
        EXPECT_FALSE(Runs[0].Ended);
        for (const TPvUndoItem& Item : UndoRun(Runs[0], false))
          EXPECT_EQ(Item.Status, S::usRestored) << Item.File;
        EXPECT_EQ(Contents(), Before);
      }
    }
  }
}

TEST_F(RunJournalTest, OldNameTakenMeanwhileIsReportedAndNothingReplaced) {
  MakeFiles({"a.mp3", "b.mp3"});
  TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
  Rename(Journal);
  // A foreign file now sits under the old name a.mp3, and the second renamed file is gone, so the
  // undo meets both conflicts at once.
  FMusic.Make("a.mp3", "somebody else");
  fs::remove(At("11 file.mp3"));

  // Undo overwrites nothing: the first item reports the taken name and the second the missing
  // file, and both the renamed file and the foreign file keep their bytes.
  const std::vector<TPvUndoItem> Items = UndoNewest();
  ASSERT_EQ(Items.size(), 2u);
  EXPECT_EQ(Items[0].Status, S::usExists);
  EXPECT_EQ(Items[0].Reason, SPvUndoOldNameTaken);
  EXPECT_EQ(Items[1].Status, S::usMissing);
  EXPECT_EQ(Items[1].Reason, SPvUndoMissing);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"10 file.mp3", "bytes of a.mp3"},
                                                           {"a.mp3", "somebody else"}}));
  // Marked undone all the same: the next undo goes to the run before.
  EXPECT_EQ(RunToUndo(ReadJournal(JournalFolder())), nullptr);
}

// What a tag-writing command's restore hook is handed.
class TFakeRestorer : public TPvTagRestorer {
public:
  // Keeps every change it is handed and answers planned on a dry run and restored otherwise; it
  // never touches the message argument.
  TPvUndoStatus Restore(const TPvJournalTags& AChange, bool ADryRun, std::u16string&) override {
    Seen.push_back(AChange);
    return ADryRun ? S::usPlanned : S::usRestored;
  }
  std::vector<TPvJournalTags> Seen;
};

TEST_F(RunJournalTest, UndoTakesTheNewestRunNotYetUndoneOfAnyKind) {
  MakeFiles({"a.mp3"});
  TPvRunJournal First(TPvRunKind::rkRename, JournalFolder());
  Rename(First);
  const std::string Tagged = At("10 file.mp3");
  // Frame values are byte strings with embedded NULs, built with explicit lengths so nothing is
  // cut at the first NUL; the second frame had no value before the change.
  const TPvJournalTags Change{Tagged, {{"TIT2", std::string("\0\0\0\x05\0\0\x00old", 10), std::string("new\xFF", 4)},
                                      {"TALB", std::nullopt, std::string("x")}}};
  {
    // A run of another kind, newer than the rename, ended in its own scope before any undo reads
    // the folder.
    TPvRunJournal Second(TPvRunKind::rkFixEncoding, JournalFolder());
    Second.RecordTags(Change);
    Second.End();
  }

  TFakeRestorer Restorer;
  // The tag run is the newest, so it is undone first: its frames reach the restorer unchanged and
  // the renamed file stays where it is.
  std::vector<TPvUndoItem> Items = UndoNewest(false, &Restorer);
  ASSERT_EQ(Restorer.Seen.size(), 1u);
  EXPECT_EQ(Restorer.Seen[0].File, Change.File);
  ASSERT_EQ(Restorer.Seen[0].Frames.size(), 2u);
  EXPECT_EQ(Restorer.Seen[0].Frames[0].Before, Change.Frames[0].Before);
  EXPECT_EQ(Restorer.Seen[0].Frames[0].After, Change.Frames[0].After);
  EXPECT_EQ(Restorer.Seen[0].Frames[1].Before, std::nullopt);
  ASSERT_EQ(Items.size(), 1u);
  EXPECT_EQ(Items[0].Status, S::usRestored);
  EXPECT_TRUE(fs::exists(Tagged));

  // The next undo takes the rename run. Runs[0] being the fix-encoding run shows that ReadJournal
  // lists the newest run first.
  Items = UndoNewest();
  ASSERT_EQ(Items.size(), 1u);
  EXPECT_EQ(Items[0].Target, At("a.mp3"));
  EXPECT_TRUE(fs::exists(At("a.mp3")));

  // With both runs undone, a third undo finds nothing and returns no items.
  EXPECT_TRUE(UndoNewest().empty());
  const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
  ASSERT_EQ(Runs.size(), 2u);
  EXPECT_EQ(Runs[0].Kind, TPvRunKind::rkFixEncoding);
  EXPECT_EQ(RunToUndo(Runs), nullptr);
  // An explicit id picks its run even after that run was undone, while an unknown id yields null.
  EXPECT_EQ(RunToUndo(Runs, Runs[1].Id), &Runs[1]);
  EXPECT_EQ(RunToUndo(Runs, "no such run"), nullptr);
}

TEST_F(RunJournalTest, TagChangesWithoutARestorerStay) {
  TPvRunJournal Journal(TPvRunKind::rkFill, JournalFolder());
  Journal.RecordTags({At("a.mp3"), {{"TIT2", std::nullopt, std::string("x")}}});
  const std::vector<TPvUndoItem> Items = UndoNewest();
  ASSERT_EQ(Items.size(), 1u);
  // Without a TPvTagRestorer the change cannot be reversed, so it is reported as failed rather
  // than skipped or restored.
  EXPECT_EQ(Items[0].Status, S::usFailed);
  EXPECT_EQ(Items[0].Reason, SPvUndoNoTagRestore);
}

TEST_F(RunJournalTest, JournalCutInsideALineIsReadUpToTheLastWholeRecord) {
  MakeFiles({"a.mp3", "b.mp3", "c.mp3"});
  const auto Before = Contents();
  TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
  Rename(Journal);
  // The only run's journal file; the third move's record is found by the text of its file field.
  const std::string File = ReadJournal(JournalFolder())[0].FileName;
  // Cut inside the record of the third move: that move is lost, so is the end.
  const std::string Text = TTempFolder::Content(File);
  const size_t Third = Text.find("\"file\":3");
  ASSERT_NE(Third, std::string::npos);
  // Truncating there leaves a partial last line, which the reader drops: CutShort is set and one
  // warning is raised.
  fs::resize_file(File, Third);
  // The third file is put back by hand, as the crash would have left it unmoved.
  fs::rename(At("12 file.mp3"), At("c.mp3"));

  TPvJournalRun Run = ReadJournalRun(File);
  EXPECT_TRUE(Run.CutShort);
  EXPECT_FALSE(Run.Ended);
  EXPECT_EQ(Run.Steps.size(), 2u);
  EXPECT_EQ(Run.Warnings.size(), 1u);
  for (const TPvUndoItem& Item : UndoRun(Run, false)) EXPECT_EQ(Item.Status, S::usRestored);
  EXPECT_EQ(Contents(), Before);
  // What undo appended stands on lines of its own.
  Run = ReadJournalRun(File);
  EXPECT_TRUE(Run.Undone);
  EXPECT_TRUE(Run.Steps[0].Restored && Run.Steps[1].Restored);
  EXPECT_EQ(Run.Warnings.size(), 1u);
}

// A kill between the two moves of a case-only rename leaves the file under its intermediate
// name; undo brings it back, and so does the next run before its first move.
TEST_F(RunJournalTest, FileLeftUnderAnIntermediateNameIsBroughtBack) {
  for (const bool NextRun : {false, true}) {
    SCOPED_TRACE(NextRun);
    FMusic.Clear();
    FState.Clear();
    // The file already sits under the intermediate name that the killed run records, as the first
    // of its two moves left it.
    FMusic.Make(".parvolin-99-0", "song");
    // Another process, killed: the next run leaves alone the runs of processes still going.
    EXPECT_EXIT(
        {
          TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
          Journal.RecordMove(At("song.mp3"), At("Song.mp3"));
          Journal.RecordDetour(At(".parvolin-99-0"));
          ::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    // By the time the new run has recorded its first step, the leftover file is back under
    // song.mp3.
    if (NextRun) {
      TPvRunJournal Next(TPvRunKind::rkRename, JournalFolder());
      Next.RecordFolder(At("new"));
      EXPECT_EQ(FMusic.Names(), std::vector<std::string>{"song.mp3"});
      Next.End();
    }
    const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
    // Runs.back() is the oldest run, the killed one; its undo reports restored whether or not the
    // next run already moved the file back.
    const std::vector<TPvUndoItem> Items = UndoRun(Runs.back(), false);
    ASSERT_EQ(Items.size(), 1u);
    EXPECT_EQ(Items[0].Status, S::usRestored);
    EXPECT_EQ(FMusic.Names(), std::vector<std::string>{"song.mp3"});
    EXPECT_EQ(TTempFolder::Content(At("song.mp3")), "song");
  }
}

TEST_F(RunJournalTest, FoldersTheRunCreatedGoWhenLeftEmpty) {
  FMusic.Make("a.mp3", "a");
  FMusic.Make("b.mp3", "b");
  {
    TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
    // Forcing a two-level path records both the parent and the child as created, parent first, as
    // the Folders check below shows.
    JournalledForceFolders(&Journal, At("Кино/1988"));
    JournalledMove(&Journal, At("a.mp3"), At("Кино/1988/a.mp3"));
    JournalledForceFolders(&Journal, At("Ария"));
    JournalledMove(&Journal, At("b.mp3"), At("Ария/b.mp3"));
    Journal.End();
  }
  // The extra file keeps Ария non-empty, so undo removes both Кино folders but leaves Ария.
  FMusic.Make("Ария/mine.txt", "kept");
  const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
  EXPECT_EQ(Runs[0].Folders, (std::vector<std::string>{At("Кино"), At("Кино/1988"), At("Ария")}));
  UndoRun(Runs[0], false);
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "Ария"}));
}

// A real run of a pattern with folders: the folders are made at the moves and recorded, and
// undo takes away the ones it leaves empty, not one that holds something else by then.
TEST_F(RunJournalTest, ARunIntoNewFoldersIsUndoneWithThem) {
  MakeFiles({"a.mp3", "b.mp3", "c.mp3"});
  FTags.FTitles = {{"a.mp3", "Кино"}, {"b.mp3", "Кино"}, {"c.mp3", "Ария"}};
  // Ария exists before the run and holds a file of its own, so only Ария/Альбом counts as created
  // by the run.
  fs::create_directory(At("Ария"));
  FMusic.Make("Ария/old.txt", "kept");
  // Each file goes to its title, then Альбом, then its own name, so b.mp3 lands in
  // Кино/Альбом/b.mp3.
  TPvRenameSettings Settings{u"%title%/Альбом/%filename%", {}, false};
  TPvRenamePlan Plan = TPvRenamePlanner().Plan(ReadRenameRows(FRows, FTags), Settings);
  for (const TPvRenameOutcome& O : Plan) EXPECT_EQ(O.Status, TPvRenameStatus::rsPlanned) << O.Target;
  // Planning alone creates no folders.
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "Ария"}));
  {
    TPvRunJournal Journal(TPvRunKind::rkRename, JournalFolder());
    ExecuteRenamePlan(Plan, nullptr, &Journal);
  }
  for (const TPvRenameOutcome& O : Plan) EXPECT_EQ(O.Status, TPvRenameStatus::rsRenamed) << Utf16ToUtf8(O.Reason);
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"Ария", "Кино"}));
  EXPECT_EQ(TTempFolder::Content(At("Кино/Альбом/b.mp3")), "bytes of b.mp3");
  EXPECT_EQ(TTempFolder::Content(At("Ария/Альбом/c.mp3")), "bytes of c.mp3");
  const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].Folders, (std::vector<std::string>{At("Кино"), At("Кино/Альбом"), At("Ария/Альбом")}));

  // A file added after the run keeps Кино/Альбом, and so Кино too, from being removed, while
  // Ария/Альбом is emptied and removed.
  FMusic.Make("Кино/Альбом/cover.jpg", "someone else's");
  for (const TPvUndoItem& Item : UndoNewest()) EXPECT_EQ(Item.Status, S::usRestored) << Item.File;
  EXPECT_EQ(FMusic.Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "Ария", "Кино"}));
  EXPECT_TRUE(fs::exists(At("Кино/Альбом/cover.jpg")));
  EXPECT_FALSE(fs::exists(At("Ария/Альбом")));
  EXPECT_EQ(TTempFolder::Content(At("Ария/old.txt")), "kept");
  EXPECT_EQ(TTempFolder::Content(At("a.mp3")), "bytes of a.mp3");
}

TEST_F(RunJournalTest, OnlyTheLastRunsAreKept) {
  // Two runs more than CPvJournalKeep are written, but only that many are read back, newest first
  // with the larger Id.
  for (size_t I = 0; I < CPvJournalKeep + 2; ++I) {
    TPvRunJournal Journal(TPvRunKind::rkFill, JournalFolder());
    Journal.RecordTags({At("a.mp3"), {}});
    Journal.End();
  }
  const std::vector<TPvJournalRun> Runs = ReadJournal(JournalFolder());
  EXPECT_EQ(Runs.size(), CPvJournalKeep);
  EXPECT_GT(Runs.front().Id, Runs.back().Id);
}

TEST(RunJournalFolderTest, FollowsXdgStateHome) {
  ::setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  // An absolute XDG_STATE_HOME is used as it stands; a relative one is ignored in favour of
  // .local/state under HOME.
  EXPECT_EQ(PvJournalFolder(), "/somewhere/state/parvolin/journal");
  ::setenv("XDG_STATE_HOME", "relative", 1);
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(PvJournalFolder(), "/home/u/.local/state/parvolin/journal");
}

}  // namespace
