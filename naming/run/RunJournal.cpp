/*
 * Keeps a journal of each run as a JSON Lines file in the state folder, so undo can take the run
 * back. TPvRunJournal opens its file lazily at the first record, first returning files that
 * earlier runs left stranded and afterwards pruning old journals. It then appends one record for
 * each folder made, move, detour, outcome or tag change. Reading turns each line back into a
 * TPvJournalRun, skipping bad lines with a warning, and TPvJournalAppender lets undo add its
 * records to an existing file. Paths are stored absolute.
 */
#include "naming/run/RunJournal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "naming/run/RunUndo.h"
#include "platform/PvDurableFile.h"
#include "platform/PvFileSystem.h"
#include "platform/PvMove.h"
#include "platform/PvStreams.h"
#include "platform/PvUtf8.h"

using json = nlohmann::ordered_json;

namespace {

constexpr const char* CExtension = ".jsonl";
constexpr int CFormatVersion = 1;

// Indexed by TPvRunKind; a name is written in the run record and looked up again on reading.
constexpr const char* CKindNames[] = {"rename", "fix-encoding", "fill"};
static_assert(std::size(CKindNames) == static_cast<size_t>(TPvRunKind::rkFill) + 1);

// File names and frame identifiers are bytes; JSON strings must be UTF-8. A name that is not
// keeps its bytes.
json BytesJson(const std::string& ABytes) {
  return json(std::vector<unsigned char>(ABytes.begin(), ABytes.end()));
}

// A path that converts to UTF-16 and back unchanged is written as a string; a failed or altered
// conversion gives a byte array instead. BytesFrom reads either form.
json PathJson(const std::string& APath) {
  try {
    if (Utf16ToUtf8(Utf8ToUtf16(APath)) == APath) return APath;
  } catch (const EPvConvertError&) {
  }
  return BytesJson(APath);
}

std::string BytesFrom(const json& AValue) {
  if (AValue.is_string()) return AValue.get<std::string>();
  const auto Bytes = AValue.get<std::vector<unsigned char>>();
  return std::string(Bytes.begin(), Bytes.end());
}

std::optional<std::string> OptionalBytes(const json& AFrame, const char* AKey) {
  const auto Found = AFrame.find(AKey);
  if (Found == AFrame.end() || Found->is_null()) return std::nullopt;
  return BytesFrom(*Found);
}

std::string Line(const json& ARecord) { return ARecord.dump() + '\n'; }

// "/a/b" gives "/a", "/b" keeps the root "/", and "b" gives "".
std::string FolderPart(const std::string& APath) {
  const size_t Slash = APath.rfind('/');
  return Slash == std::string::npos ? std::string() : APath.substr(0, Slash == 0 ? 1 : Slash);
}

// The longest leading folder two paths share, cut at a "/".
std::string CommonFolder(const std::string& AFirst, const std::string& ASecond) {
  size_t Length = 0;
  while (Length < AFirst.size() && Length < ASecond.size() && AFirst[Length] == ASecond[Length])
    ++Length;
  if (Length == AFirst.size() && Length == ASecond.size()) return AFirst;
  const bool AtBoundary = (Length == AFirst.size() && ASecond[Length] == '/') ||
                          (Length == ASecond.size() && AFirst[Length] == '/');
  if (AtBoundary) return AFirst.substr(0, Length);
  const size_t Slash = AFirst.rfind('/', Length == 0 ? 0 : Length - 1);
  if (Slash == std::string::npos) return std::string();
  return AFirst.substr(0, Slash == 0 ? 1 : Slash);
}

// A type that is unknown, a missing key or an index that points at no step or tag entry throws.
// ReadJournalRun then skips that one line.
void ReadRecord(const json& ARecord, TPvJournalRun& ARun) {
  const std::string Type = ARecord.at("type").get<std::string>();
  if (Type == "run") {
    const std::string Kind = ARecord.at("kind").get<std::string>();
    const auto Found = std::find(std::begin(CKindNames), std::end(CKindNames), Kind);
    if (Found == std::end(CKindNames)) throw std::invalid_argument("unknown kind " + Kind);
    ARun.Kind = static_cast<TPvRunKind>(Found - std::begin(CKindNames));
    ARun.Time = ARecord.value("time", "");
    ARun.Pid = ARecord.value("pid", 0);
  } else if (Type == "folder") {
    ARun.Folders.push_back(BytesFrom(ARecord.at("path")));
  } else if (Type == "move") {
    TPvJournalStep Step;
    Step.File = ARecord.at("file").get<size_t>();
    Step.From = BytesFrom(ARecord.at("from"));
    Step.To = BytesFrom(ARecord.at("to"));
    ARun.Steps.push_back(std::move(Step));
  } else if (Type == "via") {
    ARun.Steps.at(ARecord.at("step").get<size_t>()).Via.push_back(BytesFrom(ARecord.at("path")));
  } else if (Type == "moved") {
    ARun.Steps.at(ARecord.at("step").get<size_t>()).Moved = ARecord.at("ok").get<bool>();
  } else if (Type == "tags") {
    TPvJournalTagEntry Entry;
    Entry.Change.File = BytesFrom(ARecord.at("file"));
    for (const json& Frame : ARecord.at("frames"))
      Entry.Change.Frames.push_back({BytesFrom(Frame.at("id")), OptionalBytes(Frame, "before"),
                                     OptionalBytes(Frame, "after")});
    // The area is taken only when it is an unsigned number; anything else leaves it unset.
    if (const auto Area = ARecord.find("area"); Area != ARecord.end() && Area->is_number_unsigned())
      Entry.Change.Area = Area->get<int64_t>();
    ARun.Tags.push_back(std::move(Entry));
  } else if (Type == "restored") {
    // A restored record names either a step or a tag entry; without "step" it must carry "tags".
    if (ARecord.contains("step")) ARun.Steps.at(ARecord.at("step").get<size_t>()).Restored = true;
    else ARun.Tags.at(ARecord.at("tags").get<size_t>()).Restored = true;
  } else if (Type == "end") {
    ARun.Ended = true;
  } else if (Type == "undone") {
    ARun.Undone = true;
  } else {
    throw std::invalid_argument("unknown record " + Type);
  }
}

}  // namespace

