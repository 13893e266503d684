/*
 * Reads the rows a rename plan needs and carries the plan out. ReadRenameRows reads each file's
 * tag through a source, either one shared source on one thread or sources from a maker on
 * PvReadThreadCount threads; a tag failure is kept in the row. ExecuteRenamePlan walks the rows in
 * order. A moving row first clears the chain of rows whose files stand at its target, moving the
 * last of that chain first and stepping one file aside when the chain is a cycle. Each finished
 * row is reported, and every move goes through the journal, which is ended after the run.
 */
#include "naming/run/RenameRun.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "naming/run/RenameTexts.h"
#include "naming/run/RunJournal.h"
#include "platform/PvException.h"
#include "platform/PvFileSystem.h"
#include "platform/PvInOrder.h"
#include "platform/PvMove.h"
#include "platform/PvStreams.h"
#include "platform/PvUtf8.h"

namespace {

using S = TPvRenameStatus;

class TExecution {
public:
  TExecution(TPvRenamePlan& APlan, const TPvRenameProgress& AAfterRow, TPvRunRecorder* AJournal)
      : FPlan(APlan), FAfterRow(AAfterRow), FJournal(AJournal), FState(APlan.size(), stPending) {}

  // Rows already finished inside an earlier chain are skipped. AStop is asked before each
  // remaining row; rows never reached keep their planned status and get no callback.
  void Run(const std::function<bool()>& AStop) {
    for (size_t Row = 0; Row < FPlan.size(); ++Row) {
      if (FState[Row] != stPending) continue;
      if (AStop && AStop()) return;
      if (FPlan[Row].Moves()) {
        MoveChain(Row);
      } else {
        Done(Row);
      }
    }
  }

private:
  enum TState : uint8_t { stPending, stOnPath, stDone };

  // Every move of the run goes through here, intermediate names included, each in the journal
  // before it happens.
  void MoveFile(const std::string& AFrom, const std::string& ATo) { JournalledMove(FJournal, AFrom, ATo); }

  // ARow and the rows whose files stand at its target, last first.
  void MoveChain(size_t ARow) {
    std::vector<size_t> Path;
    size_t At = ARow;
    // Follows After until it reaches a row that is done, does not move, or is already on this
    // path; the last case is a cycle.
    while (At != TPvRenameOutcome::npos && FPlan[At].Moves() && FState[At] == stPending) {
      FState[At] = stOnPath;
      Path.push_back(At);
      At = FPlan[At].After;
    }
    std::vector<std::string> From(Path.size());
    for (size_t I = 0; I < Path.size(); ++I) From[I] = FPlan[Path[I]].Source;
    // The chain closes on itself: one file steps aside so the last of the chain can take its name.
    if (At != TPvRenameOutcome::npos && FState[At] == stOnPath) {
      // On is the row whose current name the last row on the path wants. Swapping A and B gives
      // the path A, B: A steps aside, B moves to A's name, then A moves from the temporary name to
      // B's.
      const size_t On = static_cast<size_t>(std::find(Path.begin(), Path.end(), At) - Path.begin());
      From[On] = StepAside(FPlan[At]);
    }
    // Last first, so each move finds its target already vacated. A row whose step aside failed has
    // an empty From and keeps its failure, but it is still reported.
    for (size_t I = Path.size(); I-- > 0;) {
      if (!From[I].empty()) Finish(FPlan[Path[I]], From[I]);
      Done(Path[I]);
    }
  }

  // The file under a temporary name in its folder, or "" when that failed (the row says why).
  std::string StepAside(TPvRenameOutcome& AOutcome) {
    for (int Attempt = 0;; ++Attempt) {
      const std::string Between = PvUniqueNameCandidate(AOutcome.Source, Attempt);
      try {
        MoveFile(AOutcome.Source, Between);
        return Between;
      } catch (const EPvOSError& E) {
        // Only a taken candidate name leads to the next one, up to a thousand candidates; any
        // other error fails the row.
        if (E.ErrorCode() == EEXIST && Attempt < 999) continue;
        Fail(AOutcome, E.ErrorCode());
        return {};
      }
    }
  }

