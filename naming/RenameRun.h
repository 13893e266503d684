#pragma once
// The batch rename run that the window and the command line share. Every target is computed
// first (tag read, expansion, extension, folder); then the files are moved one by one, top to
// bottom, and a callback hears about each row as it is done.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "naming/PvPattern.h"

class TPvRunRecorder;

// The tag values a target name uses. Artist is the first lead artist, else the band; Year is
// "0" when the tag has none.
struct TPvRenameTags {
  std::u16string Artist;
  std::u16string Title;
  std::u16string Album;
  std::u16string Year;
};

// Where the run gets a file's tag values. An EPvException raised here ends the run at that
// file: the rows above it are still renamed, that row and the rows below are left alone.
class TPvRenameTagSource {
public:
  virtual ~TPvRenameTagSource() = default;
  virtual TPvRenameTags ReadTags(const std::string& AFileName) = 0;
};

enum class TPvRenameResult {
  rrPlanned,    // a target is computed, nothing moved yet
  rrUnchanged,  // the target is the source itself: nothing moves, the row counts as renamed
  rrRenamed,    // the file now has the target's path
  rrMissing,    // no file at the row's path (icon 4)
  rrFailed      // the file keeps its path; Reason says why (icon 4)
};

struct TPvRenameItem {
  std::string Source;  // the row's path when the run started
  std::string Target;  // empty when no target could be made
  TPvRenameResult Result = TPvRenameResult::rrPlanned;
  std::u16string Reason;

  // The path the row shows: the target once the file is there, else the source.
  const std::string& RowPath() const;
  bool CountsAsRenamed() const;
};

// ARow is 0-based; the callback runs once for every row the run reaches, missing ones included.
using TPvRenameProgress = std::function<void(size_t ARow, const TPvRenameItem& AItem)>;

class TPvRenameRun {
public:
  TPvRenameRun(TPvRenameTagSource& ATags, std::u16string APattern, TPvPatternOptions AOptions);

  // Computes the targets of ARows, whose 1-based positions are the "%index%" values, and
  // touches no file. Stops at a file whose tag cannot be read (see Stopped). AAfterRow hears
  // of every planned row, so a window can stay responsive over thousands of tag reads.
  void Plan(const std::vector<std::string>& ARows, const TPvRenameProgress& AAfterRow = nullptr);
  // Moves the planned files in row order, then raises the tag error that stopped Plan, if any.
  void Execute(const TPvRenameProgress& AAfterRow = nullptr);
  // Every move of Execute goes through AJournal first (none by default); Execute ends it.
  void SetJournal(TPvRunRecorder* AJournal) { FJournal = AJournal; }
  // Plan and Execute.
  void Run(const std::vector<std::string>& ARows, const TPvRenameProgress& AAfterRow = nullptr);

  // One item per row above the stop (all rows when the plan was not stopped).
  const std::vector<TPvRenameItem>& Items() const { return FItems; }
  size_t Count(TPvRenameResult AResult) const;

  bool Stopped() const { return FStopError != nullptr; }
  // The row whose tag could not be read, and its error raised again.
  const std::string& StopFileName() const { return FStopFileName; }
  void RaiseStopError() const;

private:
  void PlanTarget(TPvRenameItem& AItem, const TPvRenameTags& ATags, size_t ARow);
  void Move(TPvRenameItem& AItem);

  TPvRenameTagSource& FTags;
  TPvRunRecorder* FJournal = nullptr;
  std::u16string FPattern;
  TPvPatternOptions FOptions;
  std::vector<TPvRenameItem> FItems;
  std::unordered_map<std::string, size_t> FClaimed;  // target -> first row given it
  std::exception_ptr FStopError;
  std::string FStopFileName;
};
