#include "naming/run/RunTagRestore.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "id3/PvId3v2.h"
#include "naming/run/RenameTexts.h"
#include "naming/run/RunJournal.h"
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

// Each frame's identifier and its bytes as a commit would write them now.
using TFrameList = std::vector<std::pair<std::string, std::string>>;

TFrameList FrameList(TPvID3Controller& AController) {
  const std::vector<std::string> Bytes = AController.FrameBytes();
  TFrameList Frames;
  for (int I = 0; I < AController.Frames().Count(); ++I)
    Frames.emplace_back(AController.Frames().Frames(I)->FrameName(), Bytes.at(static_cast<size_t>(I)));
  return Frames;
}

// The frames whose bytes are not in both lists: a frame gone and a new frame of its identifier
// make one changed frame, which undo puts back in its place; the others were added or removed.
std::vector<TPvJournalFrame> ChangedFrames(const TFrameList& ABefore, const TFrameList& AAfter) {
  std::vector<bool> BeforeKept(ABefore.size()), AfterKept(AAfter.size());
  for (size_t A = 0; A < AAfter.size(); ++A)
    for (size_t B = 0; B < ABefore.size(); ++B)
      if (!BeforeKept[B] && ABefore[B].second == AAfter[A].second) {
        BeforeKept[B] = AfterKept[A] = true;
        break;
      }
  std::vector<TPvJournalFrame> Changes;
  for (size_t A = 0; A < AAfter.size(); ++A) {
    if (AfterKept[A]) continue;
    TPvJournalFrame& Change = Changes.emplace_back(TPvJournalFrame{AAfter[A].first, std::nullopt, AAfter[A].second});
    for (size_t B = 0; B < ABefore.size(); ++B)
      if (!BeforeKept[B] && ABefore[B].first == AAfter[A].first) {
        BeforeKept[B] = true;
        Change.Before = ABefore[B].second;
        break;
      }
  }
  for (size_t B = 0; B < ABefore.size(); ++B)
    if (!BeforeKept[B]) Changes.push_back({ABefore[B].first, ABefore[B].second, std::nullopt});
  return Changes;
}

}  // namespace

bool JournalledTagChange(TPvRunRecorder* AJournal, TPvID3Controller& AController,
                         const std::function<void()>& AChange) {
  // The area first: the commit may make it grow, and undo gives the file its old size back.
  const int64_t Area = AController.TagArea();
  const TFrameList Before = FrameList(AController);
  AChange();
  // What the commit drops or mends is recorded too, so that undo gives back every frame.
  AController.PrepareCommit();
  const std::vector<TPvJournalFrame> Changes = ChangedFrames(Before, FrameList(AController));
  if (Changes.empty()) return false;
  if (AJournal != nullptr) AJournal->RecordTags({AController.FileName(), Changes, Area});
  AController.Commit();
  return true;
}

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
    // A file that had no tag gets none back, rather than an empty one.
    if (AChange.Area == 0 && FTag->Frames().Count() == 0) FTag->Erase();
    else FTag->Commit(AChange.Area);
    FTag->Close();
    return TPvUndoStatus::usRestored;
  } catch (const std::exception& E) {
    FTag->Close();
    AReason = Utf8ToUtf16(E.what());
    return TPvUndoStatus::usFailed;
  }
}
