#pragma once
// A temporary folder per test holding the hive and the applications folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/PvRegistry.h"

class ShellTestFolder : public ::testing::Test {
protected:
  void SetUp() override {
    std::string Template = (std::filesystem::temp_directory_path() / "pv-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    FTemp = Template;
    FHive = FTemp / "registry";
    FApplications = FTemp / "share dir" / "applications";
  }
  void TearDown() override { std::filesystem::remove_all(FTemp); }

  std::filesystem::path ClassesRoot() const { return FHive / "HKEY_CLASSES_ROOT"; }

  // Names in a folder, to see that nothing more was made than expected.
  static std::set<std::string> Names(const std::filesystem::path& AFolder) {
    std::set<std::string> Result;
    for (const auto& E : std::filesystem::directory_iterator(AFolder))
      Result.insert(E.path().filename().string());
    return Result;
  }

  // The default value of AKey, nullopt when the key is missing.
  std::optional<std::u16string> ValueOf(std::u16string_view AKey) const {
    TPvRegistry Reg(FHive);
    if (!Reg.OpenKey(AKey, false)) return std::nullopt;
    return Reg.ReadDefaultString();
  }

  static std::string ReadFile(const std::filesystem::path& AFile) {
    std::ifstream In(AFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }

  static void WriteFile(const std::filesystem::path& AFile, const std::string& AText) {
    std::filesystem::create_directories(AFile.parent_path());
    std::ofstream(AFile, std::ios::binary) << AText;
  }

  std::filesystem::path FTemp;
  std::filesystem::path FHive;
  std::filesystem::path FApplications;
};
