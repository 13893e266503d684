#pragma once
// The batch rename run that the window and the command line share: the plan (RenamePlan.h) is
// made first and shown; the run then moves exactly the rows it shows as planned.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "naming/run/RenamePlan.h"

class TPvRunRecorder;

// Where the command line gets a file's tag values (the window keeps those it read in its rows).
// An EPvException raised here makes that file's row a tag error.
class TPvRenameTagSource {
public:
  virtual ~TPvRenameTagSource() = default;
  virtual TPvRenameTags ReadTags(const std::string& AFileName) = 0;
};

// A row per file, in order, its tags read through ASource; a missing file is not read (the plan
// finds it missing), and a file whose tag cannot be read is a tag-error row holding the
// engine's own message.
std::vector<TPvRenameRow> ReadRenameRows(const std::vector<std::string>& AFiles, TPvRenameTagSource& ASource);
// The same with many files read at once (PvInOrder.h), each reading thread through a source
// of its own from AMakeSource.
using TPvRenameSourceMaker = std::function<std::unique_ptr<TPvRenameTagSource>()>;
std::vector<TPvRenameRow> ReadRenameRows(const std::vector<std::string>& AFiles, const TPvRenameSourceMaker& AMakeSource);

// ARow is 0-based.
using TPvRenameProgress = std::function<void(size_t ARow, const TPvRenameOutcome& AOutcome)>;

// Moves every planned row's file to its target: rows in order, except that a file whose target
// another planned file still holds waits until that one has moved (a cycle, such as two files
// swapping names, goes through a temporary name). Each target is checked again at its move and
// never replaced; a move that fails leaves the file where it was (rsFailed with the system's
// reason, rsMissing when the file has gone). AAfterRow hears of every row once, as it is done.
// Every move, temporary names included, goes through AJournal first (none by default), which
// is ended once the run is over.
// AStop, asked before each file (never inside a cycle), ends the run early: the rows not reached
// stay planned.
void ExecuteRenamePlan(TPvRenamePlan& APlan, const TPvRenameProgress& AAfterRow = nullptr,
                       TPvRunRecorder* AJournal = nullptr, const std::function<bool()>& AStop = nullptr);

// How many rows have AStatus.
size_t CountRenameStatus(const TPvRenamePlan& APlan, TPvRenameStatus AStatus);
