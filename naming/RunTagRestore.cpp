#include "naming/RunTagRestore.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "id3/PvId3v2.h"
#include "naming/RenameTexts.h"
#include "platform/PvFileSystem.h"
#include "platform/PvUtf8.h"

namespace {

// A recorded frame and the frame of the file that holds its After bytes now.
struct TMatch {
  const TPvJournalFrame* Frame;
  std::optional<size_t> At;
};

// Each recorded frame with After bytes paired with a distinct frame holding them; nothing
// when one of them is no longer there.
std::optional<std::vector<TMatch>> MatchFrames(const TPvJournalTags& AChange, const std::vector<std::string>& ANow) {
  std::vector<bool> Used(ANow.size());
  std::vector<TMatch> Matches;
  for (const TPvJournalFrame& Frame : AChange.Frames) {
    TMatch Match{&Frame, std::nullopt};
    if (Frame.After) {
      size_t I = 0;
      while (I < ANow.size() && (Used[I] || ANow[I] != *Frame.After)) ++I;
      if (I == ANow.size()) return std::nullopt;
      Used[I] = true;
      Match.At = I;
    }
    Matches.push_back(Match);
  }
  return Matches;
}

}  // namespace

TPvFixEncodingPlan JournalledFixEncoding(TPvRunRecorder* AJournal, TPvID3Controller& AController) {
  TPvBeforeFixCommit Record;
  if (AJournal != nullptr)
    Record = [&](const std::vector<TPvFrameBytesChange>& AChanges) {
      TPvJournalTags Tags{AController.FileName(), {}, AController.TagArea()};
      for (const TPvFrameBytesChange& Change : AChanges) Tags.Frames.push_back({Change.ID, Change.Before, Change.After});
      AJournal->RecordTags(Tags);
    };
  return ApplyFixEncoding(AController, Record);
}

TPvId3TagRestorer::TPvId3TagRestorer() : FTag(std::make_unique<TPvID3v2>(nullptr)) {}

TPvId3TagRestorer::~TPvId3TagRestorer() = default;

TPvUndoStatus TPvId3TagRestorer::Restore(const TPvJournalTags& AChange, bool ADryRun, std::u16string& AReason) {
  if (!PvFileExists(AChange.File)) {
    AReason = SPvUndoTagFileGone;
    return TPvUndoStatus::usMissing;
  }
  try {
    FTag->Close();
    FTag->SetFileName(AChange.File);
    FTag->Open();
    // Frames go back exactly as recorded: left to choose, the commit would pick their encodings anew.
    const TPvWriteEncodingScope Keep(*FTag, ifeDontCare);
    const std::optional<std::vector<TMatch>> Matches = MatchFrames(AChange, FTag->FrameBytes());
    if (!Matches) {
      AReason = SPvUndoTagsChangedSince;
      FTag->Close();
      return TPvUndoStatus::usFailed;
    }
    if (ADryRun) {
      FTag->Close();
      return TPvUndoStatus::usPlanned;
    }
    // From the last frame back, so that the places still to fill keep their indexes; frames the
    // command removed go back at the end.
    std::vector<TMatch> InPlace, Appended;
    for (const TMatch& Match : *Matches) (Match.At ? InPlace : Appended).push_back(Match);
    std::sort(InPlace.begin(), InPlace.end(), [](const TMatch& A, const TMatch& B) { return *A.At > *B.At; });
    bool Readable = true;
    for (const TMatch& Match : InPlace) {
      const int At = static_cast<int>(*Match.At);
      delete FTag->Frames().Frames(At);
      if (Match.Frame->Before) Readable = Readable && FTag->InsertFrameFrom(*Match.Frame->Before, At) != nullptr;
    }
    for (const TMatch& Match : Appended)
      if (Match.Frame->Before)
        Readable = Readable && FTag->InsertFrameFrom(*Match.Frame->Before, FTag->Frames().Count()) != nullptr;
    if (!Readable) {
      FTag->Close();
      AReason = SPvUndoTagsUnreadable;
      return TPvUndoStatus::usFailed;
    }
    FTag->Commit(AChange.Area);
    FTag->Close();
    return TPvUndoStatus::usRestored;
  } catch (const std::exception& E) {
    FTag->Close();
    AReason = Utf8ToUtf16(E.what());
    return TPvUndoStatus::usFailed;
  }
}
