#pragma once
// Rows of real files in a temporary folder, planned through a probe that can claim the folder
// lies on another family of file system (the files stay real, so the run moves them).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "naming/run/RenamePlan.h"
#include "naming/run/RenameRun.h"
#include "platform/PvStreams.h"
#include "tests/platform/TempFolder.h"

namespace pvrenametest {

class TProbe : public TPvFolderProbe {
public:
  TPvFileSystemRules Rules(const std::string&) override {
    ++RulesAsked;
    return FRules;
  }
  std::vector<TPvFolderEntry> Entries(const std::string& AFolder) override {
    ++EntriesAsked;
    return PvDiskProbe().Entries(AFolder);
  }
  TPvFileSystemRules FRules;
  int RulesAsked = 0;
  int EntriesAsked = 0;
};

// Tags by file name; a file without an entry reads as artist "A", title "T", no year.
class TFakeTags : public TPvRenameTagSource {
public:
  TPvRenameTags ReadTags(const std::string& AFileName) override {
    const std::string Name = std::filesystem::path(AFileName).filename();
    FRead.push_back(Name);
    if (Name == FBroken) throw EPvOSError("Stream read error", EIO);
    const auto Found = FTags.find(Name);
    return Found != FTags.end() ? Found->second : TPvRenameTags{u"A", u"T", u"", u"0"};
  }

  std::map<std::string, TPvRenameTags> FTags;
  std::string FBroken;
  std::vector<std::string> FRead;
};

inline TPvRenameSettings P(std::u16string APattern, bool AWindowsSafe = false) {
  TPvRenameSettings Result;
  Result.Pattern = std::move(APattern);
  Result.WindowsSafe = AWindowsSafe;
  return Result;
}

inline TPvRenameTags T(std::u16string AArtist, std::u16string ATitle = {}) {
  TPvRenameTags Result;
  Result.Artist = std::move(AArtist);
  Result.Title = std::move(ATitle);
  return Result;
}

class RenameFixture : public ::testing::Test {
protected:
  std::string At(const std::string& AName) const { return FFolder.At(AName); }
  void Make(const std::string& AName, const std::string& AContent = "audio") {
    FFolder.Make(AName, AContent);
  }
  std::string Content(const std::string& AName) const { return TTempFolder::Content(At(AName)); }
  std::vector<std::string> Names() const { return FFolder.Names(); }

  TPvRenamePlan Plan(const std::vector<std::string>& ARows, const TPvRenameSettings& ASettings) {
    std::vector<std::string> Paths;
    for (const std::string& Row : ARows) Paths.push_back(At(Row));
    TPvRenamePlanner Planner(FProbe);
    return Planner.Plan(ReadRenameRows(Paths, FTags), ASettings);
  }
  // The plan, then the run; AAfterRow heard of rows in this order.
  TPvRenamePlan Run(const std::vector<std::string>& ARows, const TPvRenameSettings& ASettings) {
    TPvRenamePlan Result = Plan(ARows, ASettings);
    Heard.clear();
    ExecuteRenamePlan(Result, [this](size_t ARow, const TPvRenameOutcome&) { Heard.push_back(ARow); });
    return Result;
  }
  static std::string NameOf(const std::string& APath) {
    return APath.empty() ? std::string() : std::filesystem::path(APath).filename().string();
  }

  TTempFolder FFolder;
  TProbe FProbe;
  TFakeTags FTags;
  std::vector<size_t> Heard;
};

}  // namespace pvrenametest
