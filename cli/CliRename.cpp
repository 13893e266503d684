#include "cli/CliRename.h"

#include <cerrno>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "id3/PvId3v2.h"
#include "naming/RenameId3Source.h"
#include "naming/RenameRun.h"
#include "naming/RenameTexts.h"
#include "naming/RunJournal.h"
#include "platform/PvUtf8.h"

namespace {

// Planning again after a failed row reads each file's tag once, not once per plan.
class TCachedTagSource : public TPvRenameTagSource {
public:
  explicit TCachedTagSource(TPvRenameTagSource& ASource) : FSource(ASource) {}
  TPvRenameTags ReadTags(const std::string& AFileName) override {
    if (const auto Found = FTags.find(AFileName); Found != FTags.end()) return Found->second;
    return FTags.emplace(AFileName, FSource.ReadTags(AFileName)).first->second;
  }

private:
  TPvRenameTagSource& FSource;
  std::unordered_map<std::string, TPvRenameTags> FTags;
};

// A row whose tag cannot be read stops the window's run there. The command line goes on with
// the other files: such a row is planned again under a path that names no file, so it keeps
// its position (its %index%) and claims no name, and its error is reported for it.
class TRenameCommand {
public:
  TRenameCommand(const TPvCliOptions& AOptions, TPvCliOutput& AOutput)
      : FFiles(AOptions.Files), FOutput(AOutput), FSource(FTag), FCache(FSource),
        FRun(FCache, AOptions.Rename.Pattern, AOptions.Rename.Options) {}

  void Run(bool ADryRun) {
    Plan();
    if (ADryRun) {
      for (size_t Row = 0; Row < FRun.Items().size(); ++Row) Report(Row, FRun.Items()[Row]);
    } else {
      TPvRunJournal Journal(TPvRunKind::rkRename);
      FRun.SetJournal(&Journal);
      FRun.Execute([this](size_t ARow, const TPvRenameItem& AItem) { Report(ARow, AItem); });
    }
  }

private:
  void Plan() {
    std::vector<std::string> Rows = FFiles;
    for (;;) {
      FRun.Plan(Rows);
      if (!FRun.Stopped()) return;
      const size_t Row = FRun.Items().size();
      try {
        FRun.RaiseStopError();
      } catch (const std::exception& E) {
        FTagErrors[Row] = E.what();
      }
      Rows[Row].clear();
    }
  }

  void Report(size_t ARow, const TPvRenameItem& AItem) {
    const std::string& File = FFiles[ARow];
    if (const auto Error = FTagErrors.find(ARow); Error != FTagErrors.end()) {
      FOutput.FileError(File, Error->second);
      return;
    }
    switch (AItem.Result) {
      case TPvRenameResult::rrPlanned:
      case TPvRenameResult::rrUnchanged:
      case TPvRenameResult::rrRenamed:
        FOutput.Out << File << " -> " << AItem.Target << '\n';
        break;
      case TPvRenameResult::rrMissing:
        FOutput.FileError(File, Utf16ToUtf8(RenameFailureText(ENOENT)));
        break;
      case TPvRenameResult::rrFailed:
        FOutput.FileError(File, Utf16ToUtf8(AItem.Reason));
        break;
    }
  }

  const std::vector<std::string>& FFiles;
  TPvCliOutput& FOutput;
  TPvID3v2 FTag{nullptr};
  TPvRenameId3Source FSource;
  TCachedTagSource FCache;
  TPvRenameRun FRun;
  std::unordered_map<size_t, std::string> FTagErrors;
};

}  // namespace

void RunRename(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  TRenameCommand(AOptions, AOutput).Run(AOptions.Rename.DryRun);
}
