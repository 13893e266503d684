#include "naming/run/RenamePlan.h"

#include <array>
#include <utility>

#include "naming/pattern/PvTextTransforms.h"
#include "naming/run/RenameTarget.h"
#include "naming/run/RenameTexts.h"
#include "platform/PvUtf8.h"

namespace {

using S = TPvRenameStatus;

struct TStatusInfo {
  TPvRenameStatus Status;
  std::string_view Name;
  bool Fails;
};

constexpr std::array<TStatusInfo, CPvRenameStatusCount> CStatuses = {{
    {S::rsPlanned, "planned", false},
    {S::rsRenamed, "renamed", false},
    {S::rsUnchanged, "unchanged", false},
    {S::rsCollision, "collision", true},
    {S::rsExists, "exists", true},
    {S::rsEmptyName, "empty-name", true},
    {S::rsNoTagValues, "no-tag-values", true},
    {S::rsInvalidName, "invalid-name", true},
    {S::rsMissing, "missing", true},
    {S::rsTagError, "tag-error", true},
    {S::rsFailed, "failed", true},
}};

constexpr bool StatusesInOrder() {
  for (size_t I = 0; I < CStatuses.size(); ++I)
    if (static_cast<size_t>(CStatuses[I].Status) != I) return false;
  return true;
}
static_assert(StatusesInOrder(), "the table is indexed by the status");
static_assert(static_cast<size_t>(S::rsFailed) + 1 == CPvRenameStatusCount);

// The folder part of a path with its slash ("" for a bare name), and the name after it.
size_t NameStart(const std::string& APath) {
  const size_t Slash = APath.rfind('/');
  return Slash == std::string::npos ? 0 : Slash + 1;
}

void Refuse(TPvRenameOutcome& AOutcome, TPvRenameStatus AStatus, std::u16string AReason) {
  AOutcome.Status = AStatus;
  AOutcome.Reason = std::move(AReason);
}

}  // namespace

std::string_view RenameStatusName(TPvRenameStatus AStatus) {
  return CStatuses[static_cast<size_t>(AStatus)].Name;
}

bool RenameStatusFails(TPvRenameStatus AStatus) { return CStatuses[static_cast<size_t>(AStatus)].Fails; }

std::string RenameNameKey(TPvNameFamily AFamily, const std::string& AName) {
  if (AFamily == TPvNameFamily::nfPosix) return AName;
  return Utf16ToUtf8(PvLowerCase(Utf8ToUtf16Lenient(AName)));
}

TPvRenamePlanner::TFolder& TPvRenamePlanner::Folder(const std::string& APrefix) {
  const auto Found = FFolders.find(APrefix);
  if (Found != FFolders.end()) return Found->second;
  std::string Path = APrefix;
  if (Path.size() > 1) Path.pop_back();  // the slash, but not the root's
  TFolder& Result = FFolders[APrefix];
  Result.Rules = FProbe.Rules(Path);
  for (const TPvFolderEntry& Entry : FProbe.Entries(Path))
    Result.Names.emplace(RenameNameKey(Result.Rules.Family, Entry.Name), TFolder::TName{Entry.IsFile, Entry.IsFolder});
  return Result;
}

