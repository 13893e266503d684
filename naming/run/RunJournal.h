#pragma once
// The undo journal: every run that changes files (a rename run, and the tag writes of the
// batch commands) leaves one JSON-lines file in the journal folder, written as it goes. Each
// change is on the disk before it is made, so a run that is killed at any moment can still be
// taken back (naming/RunUndo.h). Only the last CPvJournalKeep runs are kept. A journal is
// written from one thread, the one that makes the changes; the threads that read tags ahead
// never touch it.
//
// One line per record; the first line names the run:
//   {"type":"run","kind":"rename","version":1,"time":"2026-12-13T08:11:47Z","pid":1234}
//   {"type":"folder","path":P}                      before the run creates folder P
//   {"type":"move","file":N,"from":OLD,"to":NEW}    before file N moves
//   {"type":"via","step":S,"path":P}                before move S goes through intermediate name P
//   {"type":"moved","step":S,"ok":true}             after move S (ok false: the file stayed)
//   {"type":"tags","file":P,"frames":[{"id":"TIT2","before":[bytes],"after":[bytes]}],"area":N}
//   {"type":"end"}                                  the run finished
//   {"type":"restored","step":S} / {"type":"restored","tags":T}   undo took that change back
//   {"type":"undone","time":T}                      the run was taken back
// Paths are strings when they are UTF-8, otherwise arrays of their bytes. A file cut in the
// middle of a line (a crash while writing) is read up to its last whole record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t CPvJournalKeep = 50;

enum class TPvRunKind { rkRename, rkFixEncoding, rkFill };

// "rename", "fix-encoding", "fill".
const char* RunKindName(TPvRunKind AKind);

// One frame that a tag-writing command changed: its bytes (header and body as stored) before
// and after; no value when the frame was not there.
struct TPvJournalFrame {
  std::string ID;
  std::optional<std::string> Before;
  std::optional<std::string> After;
};

// What a tag-writing command changed in one file, recorded before it commits.
struct TPvJournalTags {
  std::string File;
  std::vector<TPvJournalFrame> Frames;
  // The file's tag area (header to audio) before the command, so that undo gives the file back
  // its size when the command made the area grow.
  std::optional<int64_t> Area{};
};

// What a run tells its journal. Every Record* call returns once the record is on the disk
// (or raises, and then the change must not be made); a run that changes nothing leaves no entry.
class TPvRunRecorder {
public:
  virtual ~TPvRunRecorder() = default;
  // Before the run creates the folder APath.
  virtual void RecordFolder(const std::string& APath) = 0;
  // Before a file moves from AOld to ANew. A move from the path an earlier move of the run
  // left a file at continues that file's way (a temporary name in a cycle).
  virtual void RecordMove(const std::string& AOld, const std::string& ANew) = 0;
  // Before the file of the move recorded last goes to the intermediate name ABetween.
  virtual void RecordDetour(const std::string& ABetween) = 0;
  // After the move recorded last: whether the file now has its new path.
  virtual void RecordMoved(bool AMoved) = 0;
  // Before a batch command commits the tag of AChange.File.
  virtual void RecordTags(const TPvJournalTags& AChange) = 0;
  // At the end of the run, also when it ended with an error.
  virtual void End() = 0;
};

// A run meets its journal in three places: JournalledForceFolders where it creates folders,
// JournalledMove for every move it makes (a temporary name of a cycle too: choose the name,
// then move there), and End once it is over. Every Record* that raises stops the change.
//
// The move a run makes (PvRenameFile), recorded in AJournal first (when there is one) with
// any intermediate name, and its outcome noted after. Raises as PvRenameFile does.
void JournalledMove(TPvRunRecorder* AJournal, const std::string& AOld, const std::string& ANew);
// Creates AFolder and the folders above it that are missing, each recorded before it is made.
void JournalledForceFolders(TPvRunRecorder* AJournal, const std::string& AFolder);

// PvStateFolder()/journal.
std::string PvJournalFolder();

class TPvAppendFile;

// The journal of one run, a file in AFolder made at the first record. Dropping the object
// without End leaves the entry open, as a kill would.
class TPvRunJournal : public TPvRunRecorder {
public:
  TPvRunJournal(TPvRunKind AKind, std::string AFolder = PvJournalFolder());
  ~TPvRunJournal() override;

  void RecordFolder(const std::string& APath) override;
  void RecordMove(const std::string& AOld, const std::string& ANew) override;
  void RecordDetour(const std::string& ABetween) override;
  void RecordMoved(bool AMoved) override;
  void RecordTags(const TPvJournalTags& AChange) override;
  void End() override;

  // Empty until the first record.
  const std::string& RunId() const { return FRunId; }
  size_t Moves() const { return FSteps; }

private:
  void Start();

  TPvRunKind FKind;
  std::string FFolder;
  std::string FRunId;
  std::unique_ptr<TPvAppendFile> FFile;
  size_t FSteps = 0;
  size_t FFiles = 0;
  std::vector<std::pair<std::string, size_t>> FWhere;  // path a file was moved to -> file number
};

// A move as the journal holds it.
struct TPvJournalStep {
  size_t File = 0;                  // moves of one file share the number
  std::string From;
  std::string To;
  std::vector<std::string> Via;     // intermediate names tried, the last one used
  std::optional<bool> Moved;        // no value: the run stopped before its outcome was noted
  bool Restored = false;
};

struct TPvJournalTagEntry {
  TPvJournalTags Change;
  bool Restored = false;
};

// One run read back.
struct TPvJournalRun {
  std::string Id;        // the file's name without ".jsonl"
  std::string FileName;
  TPvRunKind Kind = TPvRunKind::rkRename;
  std::string Time;
  int Pid = 0;  // the process that made the run
  std::vector<std::string> Folders;  // in the order created
  std::vector<TPvJournalStep> Steps;
  std::vector<TPvJournalTagEntry> Tags;
  bool Ended = false;
  bool Undone = false;
  bool CutShort = false;  // the file ended inside a record: a crash while it was written
  std::vector<std::string> Warnings;

  // The folder that holds every path the run changed.
  std::string Folder() const;
  // Files moved (or about to be, when the run stopped) and files whose tags were written.
  size_t FileCount() const;
};

// Raises EPvOSError when the file cannot be read; a file without its first record reads as a
// run with a warning and nothing to take back.
TPvJournalRun ReadJournalRun(const std::string& AFileName);
// Every run in AFolder, newest first.
std::vector<TPvJournalRun> ReadJournal(const std::string& AFolder = PvJournalFolder());
// Drops the runs beyond the newest AKeep.
void PruneJournal(const std::string& AFolder, size_t AKeep = CPvJournalKeep);

// Appends records to an existing run's file: what undo notes.
class TPvJournalAppender {
public:
  explicit TPvJournalAppender(const TPvJournalRun& ARun);
  ~TPvJournalAppender();
  void StepRestored(size_t AStep);
  void TagsRestored(size_t AEntry);
  void Detour(size_t AStep, const std::string& ABetween);
  void Undone();

private:
  std::unique_ptr<TPvAppendFile> FFile;
};
