/*
 * Runs rename. It reads each file's tag into rows, plans every target with the pattern settings
 * and, unless this is a dry run, carries out the plan with a rename journal. It then reports per
 * file, as JSON or as lines. The plan's rows line up with AOptions.Files by index, which the
 * report and WriteJson both rely on.
 */
#include "cli/CliRename.h"

#include <string>
#include <vector>

#include "cli/CliJsonWriter.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "naming/run/RenameId3Source.h"
#include "naming/run/RenamePlan.h"
#include "naming/run/RenameRun.h"
#include "naming/run/RunJournal.h"
#include "platform/PvUtf8.h"

namespace {

// One object a line, as `info --json` writes its array.
void WriteJson(const std::vector<std::string>& AFiles, const TPvRenamePlan& APlan, std::ostream& AOut) {
  std::string Text = "[";
  for (size_t Row = 0; Row < APlan.size(); ++Row) {
    const TPvRenameOutcome& O = APlan[Row];
    Text += Row == 0 ? "\n" : ",\n";
    TPvCliJsonWriter Json(Text);
    Json.BeginObject();
    Json.Key("file");
    Json.String(AFiles[Row]);
    Json.Key("target");
    // An empty target goes out as null rather than as an empty string.
    if (O.Target.empty()) {
      Json.Null();
    } else {
      Json.String(O.Target);
    }
    Json.Key("status");
    Json.String(RenameStatusName(O.Status));
    if (!O.Reason.empty()) {
      Json.Key("reason");
      Json.Text(O.Reason);
    }
    // With names another row's file by its index; npos leaves the key out.
    if (O.With != TPvRenameOutcome::npos) {
      Json.Key("with");
      Json.String(AFiles[O.With]);
    }
    Json.Key("shortened");
    Json.Bool(O.Shortened);
    Json.EndObject();
  }
  // An empty plan gives "[]" and a newline.
  Text += APlan.empty() ? "]\n" : "\n]\n";
  AOut << Text;
}

}  // namespace

void RunRename(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  const TPvRenameSettings Settings{AOptions.Rename.Pattern, AOptions.Rename.Options,
                                   AOptions.Rename.WindowsSafe};
  // The whole plan is made before any file is renamed.
  TPvRenamePlan Plan = TPvRenamePlanner().Plan(ReadRenameRows(AOptions.Files, MakeRenameId3Source), Settings);
  // A dry run skips both the execution and the journal, yet reports the same plan.
  if (!AOptions.Rename.DryRun) {
    TPvRunJournal Journal(TPvRunKind::rkRename);
    ExecuteRenamePlan(Plan, nullptr, &Journal);
  }

  // Failed is set before any output, so the exit status reflects every failing row in both the
  // JSON and the plain report.
  for (const TPvRenameOutcome& O : Plan)
    if (RenameStatusFails(O.Status)) AOutput.Failed = true;
  if (AOptions.Json) {
    WriteJson(AOptions.Files, Plan, AOutput.Out);
    return;
  }
  for (size_t Row = 0; Row < Plan.size(); ++Row) {
    const TPvRenameOutcome& O = Plan[Row];
    const std::string& File = AOptions.Files[Row];
    // Failing rows go to the error stream with their reason; the others print "FILE -> TARGET" on
    // the output stream.
    if (RenameStatusFails(O.Status)) {
      AOutput.FileError(File, Utf16ToUtf8(O.Reason));
    } else {
      AOutput.Out << File << " -> " << O.Target << '\n';
    }
  }
}
