#include "id3/PvId3Frames.h"

#include <algorithm>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Frame.h"
#include "id3/PvId3Stream.h"
#include "id3/PvId3SyncSafe.h"
#include "id3/PvId3TermFinder.h"
#include "platform/PvFormat.h"

TPvID3Frames::TPvID3Frames(TPvID3Controller* AController) : TPvID3Base(AController) { Reset(); }

TPvID3Frames::~TPvID3Frames() { Clear(); }

void TPvID3Frames::SetFrames(int AIndex, const TPvID3Frame* AFrame) { Frames(AIndex)->Assign(AFrame); }

void TPvID3Frames::NotifyListChanged() {
  TPvID3Controller* C = Controller();
  if (C != nullptr && !C->Destroying()) C->ID3Event(ideFrameListChange, nullptr);
}

void TPvID3Frames::CheckCanAdd(TPvID3FrameID AFrameID) {
  TPvID3Controller* C = Controller();
  if (C != nullptr && !C->CanAddFrame(AFrameID))
    throw EPvID3Error(PvFormat(PvID3Msg::TagAlreadyContains, {FrameIDToText(AFrameID, 4)}));
}

void TPvID3Frames::Add(TPvID3Frame* AFrame) {
  if (AFrame == nullptr || AFrame->FFrames == this) return;
  CheckCanAdd(AFrame->FrameID());
  if (AFrame->FFrames != nullptr) AFrame->FFrames->Remove(AFrame);
  FList.push_back(AFrame);
  AFrame->FFrames = this;
  AFrame->FController = Controller();
  NotifyListChanged();
}

void TPvID3Frames::Remove(TPvID3Frame* AFrame) {
  const auto It = std::find(FList.begin(), FList.end(), AFrame);
  if (AFrame == nullptr || It == FList.end()) return;
  FList.erase(It);
  AFrame->FFrames = nullptr;
  NotifyListChanged();
}

void TPvID3Frames::Clear() {
  if (FList.empty()) return;
  while (!FList.empty()) {
    TPvID3Frame* Last = FList.back();
    Last->FFrames = nullptr;  // so that it does not take itself out of a list being emptied
    FList.pop_back();
    delete Last;
  }
  NotifyListChanged();
}

