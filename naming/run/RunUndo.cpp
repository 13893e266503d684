#include "naming/run/RunUndo.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "naming/run/RenameTexts.h"
#include "platform/PvDurableFile.h"
#include "platform/PvMove.h"
#include "platform/PvStreams.h"

namespace {

constexpr const char* CStatusNames[] = {"restored", "planned", "missing", "exists", "failed"};
static_assert(std::size(CStatusNames) == static_cast<size_t>(TPvUndoStatus::usFailed) + 1);

// The file system as undo sees it; a dry run moves nothing and only keeps track of the paths
// its moves would free and fill.
class TUndoView {
public:
  explicit TUndoView(bool ADryRun) : FDryRun(ADryRun) {}

  bool Taken(const std::string& APath) const {
    if (FFilled.contains(APath)) return true;
    if (FFreed.contains(APath)) return false;
    return PvPathTaken(APath);
  }
  // Another spelling of one file, on a file system that ignores case.
  bool SameFile(const std::string& AFirst, const std::string& ASecond) const {
    if (FFilled.contains(AFirst) || FFilled.contains(ASecond)) return false;
    return PvIsSameFile(AFirst, ASecond);
  }
  void Move(const std::string& AFrom, const std::string& ATo, const TPvBeforeDetour& ABeforeDetour) {
    if (!FDryRun) {
      PvRenameFile(AFrom, ATo, ABeforeDetour);
      return;
    }
    FFilled.erase(AFrom);
    FFreed.insert(AFrom);
    FFreed.erase(ATo);
    FFilled.insert(ATo);
  }

private:
  bool FDryRun;
  std::set<std::string> FFreed;
  std::set<std::string> FFilled;
};

struct TStepOutcome {
  TPvUndoStatus Status;
  std::u16string Reason;
};

// Where the step left its file: its new path, else the intermediate name used last.
std::optional<std::string> StepFileNow(const TPvJournalStep& AStep, const TUndoView& AView) {
  if (AView.Taken(AStep.To)) return AStep.To;
  if (!AStep.Via.empty() && AView.Taken(AStep.Via.back())) return AStep.Via.back();
  return std::nullopt;
}

// The run stopped after noting the move and before noting its outcome: the move may not have
// happened. The file is then still at its old path, and the new one is free or somebody else's.
bool NeverMoved(const TPvJournalStep& AStep, const TUndoView& AView) {
  if (AStep.Moved.has_value() || !AView.Taken(AStep.From)) return false;
  return !AView.Taken(AStep.To) || !AView.SameFile(AStep.From, AStep.To);
}

TStepOutcome UndoStep(const TPvJournalStep& AStep, size_t AIndex, TUndoView& AView,
                      TPvJournalAppender* AJournal) {
  const TPvUndoStatus Done = AJournal != nullptr ? TPvUndoStatus::usRestored : TPvUndoStatus::usPlanned;
  if (AStep.Restored || NeverMoved(AStep, AView)) return {Done, {}};
  const std::optional<std::string> Now = StepFileNow(AStep, AView);
  if (!Now) return {TPvUndoStatus::usMissing, SPvUndoMissing};
  if (AView.Taken(AStep.From) && !AView.SameFile(AStep.From, *Now))
    return {TPvUndoStatus::usExists, SPvUndoOldNameTaken};
  try {
    AView.Move(*Now, AStep.From, [&](const std::string& ABetween) { AJournal->Detour(AIndex, ABetween); });
  } catch (const EPvOSError& E) {
    const TPvUndoStatus Status = E.ErrorCode() == EEXIST ? TPvUndoStatus::usExists : TPvUndoStatus::usFailed;
    return {Status, RenameFailureText(E.ErrorCode())};
  }
  if (AJournal != nullptr) AJournal->StepRestored(AIndex);
  return {Done, {}};
}

}  // namespace

const char* UndoStatusName(TPvUndoStatus AStatus) { return CStatusNames[static_cast<size_t>(AStatus)]; }

const TPvJournalRun* RunToUndo(const std::vector<TPvJournalRun>& ARuns, const std::string& ARunId) {
  const auto Found = std::find_if(ARuns.begin(), ARuns.end(), [&](const TPvJournalRun& ARun) {
    return ARunId.empty() ? !ARun.Undone : ARun.Id == ARunId;
  });
  return Found == ARuns.end() ? nullptr : &*Found;
}

std::vector<TPvUndoItem> UndoRun(const TPvJournalRun& ARun, bool ADryRun, TPvTagRestorer* ATags) {
  std::unique_ptr<TPvJournalAppender> Journal;
  if (!ADryRun) Journal = std::make_unique<TPvJournalAppender>(ARun);
  TUndoView View(ADryRun);

  // Items by file number; a file's first failure (newest move first) is what it reports.
  std::map<size_t, TPvUndoItem> Files;
  for (size_t I = ARun.Steps.size(); I-- > 0;) {
    const TPvJournalStep& Step = ARun.Steps[I];
    if (Step.Moved == false) continue;
    auto [Entry, Fresh] = Files.try_emplace(Step.File);
    TPvUndoItem& Item = Entry->second;
    if (Fresh) Item.File = Step.To;
    Item.Target = Step.From;
    if (Item.Stays()) continue;
    TStepOutcome Outcome = UndoStep(Step, I, View, Journal.get());
    Item.Status = Outcome.Status;
    Item.Reason = std::move(Outcome.Reason);
  }
  std::vector<TPvUndoItem> Items;
  for (auto& [File, Item] : Files) Items.push_back(std::move(Item));

  if (!ADryRun)
    for (auto Folder = ARun.Folders.rbegin(); Folder != ARun.Folders.rend(); ++Folder)
      PvRemoveEmptyFolder(*Folder);

  for (size_t I = ARun.Tags.size(); I-- > 0;) {
    const TPvJournalTagEntry& Entry = ARun.Tags[I];
    TPvUndoItem Item{Entry.Change.File, Entry.Change.File,
                     ADryRun ? TPvUndoStatus::usPlanned : TPvUndoStatus::usRestored, {}};
    if (!Entry.Restored) {
      if (ATags == nullptr) {
        Item.Status = TPvUndoStatus::usFailed;
        Item.Reason = SPvUndoNoTagRestore;
      } else {
        Item.Status = ATags->Restore(Entry.Change, ADryRun, Item.Reason);
      }
      if (Journal && Item.Status == TPvUndoStatus::usRestored) Journal->TagsRestored(I);
    }
    Items.push_back(std::move(Item));
  }
  if (Journal) Journal->Undone();
  return Items;
}

void BringBackStranded(const std::vector<TPvJournalRun>& ARuns) {
  for (const TPvJournalRun& Run : ARuns) {
    // A run still going on in another process may be between the two moves this very moment.
    if (Run.Ended || Run.Undone || PvProcessRunning(Run.Pid)) continue;
    for (const TPvJournalStep& Step : Run.Steps) {
      if (Step.Moved.has_value() || Step.Via.empty()) continue;
      const std::string& Between = Step.Via.back();
      if (!PvPathTaken(Between) || PvPathTaken(Step.To) || PvPathTaken(Step.From)) continue;
      try {
        PvMoveFileNoReplace(Between, Step.From);
      } catch (const EPvOSError&) {
        // It stays where it is; undo of that run still finds it there.
      }
    }
  }
}
