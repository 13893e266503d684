#pragma once
// What every fuzz target shares: a private scratch folder per process and the rule that any
// failed check or escaped error stops the run with the reason, so libFuzzer keeps the input.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace pvfuzz {

// On tmpfs where there is one: the tag fuzzer writes a file or two per input. Named after the
// process; a crash leaves its folder behind, so folders of processes gone are removed first.
class TScratchFolder {
public:
  TScratchFolder() {
    const std::filesystem::path Base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string Prefix = "pv_fuzz_";
    std::error_code Ec;
    for (const auto& Entry : std::filesystem::directory_iterator(Base, Ec)) {
      const std::string Name = Entry.path().filename().string();
      if (Name.rfind(Prefix, 0) != 0) continue;
      const long Pid = std::strtol(Name.c_str() + Prefix.size(), nullptr, 10);
      if (Pid > 0 && ::kill(static_cast<pid_t>(Pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(Entry.path(), Ec);
    }
    FPath = (Base / (Prefix + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(FPath, Ec);
    if (!std::filesystem::create_directory(FPath, Ec)) {
      std::fprintf(stderr, "cannot make %s\n", FPath.c_str());
      std::abort();
    }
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