int TPvID3Frames::IndexOf(const TPvID3Frame* AFrame) const {
  const auto It = std::find(FList.begin(), FList.end(), AFrame);
  return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

TPvID3Frame* TPvID3Frames::FindFrame(TPvID3FrameID AFrameID) const {
  for (TPvID3Frame* F : FList)
    if (F->FrameID() == AFrameID) return F;
  return nullptr;
}

TPvID3Frame* TPvID3Frames::FindFrame(const std::string& AFrameName) const {
  for (TPvID3Frame* F : FList)
    if (PvID3Collation::SameText<char>(F->FrameName(), AFrameName)) return F;
  return nullptr;
}

TPvID3Frame* TPvID3Frames::FrameByID(TPvID3FrameID AFrameID) const {
  TPvID3Frame* F = FindFrame(AFrameID);
  if (F == nullptr) Controller()->Error(Controller(), PvID3Msg::FrameNotFound);
  return F;
}

TPvID3Frame* TPvID3Frames::FrameByName(const std::string& AFrameName) const {
  TPvID3Frame* F = FindFrame(AFrameName);
  if (F == nullptr) Controller()->Error(Controller(), PvID3Msg::FrameNotFound);
  return F;
}

void TPvID3Frames::GetFrameNames(std::vector<std::string>& AList) const {
  AList.clear();
  for (const TPvID3Frame* F : FList) AList.push_back(F->FrameName());
}

TPvID3FrameIDs TPvID3Frames::GetFrameIDs() const {
  TPvID3FrameIDs Result;
  for (const TPvID3Frame* F : FList) Result.Include(F->FrameID());
  return Result;
}

bool TPvID3Frames::CheckIsUnique(const TPvID3Frame* AFrame) const {
  if (AFrame == nullptr || AFrame->IsEmpty()) return true;
  const int Index = IndexOf(AFrame);
  for (int I = 0; I < Index; ++I) {
    const TPvID3Frame* Earlier = FList[static_cast<size_t>(I)];
    if (Earlier->FrameID() == AFrame->FrameID() && Earlier->HasSameIdentityAs(AFrame)) return false;
  }
  return true;
}

bool TPvID3Frames::CheckFrames(TPvID3HandleError AHandleError) {
  for (int I = 0; I < Count(); ++I)
    if (!Frames(I)->CheckFrame(AHandleError)) return false;
  for (int I = Count() - 1; I >= 0; --I) {
    TPvID3Frame* F = Frames(I);
    if (F->IsUnique()) continue;
    CheckRoutineResult(
        *F, false, AHandleError, [&] { delete F; }, [] { return std::string(PvID3Msg::DuplicateFrame); });
    if (AHandleError == heBoolean) return false;
  }
  return true;
}

void TPvID3Frames::RemoveEmptyFrames() {
  for (int I = Count() - 1; I >= 0; --I) {
    TPvID3Frame* F = Frames(I);
    // A body kept as stored (compressed, encrypted) leaves the frame's fields empty.
    if (F->IsEmpty() && !F->HasOpaqueBody()) delete F;
  }
}

void TPvID3Frames::MoveFrame(TPvID3Frame* AFrame, int ANewIndex) {
  const int Old = IndexOf(AFrame);
  if (Old < 0) return;
  ANewIndex = std::clamp(ANewIndex, 0, Count() - 1);
  if (ANewIndex == Old) return;
  FList.erase(FList.begin() + Old);
  FList.insert(FList.begin() + ANewIndex, AFrame);
  NotifyListChanged();
}

namespace {

// Whether a frame may begin at APos of a tag whose frames end at AEnd: the tag's end,
// padding (a zero byte where an identifier would start), a header whose identifier is well
// formed, or a chain of headers whose sizes fit that leads to one of those (several frames
// with malformed identifiers in a row). The chain is followed for a bounded number of frames.
bool FrameMayStartAt(TPvID3Stream& AStream, int64_t APos, int64_t AEnd, int AIDLength, int32_t AHeaderSize,
                     bool ASyncSafe) {
  constexpr int CChainedFrames = 64;
  for (int Step = 0; Step < CChainedFrames; ++Step) {
    if (APos == AEnd) return true;
    if (APos > AEnd) return false;
    AStream.Load(std::min(APos + AHeaderSize, AEnd));
    const uint8_t* P = AStream.Memory() + APos;
    if (P[0] == 0) return true;
    if (AEnd - APos < AHeaderSize) return false;
    if (std::all_of(P, P + AIDLength, [](uint8_t C) { return IsFrameIDChar(static_cast<char>(C)); })) return true;
    const size_t SizeBytes = AIDLength == 3 ? 3 : 4;
    int64_t Size = 0;
    if (ASyncSafe) {
      Size = static_cast<int64_t>(PvDecodeSyncSafe(P + AIDLength, SizeBytes));
    } else {
      for (size_t I = 0; I < SizeBytes; ++I) Size = Size << 8 | P[AIDLength + I];
    }
    APos += AHeaderSize + Size;
  }
  return false;
}

}  // namespace

// Frames are walked by their sizes. An identifier that is malformed but whose size leads to
// another frame (or the end) is kept as stored; a 2.4 size that only leads there read as a
// plain integer is taken so (a bug of several writers). Where the walk finds neither frames
// nor padding it stops, and the controller refuses to commit what it could not read.
void TPvID3Frames::Read() {
  TPvID3Controller* C = Controller();
  const TPvID3Version V = C->Version();
  const int IDLength = FrameIDLength(V);
  const int32_t HeaderSize = V <= ive2_2 ? 6 : 10;
  TPvID3Stream& S = CurrentStream();
  const int64_t End = S.Size();
  bool PlainSizes = false;
  while (End - S.Position() >= HeaderSize) {
    const int64_t Start = S.Position();
    S.Load(Start + HeaderSize);
    const uint8_t* H = S.Memory() + Start;
    // The rest is padding.
    if (H[0] == 0) break;
    const std::string Text(reinterpret_cast<const char*>(H), static_cast<size_t>(IDLength));
    const TPvID3FrameID ID = TextToFrameID(Text);
    int64_t Size = 0;
    bool Plain = false;
    if (V == ive2_2) {
      Size = int64_t{H[3]} << 16 | int64_t{H[4]} << 8 | H[5];
    } else {
      const int64_t Fixed = int64_t{H[4]} << 24 | int64_t{H[5]} << 16 | int64_t{H[6]} << 8 | H[7];
      Size = Fixed;
      if (V == ive2_4) {
        const auto SyncSafe = static_cast<int64_t>(PvDecodeSyncSafe(H + 4, 4));
        const bool SyncSafeValid = PvIsSyncSafe(H + 4, 4);
        const auto Leads = [&](int64_t ASize) {
          return FrameMayStartAt(S, Start + HeaderSize + ASize, End, IDLength, HeaderSize, !PlainSizes);
        };
        Size = SyncSafe;
        if (SyncSafe != Fixed) {
          const bool SafeLeads = SyncSafeValid && Leads(SyncSafe);
          Plain = (PlainSizes || !SafeLeads) && Leads(Fixed);
          if (!Plain && !SafeLeads && !SyncSafeValid) Plain = true;  // no other reading
          if (Plain) Size = Fixed;
        }
      }
    }
    const int64_t FrameEnd = Start + HeaderSize + Size;
    if (FrameEnd > End) {
      // A tag cut short by the file's end ends here; in a whole tag this is damage.
      if (C->TagPastEnd()) break;
      C->SetUnreadRest();
      C->AddWarning(PvFormat(PvID3Warning::UnreadRest, {End - Start}));
      break;
    }
    const bool Malformed = ID == fiErrorFrame || ID == fiPaddingFrame;
    if (Malformed && !FrameMayStartAt(S, FrameEnd, End, IDLength, HeaderSize, V == ive2_4 && !PlainSizes)) {
      C->SetUnreadRest();
      C->AddWarning(PvFormat(PvID3Warning::UnreadRest, {End - Start}));
      break;
    }
    TPvID3Frame* F = C->AddFrame(Malformed ? fiUnknownFrame : ID);
    if (F == nullptr) {
      C->SetUnreadRest();
      C->AddWarning(PvFormat(PvID3Warning::UnreadRest, {End - Start}));
      break;
    }
    if (Plain) {
      PlainSizes = true;
      C->AddWarning(PvID3Warning::PlainFrameSizes);
    }
    if (Malformed) {
      C->AddWarning(PvID3Warning::MalformedFrameID);
      F->FFrameIDStr = Text;
    } else if (ID == fiUnknownFrame) {
      // A known identifier made the frame already; only an unknown one keeps its text.
      F->SetFrameName(Text);
    }
    S.SetPosition(Start + IDLength);
    F->Read(Plain);
    S.SetPosition(FrameEnd);
  }
}

void TPvID3Frames::Write() {
  for (TPvID3Frame* F : FList) F->Write();
}

void TPvID3Frames::ChangeToVersion(TPvID3Version ANewVersion) {
  if (ANewVersion != ive2_2 && ANewVersion != ive2_3 && ANewVersion != ive2_4)
    Controller()->Error(Controller(), PvID3Msg::VersionNotSupported);
  // Frames added on the way are appended and not visited.
  for (int I = Count() - 1; I >= 0; --I) Frames(I)->AdaptToVersion(ANewVersion);
  for (int I = Count() - 1; I >= 0; --I) {
    TPvID3Frame* F = Frames(I);
    // The 2.2 layout cannot carry a compressed or encrypted body.
    const bool Held = F->IsVersionSupported(ANewVersion) || F->FReadVersion == ANewVersion;
    if (!Held || (ANewVersion == ive2_2 && F->HasOpaqueBody())) delete F;
  }
}

void TPvID3Frames::Assign(const TPvPersistent* ASource) {
  const auto* Source = dynamic_cast<const TPvID3Frames*>(ASource);
  if (Source == nullptr) {
    TPvID3Base::Assign(ASource);
    return;
  }
  if (Source == this) return;
  Clear();
  for (const TPvID3Frame* From : Source->FList) {
    TPvID3Frame* F = Controller()->AddFrame(From->FrameID());
    if (F == nullptr) continue;
    F->FFrameIDStr = From->FFrameIDStr;
    F->Assign(From);
  }
}