const char* RunKindName(TPvRunKind AKind) { return CKindNames[static_cast<size_t>(AKind)]; }

std::string PvJournalFolder() { return PvStateFolder() + "/journal"; }

// Without a journal this is a plain move. With one, the move is recorded before the disk is
// touched, each detour that PvRenameFile reports is recorded, and then the outcome. An EPvOSError
// is noted as a failed move and raised again.
void JournalledMove(TPvRunRecorder* AJournal, const std::string& AOld, const std::string& ANew) {
  if (AJournal == nullptr) {
    PvRenameFile(AOld, ANew);
    return;
  }
  AJournal->RecordMove(AOld, ANew);
  try {
    PvRenameFile(AOld, ANew, [AJournal](const std::string& ABetween) { AJournal->RecordDetour(ABetween); });
  } catch (const EPvOSError&) {
    AJournal->RecordMoved(false);
    throw;
  }
  AJournal->RecordMoved(true);
}

void JournalledForceFolders(TPvRunRecorder* AJournal, const std::string& AFolder) {
  // Each folder is recorded as PvForceFolders creates it; with a null journal the folders are just
  // made.
  PvForceFolders(AFolder, [AJournal](const std::string& APath) {
    if (AJournal != nullptr) AJournal->RecordFolder(APath);
  });
}

// --- writing ---------------------------------------------------------------------------------

TPvRunJournal::TPvRunJournal(TPvRunKind AKind, std::string AFolder)
    : FKind(AKind), FFolder(std::move(AFolder)) {}

TPvRunJournal::~TPvRunJournal() = default;

void TPvRunJournal::Start() {
  // Only the first record of a run does the setup; later calls return at once.
  if (FFile) return;
  PvForceFolders(FFolder);
  // Runs before this run's own file exists, so its stranded-file search looks only at earlier
  // runs.
  BringBackStranded(ReadJournal(FFolder));
  const std::string Stem = FFolder + "/" + PvUtcNow(true) + "-" + std::to_string(PvProcessId());
  // Two runs of one process within a microsecond: the later gets a suffix and still sorts later.
  for (int Attempt = 1; !FFile; ++Attempt) {
    const std::string Id = Attempt == 1 ? Stem : Stem + "-" + std::to_string(Attempt);
    try {
      FFile = std::make_unique<TPvAppendFile>(Id + CExtension, true);
      // The run id is the file name without its folder and extension, as ReadJournalRun derives
      // it.
      FRunId = Id.substr(FFolder.size() + 1);
    } catch (const EPvOSError& E) {
      if (E.ErrorCode() != EEXIST || Attempt == 100) throw;
    }
  }
  // Must be the file's first record: ReadJournalRun refuses any line before a run record.
  FFile->Append(Line({{"type", "run"}, {"kind", RunKindName(FKind)}, {"version", CFormatVersion},
                      {"time", PvUtcNow()}, {"pid", PvProcessId()}}),
                true);
  // Pruned after this run's file exists, so this run counts among those kept.
  PruneJournal(FFolder);
}

