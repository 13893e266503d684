#pragma once
// parvolin-cli on a fuzzed command line: arguments are the input's pieces between zero bytes.
// The parser must answer with options or a usage error; a command line whose files are plain
// names is then run in a scratch folder holding a.mp3 and b.mp3, and its exit status, its JSON
// and what it did to the files are checked. An input may also be a file that info lists. Header-only so that the fuzzer and the regression
// test run the very same check.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliOptions.h"
#include "fuzz/FuzzShared.h"
#include "fuzz/FuzzTagSeeds.h"
#include "tests/cli/CliRun.h"
#include "tests/support/Mp3Fixture.h"

namespace pvfuzz {

inline std::vector<std::string> SplitArguments(std::string_view AInput) {
  std::vector<std::string> Result;
  if (AInput.empty()) return Result;
  size_t Start = 0;
  for (;;) {
    const size_t End = AInput.find('\0', Start);
    Result.emplace_back(AInput.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start));
    if (End == std::string_view::npos) return Result;
    Start = End + 1;
  }
}

// A name in the scratch folder itself, so the run touches nothing else.
inline bool IsPlainName(const std::string& AName) {
  return !AName.empty() && AName != "." && AName != ".." && AName.find('/') == std::string::npos;
}

inline void ResetFolder(const std::string& AFolder) {
  for (const auto& Entry : std::filesystem::directory_iterator(AFolder)) std::filesystem::remove_all(Entry.path());
  using namespace pvmp3;
  WriteFile(AFolder + "/a.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TextBody("Title")) + Id3Frame(3, "TPE1", Utf16TextBody(u"Кино")), 0, 32) +
                                    MpegFrames(2));
  WriteFile(AFolder + "/b.mp3", Id3Tag(4, Id3Frame(4, "TALB", TextBody("Альбом", 3)) + Id3Frame(4, "TCON", TextBody(TBytes("Rock\0Pop", 8))), 0, 8) +
                                    MpegFrames(1, 2) + Id3v1Tag("v1"));
}

// The command changed only what it may: info and usage errors nothing, set and fill only tag
// areas, rename only names.
inline std::string CheckFolderAfter(const TPvCliOptions* AOptions, const TFolderContent& ABefore,
                                    const TFolderContent& AAfter) {
  const TPvCliCommand Command = AOptions != nullptr ? AOptions->Command : TPvCliCommand::ccHelp;
  if (Command == TPvCliCommand::ccRename) {
    std::vector<std::string> Old, New;
    for (const auto& [Name, Bytes] : ABefore) Old.push_back(Bytes);
    for (const auto& [Name, Bytes] : AAfter) New.push_back(Bytes);
    std::sort(Old.begin(), Old.end());
    std::sort(New.begin(), New.end());
    return Old == New ? "" : "a rename changed file contents or lost a file";
  }
  const bool DryFill = Command == TPvCliCommand::ccFill && AOptions->Fill.DryRun;
  if ((Command != TPvCliCommand::ccSet && Command != TPvCliCommand::ccFill) || DryFill)
    return ABefore == AAfter ? "" : "the files changed";
  if (AAfter.size() != ABefore.size()) return "a tag command added or removed a file";
  for (const auto& [Name, Bytes] : ABefore) {
    const auto Found = AAfter.find(Name);
    if (Found == AAfter.end()) return "a tag command renamed a file";
    if (AfterTagArea(Found->second) != AfterTagArea(Bytes)) return "a tag command changed the audio of " + Name;
  }
  return {};
}

using pvclitest::TCliResult;

// parvolin-cli with AArgs, run with AFolder as the working folder.
inline TCliResult RunCliIn(const std::string& AFolder, const std::vector<std::string>& AArgs) {
  const std::filesystem::path Cwd = std::filesystem::current_path();
  std::filesystem::current_path(AFolder);
  TCliResult Result;
  try {
    Result = pvclitest::RunCli(AArgs);
  } catch (...) {
    std::filesystem::current_path(Cwd);
    throw;
  }
  std::filesystem::current_path(Cwd);
  return Result;
}

inline std::string CheckInfoJson(const std::string& AOut, size_t AFiles) {
  const nlohmann::json Json = nlohmann::json::parse(AOut, nullptr, false);
  if (Json.is_discarded()) return "info --json printed no JSON";
  if (!Json.is_array() || Json.size() != AFiles) return "info --json lists other files";
  return {};
}