  void Finish(TPvRenameOutcome& AOutcome, const std::string& AFrom) {
    if (!PvFileExists(AFrom)) {
      AOutcome.Status = S::rsMissing;
      AOutcome.Reason = SPvRenameMissing;
      return;
    }
    try {
      // Folders of the target are made at its move, each in the journal first, so undo takes
      // them away again.
      const size_t Folder = AOutcome.Source.rfind('/');
      const size_t Slash = AOutcome.Target.rfind('/');
      // Folders are made only when the target's folder ends past the source's: "a/x.mp3" to
      // "a/b/y.mp3" makes "a/b".
      if (Slash != std::string::npos && (Folder == std::string::npos || Slash > Folder))
        JournalledForceFolders(FJournal, AOutcome.Target.substr(0, Slash));
      MoveFile(AFrom, AOutcome.Target);
      AOutcome.Status = S::rsRenamed;
      AOutcome.Now = AOutcome.Target;
      return;
    } catch (const EPvOSError& E) {
      Fail(AOutcome, E.ErrorCode());
    }
    if (AFrom == AOutcome.Source) return;
    // Back from the temporary name; when its old name was taken meanwhile, it stays there.
    try {
      MoveFile(AFrom, AOutcome.Source);
    } catch (const EPvOSError&) {
      // Now points at the temporary name, so RowPath gives where the file really is.
      AOutcome.Now = AFrom;
      AOutcome.Reason += RenameLeftAtText(AFrom);
    }
  }

  static void Fail(TPvRenameOutcome& AOutcome, int AErrorCode) {
    AOutcome.Status = S::rsFailed;
    AOutcome.Reason = RenameFailureText(AErrorCode);
  }

  void Done(size_t ARow) {
    FState[ARow] = stDone;
    if (FAfterRow) FAfterRow(ARow, FPlan[ARow]);
  }

  TPvRenamePlan& FPlan;
  const TPvRenameProgress& FAfterRow;
  TPvRunRecorder* FJournal;
  std::vector<TState> FState;
};

}  // namespace

namespace {

TPvRenameRow ReadRenameRow(const std::string& AFile, TPvRenameTagSource& ASource) {
  TPvRenameRow Row;
  Row.Path = AFile;
  // A missing file gives a row with default tags and no tag error.
  if (!PvFileExists(AFile)) return Row;
  try {
    Row.Tags = ASource.ReadTags(AFile);
  } catch (const EPvException& E) {
    Row.TagError = true;
    Row.TagMessage = Utf8ToUtf16Lenient(E.what());
  }
  return Row;
}

template <class TMake>
std::vector<TPvRenameRow> ReadRows(const std::vector<std::string>& AFiles, TMake AMakeSource, unsigned AThreads) {
  std::vector<TPvRenameRow> Rows;
  Rows.reserve(AFiles.size());
  TPvInOrderOptions Options;
  Options.Threads = AThreads;
  PvReadInOrder(
      AFiles.size(), AMakeSource,
      [&](auto& ASource, size_t AIndex) { return ReadRenameRow(AFiles[AIndex], *ASource); },
      [&](size_t, TPvRenameRow&& ARow) { Rows.push_back(std::move(ARow)); }, Options);
  return Rows;
}

}  // namespace

std::vector<TPvRenameRow> ReadRenameRows(const std::vector<std::string>& AFiles, TPvRenameTagSource& ASource) {
  // One thread, because every read shares this single source.
  return ReadRows(AFiles, [&] { return &ASource; }, 1);
}

std::vector<TPvRenameRow> ReadRenameRows(const std::vector<std::string>& AFiles, const TPvRenameSourceMaker& AMakeSource) {
  return ReadRows(AFiles, AMakeSource, PvReadThreadCount());
}

void ExecuteRenamePlan(TPvRenamePlan& APlan, const TPvRenameProgress& AAfterRow, TPvRunRecorder* AJournal,
                       const std::function<bool()>& AStop) {
  TExecution(APlan, AAfterRow, AJournal).Run(AStop);
  if (AJournal != nullptr) AJournal->End();
}

size_t CountRenameStatus(const TPvRenamePlan& APlan, TPvRenameStatus AStatus) {
  return static_cast<size_t>(std::count_if(APlan.begin(), APlan.end(),
                                           [&](const TPvRenameOutcome& O) { return O.Status == AStatus; }));
}
