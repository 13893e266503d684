#pragma once
// The rename plan that the window and the command line both show and run: one outcome per row,
// its target and whether and why it moves. Planning reads the tags it is given, never the
// files; what it needs of the disk (which names a folder holds, its file system's rules) is
// asked once per folder through a probe and kept until Forget, so a window can plan again on
// every keystroke.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "naming/pattern/PvPattern.h"
#include "naming/run/RenameStatus.h"
#include "platform/PvFolderProbe.h"

// The tag values a target name uses, as the pattern takes them (RenameTagsOf). Artist is the
// artist as the list and the editor show it; Year is "0" when the tag has none.
struct TPvRenameTags {
  std::u16string Artist;
  std::u16string Title;
  std::u16string Album;
  std::u16string Year = u"0";
  std::u16string Track{};
  std::u16string Disc{};
  std::u16string AlbumArtist{};
  std::u16string Genre{};
};

struct TPvRenameRow {
  std::string Path;
  TPvRenameTags Tags;
  bool TagError = false;       // the tag could not be read; TagMessage says why
  std::u16string TagMessage;   // as the front end shows engine messages
};

struct TPvRenameOutcome {
  static constexpr size_t npos = static_cast<size_t>(-1);

  std::string Source;  // the row's path
  std::string Target;  // empty when no target could be made
  TPvRenameStatus Status = TPvRenameStatus::rsPlanned;
  std::u16string Reason;  // empty for planned, renamed, unchanged
  size_t With = npos;     // collision: the earlier row
  bool Shortened = false;
  // The row whose file stands at Target now and must move away first (a chain or a cycle).
  size_t After = npos;
  // Where the file is after the run; the source unless it moved.
  std::string Now;

  const std::string& RowPath() const { return Now.empty() ? Source : Now; }
  bool Moves() const { return Status == TPvRenameStatus::rsPlanned; }
};

using TPvRenamePlan = std::vector<TPvRenameOutcome>;

struct TPvRenameSettings {
  std::u16string Pattern = u"%artist% - %title%";
  TPvPatternOptions Options;
  // Names Windows file systems take, whatever the folder's own file system.
  bool WindowsSafe = false;
};

class TPvRenamePlanner {
public:
  explicit TPvRenamePlanner(TPvFolderProbe& AProbe = PvDiskProbe()) : FProbe(AProbe) {}

  // One outcome per row, in row order; the 1-based position is "%index%". Linear in the rows.
  // A target below the row's folder is free when a folder on its way does not exist yet (the
  // run creates it), unless another row is given it too; a file standing where a folder must
  // be makes the row rsExists.
  TPvRenamePlan Plan(const std::vector<TPvRenameRow>& ARows, const TPvRenameSettings& ASettings);
  // The folders are asked again at the next plan (files were added, moved or renamed).
  void Forget() { FFolders.clear(); }

private:
  struct TFolder {
    TPvFileSystemRules Rules;
    struct TName {
      bool IsFile;
      bool IsFolder;
    };
    std::unordered_map<std::string, TName> Names;  // by name key
  };
  TFolder& Folder(const std::string& APrefix);

  TPvFolderProbe& FProbe;
  std::unordered_map<std::string, TFolder> FFolders;  // by the paths' folder prefix
};

// How the plan compares names in a folder of AFamily: exactly, or blind to letter case.
std::string RenameNameKey(TPvNameFamily AFamily, const std::string& AName);
