/*
 * Gives a test its own folder made by mkdtemp under /tmp, with helpers that build paths in it,
 * write and read whole files in binary mode, and list or empty its entries. The destructor deletes
 * the folder and everything in it. If mkdtemp fails, the failure is recorded without stopping the
 * test, and FPath keeps the template text. Copying is deleted, so two objects never remove the
 * same folder.
 */
#pragma once
// A folder under /tmp that a test fills with small files and that goes away with the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TTempFolder {
public:
  TTempFolder() {
    // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable array
    // and not a string literal.
    char Template[] = "/tmp/pv_test_XXXXXX";
    if (::mkdtemp(Template) == nullptr) ADD_FAILURE() << "no temp folder";
    FPath = Template;
  }
  ~TTempFolder() {
    std::error_code Ec;
    // Owner rights are put back on the folder itself before removal. The error_code overloads mean
    // nothing throws from the destructor.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ec);
    std::filesystem::remove_all(FPath, Ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string At(const std::string& AName) const { return (FPath / AName).string(); }
  std::string Make(const std::string& AName, const std::string& AContent) const {
    std::ofstream(At(AName), std::ios::binary) << AContent;
    return At(AName);
  }
  static std::string Content(const std::string& APath) {
    std::ifstream In(APath, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  // The entries' names, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> Result;
    for (const auto& Entry : std::filesystem::directory_iterator(FPath))
      Result.push_back(Entry.path().filename());
    std::sort(Result.begin(), Result.end());
    return Result;
  }
  void Clear() const {
    for (const auto& Entry : std::filesystem::directory_iterator(FPath))
      std::filesystem::remove_all(Entry.path());
  }

private:
  std::filesystem::path FPath;
};