TPvRenamePlan TPvRenamePlanner::Plan(const std::vector<TPvRenameRow>& ARows,
                                     const TPvRenameSettings& ASettings) {
  TPvRenamePlan Plan(ARows.size());
  // Keys are the folder prefix as written and the name as the folder's file system compares it.
  std::unordered_map<std::string, size_t> Sources;  // source key -> the row whose file it is
  std::unordered_map<std::string, size_t> Claims;   // target key -> the first row given it
  std::unordered_map<std::string, size_t> NewFolders;  // folder the run makes -> the first row
  std::vector<std::string> TargetKeys(ARows.size());
  std::vector<bool> InNewFolder(ARows.size());
  Sources.reserve(ARows.size());
  Claims.reserve(ARows.size());

  for (size_t Row = 0; Row < ARows.size(); ++Row) {
    const TPvRenameRow& In = ARows[Row];
    TPvRenameOutcome& Out = Plan[Row];
    Out.Source = In.Path;
    const size_t Start = NameStart(In.Path);
    const std::string Prefix = In.Path.substr(0, Start);
    const TFolder& Dir = Folder(Prefix);
    const std::string SourceKey = Prefix + RenameNameKey(Dir.Rules.Family, In.Path.substr(Start));
    const auto Entry = Dir.Names.find(SourceKey.substr(Prefix.size()));
    if (In.Path.size() == Start || Entry == Dir.Names.end() || !Entry->second.IsFile) {
      Refuse(Out, S::rsMissing, SPvRenameMissing);
      continue;
    }
    if (const auto [Owner, Fresh] = Sources.emplace(SourceKey, Row); !Fresh) {
      Refuse(Out, S::rsCollision, RenameListedTwiceText(Owner->second + 1));
      Out.With = Owner->second;
      continue;
    }
    if (In.TagError) {
      Refuse(Out, S::rsTagError, RenameTagErrorText(In.Path.substr(Start), In.TagMessage));
      continue;
    }
    const std::string Name = In.Path.substr(Start);
    TPvPatternValues Values{In.Tags.Artist, In.Tags.Title, In.Tags.Album, In.Tags.Year,
                            Utf8ToUtf16(std::to_string(Row + 1)), In.Tags.Track, In.Tags.Disc,
                            In.Tags.AlbumArtist, In.Tags.Genre,
                            Utf8ToUtf16Lenient(Name.substr(0, Name.size() - RenameExtension(Name).size()))};
    TPvRenameTarget Target = RenameTarget(In.Path, std::move(Values), ASettings.Pattern, ASettings.Options,
                                          {Dir.Rules, ASettings.WindowsSafe});
    if (Target.Status != S::rsPlanned) {
      Refuse(Out, Target.Status, std::move(Target.Reason));
      continue;
    }
    Out.Target = std::move(Target.Path);
    Out.Shortened = Target.Shortened;
    const size_t TargetStart = NameStart(Out.Target);
    TargetKeys[Row] = Out.Target.substr(0, TargetStart) + RenameNameKey(Dir.Rules.Family, Out.Target.substr(TargetStart));
    // The folders on the way below the row's: those that exist must be real folders; from the
    // first one missing on, the run makes them.
    for (size_t Part = Start; Part < TargetStart;) {
      const size_t Slash = Out.Target.find('/', Part);
      const std::string Here = Out.Target.substr(0, Slash);
      if (InNewFolder[Row]) {
        NewFolders.emplace(Here, Row);
      } else {
        const TFolder& Parent = Folder(Out.Target.substr(0, Part));
        const auto Found = Parent.Names.find(RenameNameKey(Parent.Rules.Family, Here.substr(Part)));
        if (Found == Parent.Names.end()) {
          InNewFolder[Row] = true;
          NewFolders.emplace(Here, Row);
        } else if (!Found->second.IsFolder) {
          Refuse(Out, S::rsExists, RenameNotAFolderText(Here.substr(Start)));
          break;
        }
      }
      Part = Slash + 1;
    }
    if (!Out.Moves()) continue;
    if (Out.Target == Out.Source) {
      Out.Status = S::rsUnchanged;
      Claims.emplace(TargetKeys[Row], Row);
    }
  }
  // A file that keeps its name holds it against every other row: an earlier one makes a
  // collision here, a later one leaves its name taken on disk (below).
  for (size_t Row = 0; Row < ARows.size(); ++Row) {
    TPvRenameOutcome& Out = Plan[Row];
    if (!Out.Moves()) continue;
    const auto [Claim, Fresh] = Claims.emplace(TargetKeys[Row], Row);
    if (!Fresh && Claim->second < Row) {
      Refuse(Out, S::rsCollision, RenameDuplicateText(Claim->second + 1));
      Out.With = Claim->second;
    } else if (const auto Folder = NewFolders.find(Out.Target); Folder != NewFolders.end()) {
      // Another row's target makes a folder of this very name.
      Refuse(Out, S::rsCollision, RenameDuplicateText(Folder->second + 1));
      Out.With = Folder->second;
    }
  }

  // A taken target is free only when the file there moves away in this run: follow each chain
  // of such rows to its end. A chain that closes on itself (two files swapping names) is free;
  // one that ends at a file that stays is taken for every row on it.
  for (size_t Row = 0; Row < ARows.size(); ++Row) {
    TPvRenameOutcome& Out = Plan[Row];
    if (!Out.Moves() || InNewFolder[Row]) continue;
    const size_t Start = NameStart(Out.Target);
    const TFolder& Dir = Folder(Out.Target.substr(0, Start));
    if (!Dir.Names.contains(TargetKeys[Row].substr(Start))) continue;
    const auto Owner = Sources.find(TargetKeys[Row]);
    if (Owner == Sources.end()) {
      Refuse(Out, S::rsExists, SPvRenameExists);
    } else if (Owner->second != Row) {  // the row itself: a change of letter case only
      Out.After = Owner->second;
    }
  }
  enum TState : uint8_t { stUnknown, stOnPath, stFree, stTaken };
  std::vector<TState> State(ARows.size(), stUnknown);
  std::vector<size_t> Path;
  for (size_t Row = 0; Row < ARows.size(); ++Row) {
    size_t At = Row;
    while (At != TPvRenameOutcome::npos && Plan[At].Moves() && State[At] == stUnknown) {
      State[At] = stOnPath;
      Path.push_back(At);
      At = Plan[At].After;
    }
    TState Result = stFree;
    if (At != TPvRenameOutcome::npos)
      Result = !Plan[At].Moves() ? stTaken : State[At] == stOnPath ? stFree : State[At];
    for (const size_t On : Path) {
      State[On] = Result;
      if (Result == stTaken) Refuse(Plan[On], S::rsExists, SPvRenameTakenByStaying);
    }
    Path.clear();
  }
  return Plan;
}