void TPvRunJournal::RecordFolder(const std::string& APath) {
  Start();
  FFile->Append(Line({{"type", "folder"}, {"path", PathJson(PvAbsolutePath(APath))}}), true);
}

void TPvRunJournal::RecordMove(const std::string& AOld, const std::string& ANew) {
  Start();
  // FWhere holds where each file of the run is now. A move from a path that an earlier move led to
  // keeps that file's number, so a file that passes through a temporary name stays one file;
  // otherwise numbers start at 1. The entry goes to the back so that a failed move can pop it.
  size_t File = 0;
  const auto Earlier = std::find_if(FWhere.begin(), FWhere.end(),
                                    [&](const auto& AEntry) { return AEntry.first == AOld; });
  if (Earlier != FWhere.end()) {
    File = Earlier->second;
    FWhere.erase(Earlier);
  } else {
    File = ++FFiles;
  }
  FWhere.emplace_back(ANew, File);
  // Undo may run from another folder.
  FFile->Append(Line({{"type", "move"}, {"file", File}, {"from", PathJson(PvAbsolutePath(AOld))},
                      {"to", PathJson(PvAbsolutePath(ANew))}}),
                true);
  ++FSteps;
}

void TPvRunJournal::RecordDetour(const std::string& ABetween) {
  // Refers to the step just recorded, so it must follow a RecordMove; it does not call Start
  // itself.
  FFile->Append(Line({{"type", "via"}, {"step", FSteps - 1}, {"path", PathJson(PvAbsolutePath(ABetween))}}),
                true);
}

void TPvRunJournal::RecordMoved(bool AMoved) {
  if (!AMoved) FWhere.pop_back();
  // Undo finds the file by its paths even when this note is lost, so it need not wait for the disk.
  FFile->Append(Line({{"type", "moved"}, {"step", FSteps - 1}, {"ok", AMoved}}), false);
}

// A frame that is absent before or after the change is written as null and read back as no value.
void TPvRunJournal::RecordTags(const TPvJournalTags& AChange) {
  Start();
  json Frames = json::array();
  for (const TPvJournalFrame& Frame : AChange.Frames)
    Frames.push_back({{"id", PathJson(Frame.ID)},
                      {"before", Frame.Before ? BytesJson(*Frame.Before) : json()},
                      {"after", Frame.After ? BytesJson(*Frame.After) : json()}});
  json Record{{"type", "tags"}, {"file", PathJson(PvAbsolutePath(AChange.File))}, {"frames", Frames}};
  if (AChange.Area) Record["area"] = *AChange.Area;
  FFile->Append(Line(Record), true);
}

void TPvRunJournal::End() {
  // A run that recorded nothing leaves no file. After the reset, another record would start a new
  // journal file.
  if (!FFile) return;
  FFile->Append(Line({{"type", "end"}}), true);
  FFile.reset();
}

// --- reading ---------------------------------------------------------------------------------

std::string TPvJournalRun::Folder() const {
  // The common folder of every folder made, every step's two ends and every tagged file; "" when
  // the run holds none of these.
  std::vector<std::string> Paths = Folders;
  for (const TPvJournalStep& Step : Steps) {
    Paths.push_back(FolderPart(Step.From));
    Paths.push_back(FolderPart(Step.To));
  }
  for (const TPvJournalTagEntry& Entry : Tags) Paths.push_back(FolderPart(Entry.Change.File));
  if (Paths.empty()) return std::string();
  std::string Result = Paths.front();
  for (const std::string& Path : Paths) Result = CommonFolder(Result, Path);
  return Result;
}

size_t TPvJournalRun::FileCount() const {
  std::vector<size_t> Files;
  for (const TPvJournalStep& Step : Steps)
    if (Step.Moved != false) Files.push_back(Step.File);
  std::sort(Files.begin(), Files.end());
  return static_cast<size_t>(std::unique(Files.begin(), Files.end()) - Files.begin()) + Tags.size();
}

