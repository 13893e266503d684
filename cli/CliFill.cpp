/*
 * Turns each file's name into tag fields through the --from-name pattern and reports the outcome.
 * RunFill plans every file first, then executes the whole list in one call, either as a dry run or
 * under a fill journal, and finally walks the items. Errors and unmatched names go to the error
 * stream, and each item becomes a JSON object in one array or, when planned or filled, a readable
 * line. FieldsLine and WriteJson both walk CPvFillFields, so fields appear in that table's order
 * and absent ones are skipped.
 */
#include "cli/CliFill.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/CliJsonWriter.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "id3/PvId3v2.h"
#include "naming/run/RunFill.h"
#include "naming/run/RunJournal.h"
#include "platform/PvUtf8.h"

namespace {

// "artist=Кино, title=Группа крови", the fields in the table's order.
std::string FieldsLine(const TPvNameFields& AFields) {
  std::string Line;
  for (const TPvFillFieldInfo& Info : CPvFillFields) {
    const std::optional<std::u16string>& Value = FieldOf(AFields, Info.Field);
    if (!Value) continue;
    if (!Line.empty()) Line += ", ";
    Line += Utf16ToUtf8(std::u16string(Info.Name)) + '=' + Utf16ToUtf8(*Value);
  }
  return Line;
}

void WriteJson(TPvCliJsonWriter& AOut, const TPvFillItem& AItem) {
  AOut.BeginObject();
  AOut.Key("file");
  AOut.String(AItem.File);
  AOut.Key("status");
  AOut.String(FillStatusName(AItem.Status));
  if (AItem.Status == TPvFillStatus::fsError) {
    AOut.Key("error");
    AOut.String(AItem.Error);
  }
  AOut.Key("fields");
  AOut.BeginObject();
  for (const TPvFillFieldInfo& Info : CPvFillFields) {
    const std::optional<std::u16string>& Value = FieldOf(AItem.Fields, Info.Field);
    if (!Value) continue;
    AOut.Key(Utf16ToUtf8(std::u16string(Info.Name)));
    AOut.Text(*Value);
  }
  AOut.EndObject();
  AOut.EndObject();
}

}  // namespace

void RunFill(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  const TPvNamePattern Pattern(*AOptions.Fill.Pattern);
  TPvID3v2 Tag(nullptr);
  std::vector<TPvFillItem> Items;
  for (const std::string& File : AOptions.Files) Items.push_back(PlanFillItem(Pattern, File));
  if (AOptions.Fill.DryRun) {
    // A dry run creates no journal; only this call passes true.
    ExecuteFill(Items, Tag, nullptr, nullptr, nullptr, true);
  } else {
    TPvRunJournal Journal(TPvRunKind::rkFill);
    ExecuteFill(Items, Tag, &Journal);
  }
  std::string Json;
  TPvCliJsonWriter Writer(Json);
  if (AOptions.Json) Writer.BeginArray();
  for (const TPvFillItem& Item : Items) {
    // Errors and unmatched names reach the error stream in both modes, and in JSON mode they still
    // get their own object.
    if (Item.Status == TPvFillStatus::fsError) AOutput.FileError(Item.File, Item.Error);
    if (Item.Status == TPvFillStatus::fsNoMatch) AOutput.FileError(Item.File, PvCliMsg::FillNoMatch);
    if (AOptions.Json) WriteJson(Writer, Item);
    else if (Item.Status == TPvFillStatus::fsPlanned || Item.Status == TPvFillStatus::fsFilled)
      AOutput.Out << Item.File << ": " << FieldsLine(Item.Fields) << '\n';
  }
  if (AOptions.Json) {
    Writer.EndArray();
    AOutput.Out << Json << '\n';
  }
}
