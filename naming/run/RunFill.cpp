/*
 * Plans and runs the filling of tags from file names. PlanFillItem matches each name against the
 * pattern, and ExecuteFill walks the planned items in order. FillFile reopens the one shared
 * TPvID3v2 on each file under that file's lock, and ApplyFillFields sets the matched fields. The
 * commit goes through JournalledTagChange unless the run is dry. An exception from one file marks
 * only that item as fsError, and the run goes on.
 */
#include "naming/run/RunFill.h"

#include <exception>

#include "id3/PvId3EditorSave.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3Tag.h"
#include "naming/run/RunJournal.h"
#include "naming/run/RunTagRestore.h"
#include "platform/PvFileLock.h"
#include "platform/PvUtf8.h"

namespace {

// Indexed by the enum's value; the static_assert keeps the count in step with fsError being last.
constexpr const char* CStatusNames[] = {"planned", "filled", "no-match", "error"};
static_assert(std::size(CStatusNames) == static_cast<size_t>(TPvFillStatus::fsError) + 1);

// A name gives the number only: the total after "/" that the frame held stays.
std::u16string WithTotal(const std::u16string& ANumber, const std::u16string& AOld) {
  const size_t Slash = AOld.find(u'/');
  return Slash == std::u16string::npos ? ANumber : ANumber + AOld.substr(Slash);
}

// Nothing is checked here: four digits at most cannot overflow, so "1999" gives 1999.
uint32_t Digits(const std::u16string& AText) {
  uint32_t Value = 0;
  for (char16_t C : AText) Value = Value * 10 + static_cast<uint32_t>(C - u'0');
  return Value;
}

}  // namespace

const char* FillStatusName(TPvFillStatus AStatus) { return CStatusNames[static_cast<size_t>(AStatus)]; }

TPvFillItem PlanFillItem(const TPvNamePattern& APattern, const std::string& AFile) {
  TPvFillItem Item{AFile, TPvFillStatus::fsNoMatch, {}, {}};
  // Matched on NameForFill of the path converted to UTF-16, not on the raw path.
  if (std::optional<TPvNameFields> Fields = APattern.Match(NameForFill(Utf8ToUtf16Lenient(AFile)))) {
    Item.Status = TPvFillStatus::fsPlanned;
    Item.Fields = std::move(*Fields);
  }
  return Item;
}

void ApplyFillFields(TPvID3v2& ATag, const TPvNameFields& AFields) {
  using F = TPvFillField;
  SaveEditorTags(ATag, FieldOf(AFields, F::ffArtist), FieldOf(AFields, F::ffTitle), FieldOf(AFields, F::ffAlbum));
  TPvID3Text& Texts = ATag.Texts();
  // After the artist: the editor's artist may have gone into the band.
  if (const auto& Band = FieldOf(AFields, F::ffAlbumArtist)) Texts.SetBand(*Band);
  // The pattern lets only digits, at most four, into a year.
  if (const auto& Year = FieldOf(AFields, F::ffYear)) Texts.SetYear(Digits(*Year));
  if (const auto& Track = FieldOf(AFields, F::ffTrack)) Texts.SetTrackNum(WithTotal(*Track, Texts.TrackNum()));
  if (const auto& Disc = FieldOf(AFields, F::ffDisc)) Texts.SetPartInSet(WithTotal(*Disc, Texts.PartInSet()));
  if (const auto& Genre = FieldOf(AFields, F::ffGenre)) Texts.ContentType().SetItems({*Genre});
}

void FillFile(TPvID3v2& ATag, const TPvFillItem& AItem, TPvRunRecorder* AJournal, bool ADryRun) {
  // Held from the read to the end of the write, as every command that writes a tag holds it.
  const TPvFileLock Lock(AItem.File);
  // Closing before retargeting makes the tag be read afresh from the file, and only once the lock
  // is held.
  ATag.Close();
  ATag.SetFileName(AItem.File);
  ATag.Open();
  // A dry run takes the fields through PrepareCommit's checks but never commits or journals.
  if (ADryRun) {
    ApplyFillFields(ATag, AItem.Fields);
    ATag.PrepareCommit();
    return;
  }
  JournalledTagChange(AJournal, ATag, [&] { ApplyFillFields(ATag, AItem.Fields); });
}

void ExecuteFill(std::vector<TPvFillItem>& AItems, TPvID3v2& ATag, TPvRunRecorder* AJournal,
                 const TPvFillProgress& AAfterItem, const std::function<bool()>& AStop, bool ADryRun) {
  for (size_t I = 0; I < AItems.size(); ++I) {
    TPvFillItem& Item = AItems[I];
    // Items that are not planned are skipped without a call to AAfterItem, and AStop is asked only
    // before planned ones.
    if (Item.Status != TPvFillStatus::fsPlanned) continue;
    if (AStop && AStop()) break;
    try {
      FillFile(ATag, Item, AJournal, ADryRun);
      // On a dry run a success stays fsPlanned, so the items look as the real run would find them.
      if (!ADryRun) Item.Status = TPvFillStatus::fsFilled;
    } catch (const std::exception& E) {
      Item.Status = TPvFillStatus::fsError;
      Item.Error = E.what();
    }
    if (AAfterItem) AAfterItem(I, Item);
  }
  // Ended even when AStop broke the loop.
  if (AJournal != nullptr) AJournal->End();
}
