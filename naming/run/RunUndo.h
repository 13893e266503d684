#pragma once
// Taking a run of the journal back: the window's "Отменить переименование" and
// `parvolin-cli undo`. Each file moves back when it still stands under its new path (or the
// intermediate name a kill left it at) and its old path is free; nothing is ever replaced.
// Folders the run created go when they are left empty; changed tags are restored through a
// TPvTagRestorer. The journal notes every change taken back, so an undo that is itself
// killed goes on where it stopped, and the run is marked undone at the end.
#include <string>
#include <vector>

#include "naming/run/RunJournal.h"

enum class TPvUndoStatus { usRestored, usPlanned, usMissing, usExists, usFailed };

// "restored", "planned", "missing", "exists", "failed".
const char* UndoStatusName(TPvUndoStatus AStatus);

struct TPvUndoItem {
  std::string File;    // where the run left the file
  std::string Target;  // where undo puts it back
  TPvUndoStatus Status = TPvUndoStatus::usPlanned;
  std::u16string Reason;  // why the file stays; empty when it goes back

  bool Stays() const { return Status != TPvUndoStatus::usRestored && Status != TPvUndoStatus::usPlanned; }
};

// Restores the frames a batch command changed: the hook that fix-encoding and fill provide.
class TPvTagRestorer {
public:
  virtual ~TPvTagRestorer() = default;
  // Puts back the Before bytes of AChange's frames where the file still holds their After
  // bytes. ADryRun: only tells whether it could. Answers usRestored (usPlanned when dry), or
  // a status and AReason for a file that stays.
  virtual TPvUndoStatus Restore(const TPvJournalTags& AChange, bool ADryRun, std::u16string& AReason) = 0;
};

// ARunId's run (nullptr when the journal has none of that id), or without an id the newest
// run not yet undone, of any kind (nullptr when every run is undone).
const TPvJournalRun* RunToUndo(const std::vector<TPvJournalRun>& ARuns, const std::string& ARunId = {});

// Takes ARun back, the changes in reverse order; one item per file, in the run's order.
// ADryRun changes nothing and answers usPlanned for the files that would go back. Raises
// EPvOSError when the journal cannot be written (before anything moves).
std::vector<TPvUndoItem> UndoRun(const TPvJournalRun& ARun, bool ADryRun, TPvTagRestorer* ATags = nullptr);

// Files that a killed run left under an intermediate name go back to their old names (when
// those are free). Every run does this before its first change.
void BringBackStranded(const std::vector<TPvJournalRun>& ARuns);
