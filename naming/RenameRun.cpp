/*
 * Renames a batch of files in two passes over one item list. Plan reads each row's tags, expands
 * the pattern into a target and records in FClaimed which row first took each target. Plan stops
 * at the first tag error and keeps that error. Execute then moves the planned items in order
 * through the journal, if one is set, reports each row, ends the journal and only then rethrows
 * the stored error, so the rows above the stop are renamed first.
 */
#include "naming/RenameRun.h"

#include <algorithm>
#include <utility>

#include "naming/RenameTarget.h"
#include "naming/RenameTexts.h"
#include "naming/RunJournal.h"
#include "platform/PvException.h"
#include "platform/PvFileSystem.h"
#include "platform/PvStreams.h"
#include "platform/PvUtf8.h"

const std::string& TPvRenameItem::RowPath() const {
  return Result == TPvRenameResult::rrRenamed ? Target : Source;
}

bool TPvRenameItem::CountsAsRenamed() const {
  return Result == TPvRenameResult::rrRenamed || Result == TPvRenameResult::rrUnchanged;
}

TPvRenameRun::TPvRenameRun(TPvRenameTagSource& ATags, std::u16string APattern,
                           TPvPatternOptions AOptions)
    : FTags(ATags), FPattern(std::move(APattern)), FOptions(std::move(AOptions)) {}

// Every trace of an earlier plan is cleared, so one run object can plan again without old targets
// clashing with new rows.
void TPvRenameRun::Plan(const std::vector<std::string>& ARows, const TPvRenameProgress& AAfterRow) {
  FItems.clear();
  FClaimed.clear();
  FStopError = nullptr;
  FStopFileName.clear();
  FItems.reserve(ARows.size());
  for (size_t Row = 0; Row < ARows.size(); ++Row) {
    TPvRenameItem Item;
    Item.Source = ARows[Row];
    if (!PvFileExists(Item.Source)) {
      Item.Result = TPvRenameResult::rrMissing;
    } else {
      TPvRenameTags Tags;
      try {
        Tags = FTags.ReadTags(Item.Source);
      } catch (const EPvException&) {
        FStopError = std::current_exception();
        FStopFileName = Item.Source;
        // Returns before the item is pushed, so Items holds only the rows above the failing one
        // and AAfterRow never hears of it.
        return;
      }
      PlanTarget(Item, Tags, Row);
    }
    FItems.push_back(std::move(Item));
    if (AAfterRow) AAfterRow(Row, FItems.back());
  }
}

void TPvRenameRun::PlanTarget(TPvRenameItem& AItem, const TPvRenameTags& ATags, size_t ARow) {
  const TPvPatternValues Values{ATags.Artist, ATags.Title, ATags.Album, ATags.Year,
                                Utf8ToUtf16(std::to_string(ARow + 1))};
  TPvRenameTarget Target = RenameTarget(AItem.Source, Values, FPattern, FOptions);
  if (Target.Path.empty()) {
    AItem.Result = TPvRenameResult::rrFailed;
    AItem.Reason = std::move(Target.Reason);
    return;
  }
  AItem.Target = std::move(Target.Path);
  // The claim is made even for an unchanged row, so a later row that expands to the same path
  // fails as a duplicate naming this row.
  const auto [Claim, Fresh] = FClaimed.emplace(AItem.Target, ARow);
  // A file that keeps its own path is no rival of the row that claimed it first.
  if (AItem.Target == AItem.Source) {
    AItem.Result = TPvRenameResult::rrUnchanged;
  } else if (!Fresh) {
    AItem.Result = TPvRenameResult::rrFailed;
    // Claim points at the first claimant: with the first claim at row 2 (0-based), the text names
    // row 3.
    AItem.Reason = RenameDuplicateText(Claim->second + 1);
  }
}

void TPvRenameRun::Move(TPvRenameItem& AItem) {
  // An earlier row may have taken this file away (the same path listed twice).
  if (!PvFileExists(AItem.Source)) {
    AItem.Result = TPvRenameResult::rrMissing;
    return;
  }
  // Existence is checked first, so an unchanged row whose file has vanished is reported missing
  // rather than counted as renamed.
  if (AItem.Result == TPvRenameResult::rrUnchanged) return;
  try {
    JournalledMove(FJournal, AItem.Source, AItem.Target);
    AItem.Result = TPvRenameResult::rrRenamed;
  } catch (const EPvOSError& E) {
    AItem.Result = TPvRenameResult::rrFailed;
    AItem.Reason = RenameFailureText(E.ErrorCode());
  }
}

void TPvRenameRun::Execute(const TPvRenameProgress& AAfterRow) {
  for (size_t Row = 0; Row < FItems.size(); ++Row) {
    TPvRenameItem& Item = FItems[Row];
    if (Item.Result == TPvRenameResult::rrPlanned || Item.Result == TPvRenameResult::rrUnchanged)
      Move(Item);
    if (AAfterRow) AAfterRow(Row, Item);
  }
  if (FJournal != nullptr) FJournal->End();
  // Raised only after the journal has ended, so the moves already made are recorded before the
  // caller sees the tag error.
  RaiseStopError();
}

void TPvRenameRun::Run(const std::vector<std::string>& ARows, const TPvRenameProgress& AAfterRow) {
  Plan(ARows);
  Execute(AAfterRow);
}

size_t TPvRenameRun::Count(TPvRenameResult AResult) const {
  return static_cast<size_t>(std::count_if(FItems.begin(), FItems.end(),
                                           [&](const TPvRenameItem& I) { return I.Result == AResult; }));
}

void TPvRenameRun::RaiseStopError() const {
  if (FStopError) std::rethrow_exception(FStopError);
}
