#pragma once
// Tags from file names in bulk, shared by the window and the command line: each file's name is
// matched against the name pattern (naming/pattern/PvNameMatch.h) first, then the files that match are
// written one by one, each under the file lock, its changed frames journalled before the commit
// so that undo takes the run back.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "naming/pattern/PvNameMatch.h"

class TPvID3v2;
class TPvRunRecorder;

enum class TPvFillStatus { fsPlanned, fsFilled, fsNoMatch, fsError };

// "planned", "filled", "no-match", "error".
const char* FillStatusName(TPvFillStatus AStatus);

struct TPvFillItem {
  std::string File;  // as given
  TPvFillStatus Status = TPvFillStatus::fsNoMatch;
  TPvNameFields Fields;
  std::string Error;  // the engine's message (fsError)
};

// A file's name matched: planned with its fields, or no-match.
TPvFillItem PlanFillItem(const TPvNamePattern& APattern, const std::string& AFile);

// Writes AFields into the tag ATag holds in memory (the caller commits): artist, title and
// album as the tag editor saves them, the album artist into the band, the year as the editor's
// year, track and disc as their text (a total the frame had is kept: "07" over "3/12" gives
// "07/12"), the genre as the one genre.
void ApplyFillFields(TPvID3v2& ATag, const TPvNameFields& AFields);

// Reads AItem's file afresh into ATag under the file lock, writes the fields and commits, the
// changed frames recorded in AJournal (when there is one) first. A tag the fields leave as it
// was is not written. ADryRun goes as far as the commit's checks and writes nothing. Raises what
// the engine or the journal raises; the file is then untouched.
void FillFile(TPvID3v2& ATag, const TPvFillItem& AItem, TPvRunRecorder* AJournal, bool ADryRun = false);

// AItem is 0-based.
using TPvFillProgress = std::function<void(size_t AItem, const TPvFillItem& AOutcome)>;

// Every planned item filled in order (fsFilled, or fsError with the message), AAfterItem told
// of each item done. AStop, asked before each file, ends the run early: the rest stay planned.
// AJournal, when there is one, is ended once the run is over. ADryRun writes nothing: the
// items that the run would fill stay planned, those it could not are fsError as in the run.
void ExecuteFill(std::vector<TPvFillItem>& AItems, TPvID3v2& ATag, TPvRunRecorder* AJournal,
                 const TPvFillProgress& AAfterItem = nullptr, const std::function<bool()>& AStop = nullptr,
                 bool ADryRun = false);