// A fuzzed file listed by info, as JSON and readable: both must come out, the JSON sound.
inline std::string CheckInfoOfFile(const std::string& AFile, const std::string& AFolder) {
  for (const auto& Entry : std::filesystem::directory_iterator(AFolder)) std::filesystem::remove_all(Entry.path());
  pvmp3::WriteFile(AFolder + "/t.mp3", AFile);
  const TCliResult Json = RunCliIn(AFolder, {"info", "--json", "t.mp3"});
  if (Json.Code != 0 && Json.Code != 1) return "info --json gave status " + std::to_string(Json.Code);
  if (std::string Failure = CheckInfoJson(Json.Out, 1); !Failure.empty()) return Failure;
  const TCliResult Readable = RunCliIn(AFolder, {"info", "t.mp3"});
  if (Readable.Code != Json.Code) return "info and info --json disagree on the status";
  return pvmp3::ReadFile(AFolder + "/t.mp3") == AFile ? "" : "info changed the file";
}

// An input starting with 0xFF is a file for info (CheckInfoOfFile), any other a command line.
inline std::string CheckCli(std::string_view AInput, const std::string& AFolder) {
  if (!AInput.empty() && AInput[0] == '\xFF') return CheckInfoOfFile(std::string(AInput.substr(1)), AFolder);
  const std::vector<std::string> Args = SplitArguments(AInput);
  TPvCliOptions Options;
  bool Parsed = true;
  try {
    Options = ParseCliOptions(Args);
  } catch (const EPvCliUsage&) {
    Parsed = false;
  }
  if (Parsed && !std::all_of(Options.Files.begin(), Options.Files.end(), IsPlainName)) return {};

  ResetFolder(AFolder);
  const TFolderContent Before = ReadFolder(AFolder);
  // The journal of this run only: an undo must never reach the runs of whoever fuzzes.
  const std::string State = AFolder + "/.state";
  ::setenv("XDG_STATE_HOME", State.c_str(), 1);
  const TCliResult Run = RunCliIn(AFolder, Args);
  std::filesystem::remove_all(State);
  if (!Parsed) {
    if (Run.Code != 2) return "a usage error gave status " + std::to_string(Run.Code);
  } else if (Run.Code != 0 && Run.Code != 1) {
    return "status " + std::to_string(Run.Code) + " for a command line that parsed";
  }
  if (Parsed && Options.Command == TPvCliCommand::ccInfo && Options.Json)
    if (std::string Failure = CheckInfoJson(Run.Out, Options.Files.size()); !Failure.empty()) return Failure;
  return CheckFolderAfter(Parsed ? &Options : nullptr, Before, ReadFolder(AFolder));
}

// --- CLI seeds -------------------------------------------------------------------------------
// Arguments separated by zero bytes; a.mp3 and b.mp3 are the files ResetFolder makes.

inline void CliSeed(TSeeds& ASeeds, const std::string& AName, const std::vector<std::string>& AArgs) {
  std::string Bytes;
  for (size_t I = 0; I < AArgs.size(); ++I) Bytes += (I > 0 ? std::string(1, '\0') : std::string()) + AArgs[I];
  ASeeds.emplace_back(AName, Bytes);
}

inline TSeeds CliSeeds() {
  TSeeds S;
  CliSeed(S, "help", {"--help"});
  CliSeed(S, "info", {"info", "a.mp3", "b.mp3", "missing.mp3"});
  CliSeed(S, "info_json", {"info", "--json", "--", "a.mp3", "-b.mp3"});
  CliSeed(S, "set", {"set", "--text", "TIT2=Заголовок", "--artist=Кино/Ария", "--year", "2004", "--version", "2.3", "a.mp3"});
  CliSeed(S, "set_list", {"set", "--text=TCON=Rock", "--text", "TDRC=2004-05", "--album", "", "b.mp3"});
  CliSeed(S, "erase", {"set", "--erase", "a.mp3", "b.mp3"});
  CliSeed(S, "rename", {"rename", "--pattern", "%index%. %artist% - %title%", "--case", "words", "--translit", "latin", "a.mp3", "b.mp3"});
  CliSeed(S, "rename_dry", {"rename", "--dry-run", "--replace-spaces=_", "--case=upper", "--translit=cyrillic", "b.mp3"});
  CliSeed(S, "fill", {"fill", "--from-name", "%title%", "--json", "a.mp3", "b.mp3"});
  CliSeed(S, "fill_dry", {"fill", "--dry-run", "--from-name=%skip%%track%", "a.mp3"});
  CliSeed(S, "recursive", {"info", "-r", "--json", "--recursive", "b.mp3"});
  CliSeed(S, "usage", {"rename", "--pattern"});
  CliSeed(S, "unknown", {"set", "--nope", "a.mp3"});
  // Files for info: every version, frame class and tag feature.
  for (const auto& [Name, File] : TagSeedFiles()) S.emplace_back("info_" + Name, "\xFF" + File);
  return S;
}

}  // namespace pvfuzz
