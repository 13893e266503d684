#pragma once
// What every fuzz target shares: a private scratch folder per process and the rule that any
// failed check or escaped error stops the run with the reason, so libFuzzer keeps the input.
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace pvfuzz {

// On tmpfs where there is one: the tag fuzzer writes a file or two per input.
class TScratchFolder {
public:
  TScratchFolder() {
    std::string Template = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/pv_fuzz_XXXXXX" : "/tmp/pv_fuzz_XXXXXX";
    if (::mkdtemp(Template.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    FPath = Template;
  }
  ~TScratchFolder() {
    std::error_code Ec;
    std::filesystem::remove_all(FPath, Ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

inline const std::string& ScratchFolder() {
  static const TScratchFolder Folder;
  return Folder.Path();
}

// Runs ACheck, whose answer is empty when the input passed; an error that escapes it fails too.
template <class TCheck>
void Expect(TCheck ACheck) {
  std::string Failure;
  try {
    Failure = ACheck();
  } catch (const std::exception& E) {
    Failure = std::string("escaped error: ") + E.what();
  }
  if (Failure.empty()) return;
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", Failure.c_str());
  std::abort();
}

}  // namespace pvfuzz
