/*
 * Reads the undo journal, then either prints its runs or picks one run and takes it back through
 * UndoRun with a tag restorer, printing each file's outcome. Output is plain lines, or one JSON
 * array per command. A named run that is not in the journal is the one case treated as failure
 * here. A run that is already undone, or an empty journal, gets only a note. In JSON, files that
 * stay where they are mark the output failed.
 */
#include "cli/CliUndo.h"

#include <string>
#include <vector>

#include "cli/CliJsonWriter.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "naming/run/RunJournal.h"
#include "naming/run/RunTagRestore.h"
#include "naming/run/RunUndo.h"
#include "platform/PvFormat.h"
#include "platform/PvUtf8.h"

namespace {

// A plain line per run gives its id, time, kind, file count ("1 file", "2 files"), undone state
// and folder. A run that never ended shows as stopped part way.
void ListRuns(const std::vector<TPvJournalRun>& ARuns, bool AJson, TPvCliOutput& AOutput) {
  if (!AJson) {
    for (const TPvJournalRun& Run : ARuns)
      AOutput.Out << Run.Id << "  " << Run.Time << "  " << RunKindName(Run.Kind) << "  "
                  << Run.FileCount() << (Run.FileCount() == 1 ? " file" : " files") << "  "
                  << (Run.Undone ? "undone" : Run.Ended ? "not undone" : "not undone, stopped part way")
                  << "  " << Run.Folder() << '\n';
    return;
  }
  std::string Buffer;
  TPvCliJsonWriter Json(Buffer);
  Json.BeginArray();
  for (const TPvJournalRun& Run : ARuns) {
    Json.BeginObject();
    // Each comma pairs a key with its value in one statement, and the writer takes them in call
    // order.
    Json.Key("id"), Json.String(Run.Id);
    Json.Key("time"), Json.String(Run.Time);
    Json.Key("kind"), Json.String(RunKindName(Run.Kind));
    Json.Key("folder"), Json.String(Run.Folder());
    Json.Key("files"), Json.Number(static_cast<int64_t>(Run.FileCount()));
    Json.Key("undone"), Json.Bool(Run.Undone);
    // "complete" is the same Ended flag that the plain line shows as "stopped part way".
    Json.Key("complete"), Json.Bool(Run.Ended);
    // The "warnings" key appears only for a run that has warnings, so a reader must treat it as
    // optional.
    if (!Run.Warnings.empty()) {
      Json.Key("warnings");
      Json.BeginArray();
      for (const std::string& Warning : Run.Warnings) Json.String(Warning);
      Json.EndArray();
    }
    Json.EndObject();
  }
  Json.EndArray();
  AOutput.Out << Buffer << '\n';
}

// In plain output, a file that stays goes to the error stream with its reason, and a moved file
// prints as "file -> target".
void Report(const std::vector<TPvUndoItem>& AItems, bool AJson, TPvCliOutput& AOutput) {
  if (!AJson) {
    for (const TPvUndoItem& Item : AItems) {
      if (Item.Stays()) AOutput.FileError(Item.File, Utf16ToUtf8(Item.Reason));
      else AOutput.Out << Item.File << " -> " << Item.Target << '\n';
    }
    return;
  }
  std::string Buffer;
  TPvCliJsonWriter Json(Buffer);
  Json.BeginArray();
  for (const TPvUndoItem& Item : AItems) {
    Json.BeginObject();
    Json.Key("file"), Json.String(Item.File);
    Json.Key("target"), Json.String(Item.Target);
    Json.Key("status"), Json.String(UndoStatusName(Item.Status));
    if (Item.Stays()) {
      Json.Key("reason"), Json.Text(Item.Reason);
      // In JSON the reason stays inside the array instead of going to the error stream, so the
      // failure is flagged here directly.
      AOutput.Failed = true;
    }
    Json.EndObject();
  }
  Json.EndArray();
  AOutput.Out << Buffer << '\n';
}

// Nothing is taken back: a note for the person, and an empty list for a program reading JSON.
void NothingDone(const std::string& ANote, bool AJson, TPvCliOutput& AOutput) {
  // JSON gets an empty array so the output always parses, and the note moves to the error stream
  // to keep standard output pure JSON.
  if (AJson) AOutput.Out << "[]\n";
  (AJson ? AOutput.Err : AOutput.Out) << ANote << '\n';
}

}  // namespace

void RunUndo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  const TPvCliUndoOptions& Undo = AOptions.Undo;
  const std::vector<TPvJournalRun> Runs = ReadJournal();
  if (Undo.List) {
    ListRuns(Runs, AOptions.Json, AOutput);
    return;
  }
  // A null result means the named run is not in the journal or, with no id given, that no run was
  // chosen.
  const TPvJournalRun* Run = RunToUndo(Runs, Undo.RunId);
  if (Run == nullptr) {
    // Only an unknown named run fails. An empty journal, or one with nothing left to undo, gives a
    // note and status 0.
    if (!Undo.RunId.empty()) {
      AOutput.Err << SCliProgram << ": " << PvFormat(PvCliMsg::NoSuchRun, {Undo.RunId}) << '\n';
      AOutput.Failed = true;
    } else {
      NothingDone(Runs.empty() ? PvCliMsg::JournalEmpty : PvCliMsg::NothingToUndo, AOptions.Json, AOutput);
    }
    return;
  }
  if (Run->Undone) {
    NothingDone(PvFormat(PvCliMsg::AlreadyUndone, {Run->Id}), AOptions.Json, AOutput);
    return;
  }
  TPvId3TagRestorer Tags;
  Report(UndoRun(*Run, Undo.DryRun, &Tags), AOptions.Json, AOutput);
}
