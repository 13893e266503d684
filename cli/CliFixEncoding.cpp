/*
 * Rewrites 8-bit ID3v2 text as Unicode frames in two passes. The first pass plans every file
 * through PvReadInOrder, each reader with its own TPvID3v2, and gathers one TFileResult per file
 * whose status is unchanged, planned or error. The second pass, skipped on a dry run, reopens only
 * the planned files on one shared tag, one after another, converting each under the journal and
 * marking it converted or error. Last, errors go to the error stream and each result is printed as
 * a text line or as a JSON object in one array.
 */
#include "cli/CliFixEncoding.h"

#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliJsonWriter.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliTag.h"
#include "id3/PvId3FixEncoding.h"
#include "id3/PvId3v2.h"
#include "naming/run/RunJournal.h"
#include "naming/run/RunTagRestore.h"
#include "platform/PvInOrder.h"
#include "platform/PvUtf8.h"

namespace {

enum class TStatus { sConverted, sPlanned, sUnchanged, sError };
constexpr const char* StatusNames[] = {"converted", "planned", "unchanged", "error"};
// Adding a status without its name fails to compile, since StatusNames is indexed by the enum's
// value.
static_assert(std::size(StatusNames) == static_cast<size_t>(TStatus::sError) + 1);

struct TFileResult {
  std::string File;
  TStatus Status = TStatus::sUnchanged;
  TPvFixEncodingPlan Plan;
  std::string Error;
};

void WriteLine(std::ostream& AOut, const TFileResult& AResult) {
  AOut << AResult.File << ": ";
  if (AResult.Plan.Page) AOut << CodePageName(AResult.Plan.Page->Page) << ", ";
  // A line reads e.g. "a.mp3: <page>, 3 frames"; the page is left out when none was detected.
  if (AResult.Status == TStatus::sUnchanged) AOut << "unchanged\n";
  else AOut << AResult.Plan.Frames.size() << " frames\n";
}

void WriteJson(TPvCliJsonWriter& AOut, const TFileResult& AResult) {
  AOut.BeginObject();
  AOut.Key("file");
  AOut.String(AResult.File);
  AOut.Key("codepage");
  if (AResult.Plan.Page) AOut.String(CodePageName(AResult.Plan.Page->Page));
  else AOut.Null();
  // Confidence exists only alongside a detected page, so it is omitted rather than written as
  // null.
  if (AResult.Plan.Page) {
    AOut.Key("confidence");
    AOut.Fraction(AResult.Plan.Page->Confidence);
  }
  AOut.Key("status");
  AOut.String(StatusNames[static_cast<size_t>(AResult.Status)]);
  if (AResult.Status == TStatus::sError) {
    AOut.Key("error");
    AOut.String(AResult.Error);
  }
  AOut.Key("frames");
  AOut.BeginArray();
  for (const TPvFixEncodingFrame& F : AResult.Plan.Frames) {
    AOut.BeginObject();
    AOut.Key("id");
    AOut.Ansi(F.ID);
    AOut.Key("before");
    AOut.Text(F.Before);
    AOut.Key("after");
    AOut.Text(F.After);
    AOut.EndObject();
  }
  AOut.EndArray();
  AOut.EndObject();
}

TFileResult PlanFile(TPvID3v2& ATag, const std::string& AFile) {
  TFileResult R{AFile, TStatus::sUnchanged, {}, {}};
  try {
    ActivateAfresh(ATag, AFile);
    R.Plan = PlanFixEncoding(ATag);
    // A file whose plan has no frames stays unchanged and is never written.
    if (!R.Plan.Frames.empty()) R.Status = TStatus::sPlanned;
  } catch (const std::exception& E) {
    R.Status = TStatus::sError;
    R.Error = E.what();
  }
  return R;
}

}  // namespace

void RunFixEncoding(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  // --from names one page for every file.
  const TPvCodePageSettingScope From(AOptions.FixEncoding.From);
  const bool DryRun = AOptions.FixEncoding.DryRun;
  // Every file is planned before any is written, so that the journal holds the whole batch.
  std::vector<TFileResult> Results;
  Results.reserve(AOptions.Files.size());
  PvReadInOrder(
      AOptions.Files.size(), [] { return std::make_unique<TPvID3v2>(nullptr); },
      [&](std::unique_ptr<TPvID3v2>& ATag, size_t AIndex) { return PlanFile(*ATag, AOptions.Files[AIndex]); },
      [&](size_t, TFileResult&& AResult) { Results.push_back(std::move(AResult)); });
  TPvID3v2 Tag(nullptr);
  if (!DryRun) {
    // Each file's frames go into the journal before its commit; a journal that cannot be
    // written stops that file.
    TPvRunJournal Journal(TPvRunKind::rkFixEncoding);
    for (TFileResult& R : Results) {
      if (R.Status != TStatus::sPlanned) continue;
      try {
        // Read again in the page it was planned in, whatever the detection says now.
        const TPvCodePageSettingScope Page(R.Plan.Page->Page);
        ActivateAfresh(Tag, R.File);
        JournalledFixEncoding(&Journal, Tag);
        R.Status = TStatus::sConverted;
      } catch (const std::exception& E) {
        R.Status = TStatus::sError;
        R.Error = E.what();
      }
    }
    // The journal is ended once, after the whole batch, even when some files failed.
    Journal.End();
  }
  std::string Json;
  TPvCliJsonWriter Writer(Json);
  if (AOptions.Json) Writer.BeginArray();
  for (const TFileResult& R : Results) {
    if (R.Status == TStatus::sError) AOutput.FileError(R.File, R.Error);
    if (AOptions.Json) WriteJson(Writer, R);
    else if (R.Status != TStatus::sError) WriteLine(AOutput.Out, R);
  }
  if (AOptions.Json) {
    Writer.EndArray();
    AOutput.Out << Json << '\n';
  }
}