TPvJournalRun ReadJournalRun(const std::string& AFileName) {
  TPvJournalRun Run;
  Run.FileName = AFileName;
  std::string Name = AFileName.substr(AFileName.rfind('/') + 1);
  if (Name.ends_with(CExtension)) Name.resize(Name.size() - std::string_view(CExtension).size());
  Run.Id = Name;

  std::string Text;
  {
    TPvFileStream File(AFileName, TPvFileMode::fmOpenRead);
    Text.resize(static_cast<size_t>(File.Size()));
    // Trimmed to the bytes actually read, in case the file shrank after its size was taken.
    Text.resize(static_cast<size_t>(File.Read(Text.data(), static_cast<int64_t>(Text.size()))));
  }
  bool Named = false;
  size_t LineNo = 0;
  for (size_t Start = 0; Start < Text.size();) {
    const size_t End = Text.find('\n', Start);
    // A last line with no newline is a record cut short: it is flagged and not parsed.
    if (End == std::string::npos) {
      Run.CutShort = true;
      Run.Warnings.push_back("the last record is cut short");
      break;
    }
    ++LineNo;
    const std::string_view LineText(Text.data() + Start, End - Start);
    Start = End + 1;
    // Empty lines are still counted in LineNo, so warnings name the file's real lines.
    if (LineText.empty()) continue;
    try {
      const json Record = json::parse(LineText);
      // Until a run record is read, every other record is skipped with a warning; a bad line does
      // not stop later ones.
      if (!Named && Record.at("type") != "run") throw std::invalid_argument("the run is not named first");
      ReadRecord(Record, Run);
      Named = true;
    } catch (const std::exception& E) {
      Run.Warnings.push_back("line " + std::to_string(LineNo) + " skipped: " + E.what());
    }
  }
  if (!Named) Run.Warnings.push_back("no run record");
  return Run;
}

namespace {

std::vector<std::string> JournalFiles(const std::string& AFolder) {
  std::vector<std::string> Files;
  FindAllFiles(AFolder, std::string("*") + CExtension, false, Files);
  // Names begin with the time they were made.
  std::sort(Files.begin(), Files.end(), std::greater<>());
  return Files;
}

}  // namespace

std::vector<TPvJournalRun> ReadJournal(const std::string& AFolder) {
  std::vector<TPvJournalRun> Runs;
  for (const std::string& File : JournalFiles(AFolder)) {
    try {
      // Each run is read on its own, so one unreadable file drops only that run.
      Runs.push_back(ReadJournalRun(File));
    } catch (const EPvOSError&) {
      // Gone or unreadable meanwhile: nothing of it can be taken back anyway.
    }
  }
  return Runs;
}

void PruneJournal(const std::string& AFolder, size_t AKeep) {
  const std::vector<std::string> Files = JournalFiles(AFolder);
  // Files from index AKeep on are the oldest and are deleted.
  for (size_t I = AKeep; I < Files.size(); ++I) {
    try {
      PvDeleteFile(Files[I]);
    } catch (const EPvOSError&) {
      // Another process pruned it first.
    }
  }
}

// --- appending -------------------------------------------------------------------------------

TPvJournalAppender::TPvJournalAppender(const TPvJournalRun& ARun)
    : FFile(std::make_unique<TPvAppendFile>(ARun.FileName, false)) {
  // A record cut by a crash must not swallow the first new one.
  if (ARun.CutShort) FFile->Append("\n", false);
}

TPvJournalAppender::~TPvJournalAppender() = default;

void TPvJournalAppender::StepRestored(size_t AStep) {
  // Restored records are not synced; Undone, written last, is.
  FFile->Append(Line({{"type", "restored"}, {"step", AStep}}), false);
}

void TPvJournalAppender::TagsRestored(size_t AEntry) {
  FFile->Append(Line({{"type", "restored"}, {"tags", AEntry}}), false);
}

void TPvJournalAppender::Detour(size_t AStep, const std::string& ABetween) {
  FFile->Append(Line({{"type", "via"}, {"step", AStep}, {"path", PathJson(PvAbsolutePath(ABetween))}}), true);
}

void TPvJournalAppender::Undone() {
  FFile->Append(Line({{"type", "undone"}, {"time", PvUtcNow()}}), true);
}
