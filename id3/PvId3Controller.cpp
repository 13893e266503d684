/*
 * Drives one tag's lifetime: activation that opens or closes it and tells registered clients, the
 * version and encodings used for reading and writing, and the reading and writing states. Each
 * state owns a main stream and may add a reusable temporary stream. Unsynchronisation is applied
 * over either stream, and byte blocks can be read as if they were the current stream. Frames are
 * created, checked, looked up and given unique names here. Frame events mark the tag modified and
 * reach an attached designer only outside update brackets.
 */
#include "id3/PvId3Controller.h"

#include <algorithm>
#include <utility>

#include "id3/PvId3Errors.h"
#include "id3/PvId3SkipFrame.h"

namespace {

// ApplyUnsynchronisation leaves this many leading bytes of the main stream untouched.
constexpr int64_t TagHeaderSize = 10;

bool IsNameChar(char C) {
  // Only ASCII digits, letters and underscore are allowed in component names.
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

std::string NameChars(std::string_view AText) {
  std::string Result;
  // Other characters are dropped rather than replaced, so "A-B" becomes "AB".
  for (char C : AText)
    if (IsNameChar(C)) Result.push_back(C);
  return Result;
}

// Versions 2.2 and 2.3 are treated as old; the encoding setters refuse a new encoding with them.
bool IsOldVersion(TPvID3ForceVersion AVersion) { return AVersion == ifv2_2 || AVersion == ifv2_3; }

bool IsNewEncoding(TPvID3ForceEncoding AEncoding) { return AEncoding == ifeUTF_16BE || AEncoding == ifeUTF_8; }

}  // namespace

// --- Designer --------------------------------------------------------------------------------

TPvID3ControllerDesigner::TPvID3ControllerDesigner(TPvID3Controller* AController) : FController(AController) {
  // A null controller leaves a detached designer. Otherwise any previous designer is deleted and
  // replaced; its destructor clears the link before it is set to this.
  if (FController == nullptr) return;
  delete FController->FDesigner;
  FController->FDesigner = this;
}

TPvID3ControllerDesigner::~TPvID3ControllerDesigner() {
  // The link is cleared only while it still points here, so a designer that has been replaced
  // leaves its successor attached.
  if (FController != nullptr && FController->FDesigner == this) FController->FDesigner = nullptr;
}

// Design brackets are update brackets: ID3Event holds back designer events until the count is zero
// again.
void TPvID3ControllerDesigner::BeginDesign() { FController->BeginUpdate(); }

void TPvID3ControllerDesigner::EndDesign() { FController->EndUpdate(); }

void TPvID3ControllerDesigner::ID3Event(TPvID3Event, TPvID3Frame*) {}

// --- Construction ----------------------------------------------------------------------------

TPvID3Controller::TPvID3Controller(TPvComponent* AOwner)
    : TPvComponent(AOwner),
      FFrames(std::make_unique<TPvID3Frames>(this)),
      FFileInfo(std::make_unique<TPvID3FileInfo>()),
      FHeader(std::make_unique<TPvID3Header>(this)),
      FExtendedHeader(std::make_unique<TPvID3ExtendedHeader>(this)) {}

TPvID3Controller::~TPvID3Controller() {
  // Sets Destroying before Close runs, so code reached from Close can tell the controller is going
  // away.
  BeginDestroy();
  try {
    Close();
  } catch (...) {
    // A destructor must not throw; the frames are freed below anyway.
  }
  // Owned components are freed before the member frames, header and streams are destroyed.
  DestroyComponents();
  if (FDesigner != nullptr) {
    // The designer is unlinked from both sides first, so its destructor does not touch this
    // controller.
    TPvID3ControllerDesigner* Designer = FDesigner;
    FDesigner = nullptr;
    Designer->FController = nullptr;
    delete Designer;
  }
}

// --- Activation ------------------------------------------------------------------------------

void TPvID3Controller::SetActive(bool AValue) {
  if (Loading()) {
    // While loading, only the wish is kept; Loaded applies it once all properties are set.
    FStreamedActive = AValue;
    return;
  }
  if (AValue == FActive) return;
  if (AValue)
    DoOpen();
  else
    DoClose();
  // Clients are told after each real change of state, with the new FActive.
  NotifyClients();
}

void TPvID3Controller::Loaded() {
  TPvComponent::Loaded();
  if (FStreamedActive) SetActive(true);
}

void TPvID3Controller::DoClose() {
  FFrames->Clear();
  FFileInfo->Reset();
  FActive = false;
  FModified = false;
}

void TPvID3Controller::NotifyClients() {
  // A handler may unregister clients; walk a copy.
  const std::vector<TClient> Clients = FClients;
  // Entries without a handler are skipped.
  for (const TClient& C : Clients)
    if (C.Handler) C.Handler(this, FActive);
}

void TPvID3Controller::SetFileName(const std::string& AValue) {
  // Changing the name of an active tag closes it and opens the new file; an inactive tag only
  // stores the name.
  if (AValue == FFileName) return;
  const bool WasActive = FActive;
  Close();
  FFileName = AValue;
  if (WasActive) Open();
}

// An inactive controller reports 0, whatever the header holds.
uint32_t TPvID3Controller::TagSize() const { return FActive ? FHeader->Size() : 0; }

int TPvID3Controller::FrameCount() const { return FFrames->Count(); }

// --- Versions and settings -------------------------------------------------------------------

TPvID3Version TPvID3Controller::Version() const { return VersionFromMajor(FHeader->MajorVersion()); }

void TPvID3Controller::SetVersion(TPvID3Version AValue) {
  // Out-of-range values are clamped before comparing, so asking for a version above 2.4 converts
  // to 2.4.
  if (AValue == iveLowerThan2_2) AValue = ive2_2;
  if (AValue == iveHigherThan2_4) AValue = ive2_4;
  if (AValue == Version()) return;
  // Frames, then header, then extended header are converted, each to the same target.
  FFrames->ChangeToVersion(AValue);
  FHeader->ChangeToVersion(AValue);
  FExtendedHeader->ChangeToVersion(AValue);
}

TPvID3Version TPvID3Controller::ReadVersion() const {
  switch (FReadVersionAs) {
    case ifv2_2: return ive2_2;
    case ifv2_3: return ive2_3;
    case ifv2_4: return ive2_4;
    // A header version below 2.2 is read as 2.2 and one above 2.4 as 2.4.
    case ifvDontCare: {
      const TPvID3Version V = Version();
      if (V == iveLowerThan2_2) return ive2_2;
      if (V == iveHigherThan2_4) return ive2_4;
      return V;
    }
  }
  // Reached only for a value outside the enumeration; Error always throws.
  Error(this, PvID3Msg::UnknownVersion);
}

TPvID3Version TPvID3Controller::WriteVersion() const {
  switch (FWriteVersionAs) {
    case ifv2_2: return ive2_2;
    case ifv2_3: return ive2_3;
    case ifv2_4: return ive2_4;
    case ifvDontCare: {
      const TPvID3Version V = Version();
      // Unlike ReadVersion, any out-of-range header version is written as 2.4, so a tag below 2.2
      // is read as 2.2 but written as 2.4.
      return V == iveLowerThan2_2 || V == iveHigherThan2_4 ? ive2_4 : V;
    }
  }
  Error(this, PvID3Msg::UnknownVersion);
}

void TPvID3Controller::SetReadEncodingAs(TPvID3ForceEncoding AValue) {
  // Checked only against the forced version in place at this call.
  if (IsOldVersion(FReadVersionAs) && IsNewEncoding(AValue)) Error(this, PvID3Msg::EncodingNotSupported);
  FReadEncodingAs = AValue;
}

void TPvID3Controller::SetWriteEncodingAs(TPvID3ForceEncoding AValue) {
  if (IsOldVersion(FWriteVersionAs) && IsNewEncoding(AValue)) Error(this, PvID3Msg::EncodingNotSupported);
  FWriteEncodingAs = AValue;
}

// --- Change tracking and clients -------------------------------------------------------------

void TPvID3Controller::BeginUpdate() { ++FUpdateCount; }

void TPvID3Controller::EndUpdate() {
  // Only the EndUpdate that brings the count back to zero sends a whole-tag change event.
  if (--FUpdateCount == 0) ID3Event(ideID3Change, nullptr);
}

void TPvID3Controller::ID3Event(TPvID3Event AEvent, TPvID3Frame* AFrame) {
  const bool Busy = FState.Contains(icsReading) || FState.Contains(icsWriting);
  // Changes made while reading or writing, as when a tag is loaded, do not mark it modified.
  if ((AEvent == ideFrameChange || AEvent == ideFrameListChange) && !Busy) FModified = true;
  if (FUpdateCount == 0 && FDesigner != nullptr) FDesigner->ID3Event(AEvent, AFrame);
}

void TPvID3Controller::RegisterClient(const void* AClient, TPvID3ActivateHandler AHandler) {
  // Duplicates are kept; UnregisterClient removes only the first entry for a client.
  FClients.push_back({AClient, std::move(AHandler)});
}

void TPvID3Controller::UnregisterClient(const void* AClient) {
  const auto It = std::find_if(FClients.begin(), FClients.end(), [&](const TClient& C) { return C.Client == AClient; });
  if (It != FClients.end()) FClients.erase(It);
}

// --- Stream services -------------------------------------------------------------------------

void TPvID3Controller::BeginState(TPvID3ControllerState AState) {
  // Reading and writing exclude each other and themselves. Each state gets a fresh main stream and
  // an update bracket, so events wait until EndState.
  if (!FState.Empty()) Error(this, PvID3Msg::AlreadyReadingOrWriting);
  FState.Include(AState);
  FStream = std::make_unique<TPvID3Stream>();
  BeginUpdate();
}

void TPvID3Controller::EndState(TPvID3ControllerState AState, const char* AMessage) {
  // If the state is not active this throws before anything is released, so the update bracket
  // stays open.
  if (!FState.Contains(AState)) Error(this, AMessage);
  FState.Exclude(AState);
  // Both streams and the temp flag go together, so a later state starts with no temporary stream.
  FState.Exclude(icsUsingTempStream);
  FStream.reset();
  FTempStream.reset();
  EndUpdate();
}

void TPvID3Controller::BeginReading() { BeginState(icsReading); }

void TPvID3Controller::EndReading() { EndState(icsReading, PvID3Msg::NotReading); }

void TPvID3Controller::BeginWriting() { BeginState(icsWriting); }

void TPvID3Controller::EndWriting() { EndState(icsWriting, PvID3Msg::NotWriting); }

void TPvID3Controller::BeginUseTempStream() {
  if (FState.Contains(icsUsingTempStream)) Error(this, PvID3Msg::AlreadyUsingTempStream);
  // Fails through Stream when no main stream exists, before the flag is set.
  TPvID3Stream& Main = Stream();
  // The temporary buffer is reused between uses; rewinding starts a new content without shrinking
  // it.
  if (!FTempStream) FTempStream = std::make_unique<TPvID3Stream>();
  FState.Include(icsUsingTempStream);
  FTempStream->SetPosition(0);
  FTempStream->CopyEncodingsFrom(Main);
}

void TPvID3Controller::EndUseTempStream() {
  if (!FState.Contains(icsUsingTempStream)) Error(this, PvID3Msg::NotUsingTempStream);
  FState.Exclude(icsUsingTempStream);
}

TPvID3Stream& TPvID3Controller::TempStream() const {
  if (!FTempStream) Error(this, PvID3Msg::NoTempStream);
  return *FTempStream;
}

// The position is the size, so bytes left from an earlier longer use are ignored; 37 bytes written
// after rewinding give 37.
int32_t TPvID3Controller::TempStreamSize() const { return static_cast<int32_t>(TempStream().Position()); }

void TPvID3Controller::FillTempStreamRemovingUnsync(int32_t ASize) {
  if (FState.Contains(icsUsingTempStream)) Error(this, PvID3Msg::AlreadyUsingTempStream);
  TPvID3Stream& Main = Stream();
  if (!FTempStream) FTempStream = std::make_unique<TPvID3Stream>();
  FTempStream->SetPosition(0);
  // Copies ASize bytes from the main stream's position into the rewound temporary stream without
  // setting the temp flag.
  CopyRemovingUnsync(Main, *FTempStream, ASize);
}

void TPvID3Controller::WriteTempStream() {
  TPvID3Stream& Temp = TempStream();
  // Only the written part, up to TempStreamSize, goes to the main stream.
  Stream().WriteBytes(std::string_view(reinterpret_cast<const char*>(Temp.Memory()),
                                       static_cast<size_t>(TempStreamSize())));
}

void TPvID3Controller::ApplyUnsynchronisation() {
  TPvMemoryStream Unsynced;
  // In temp mode the whole written part is re-encoded in place from offset 0. Writing from the
  // start leaves the position, and so TempStreamSize, at the new length.
  if (FState.Contains(icsUsingTempStream)) {
    TPvID3Stream& Temp = TempStream();
    const int32_t Size = TempStreamSize();
    Temp.SetPosition(0);
    CopyApplyingUnsync(Temp, Unsynced, Size);
    Temp.SetPosition(0);
    Temp.WriteBytes(Unsynced.Bytes());
    return;
  }
  TPvID3Stream& Main = Stream();
  // With no bytes after the header there is nothing to unsynchronise.
  if (Main.Size() <= TagHeaderSize) return;
  Main.SetPosition(TagHeaderSize);
  CopyApplyingUnsync(Main, Unsynced, static_cast<int32_t>(Main.Size() - TagHeaderSize));
  // The stream is cut back to the header before the copy is written, so no old bytes remain after
  // it. A 110-byte stream has its 100 bytes after the header encoded, is cut to 10, and gets the
  // encoded bytes appended.
  Main.SetSize(TagHeaderSize);
  Main.SetPosition(TagHeaderSize);
  Main.WriteBytes(Unsynced.Bytes());
}

void TPvID3Controller::ReadFromBytes(std::string_view ABytes, const std::function<void(TPvID3Stream&)>& ARead) {
  TPvID3Stream Bytes;
  // The byte stream takes the current stream's encodings, so its text is read the same way.
  Bytes.CopyEncodingsFrom(CurrentStream());
  Bytes.WriteBytes(ABytes);
  Bytes.SetPosition(0);
  // The previous byte stream is kept and restored on both paths, so nested calls unwind correctly.
  // The pointer to the local stream lives only during ARead.
  TPvID3Stream* const Kept = std::exchange(FBytesStream, &Bytes);
  try {
    ARead(Bytes);
  } catch (...) {
    FBytesStream = Kept;
    throw;
  }
  FBytesStream = Kept;
}

TPvID3Stream& TPvID3Controller::CurrentStream() {
  // Priority: a byte block being read, then the temporary stream while in use, then the main
  // stream.
  if (FBytesStream != nullptr) return *FBytesStream;
  if (FState.Contains(icsUsingTempStream)) return TempStream();
  return Stream();
}

TPvID3Stream& TPvID3Controller::Stream() {
  if (!FStream) Error(this, PvID3Msg::NoStream);
  return *FStream;
}

// --- Error routine ---------------------------------------------------------------------------

void TPvID3Controller::Error(const TPvComponent* AComponent, std::string_view AMessage) const {
  // Always throws; a named component's name prefixes the message.
  if (AComponent != nullptr && !AComponent->Name().empty())
    throw EPvID3Error(PvFormat(PvID3Msg::NamedError, {AComponent->Name(), AMessage}));
  throw EPvID3Error(std::string(AMessage));
}

void TPvID3Controller::ErrorFmt(const TPvComponent* AComponent, std::string_view AFormat,
                                std::initializer_list<TPvFormatArg> AArgs) const {
  Error(AComponent, PvFormat(AFormat, AArgs));
}

// --- Frame services --------------------------------------------------------------------------

TPvID3FrameClass TPvID3Controller::GetFrameClass(TPvID3FrameID AFrameID) const { return FrameClassOf(AFrameID); }

TPvID3Frame* TPvID3Controller::AddFrame(TPvID3FrameID AFrameID) {
  const bool Reading = FState.Contains(icsReading);
  // Frames may be added while reading even before the controller is active.
  if (!FActive && !Reading) Error(this, PvID3Msg::ControllerNotActive);
  const TPvID3FrameClass Class = GetFrameClass(AFrameID);
  std::unique_ptr<TPvID3Frame> Frame(Class->Create(this, AFrameID, {}));
  try {
    Frame->SetName(MakeFrameName(AFrameID, Class));
    Frame->SetController(this);
  } catch (const EPvException&) {
    // While reading, a naming failure drops the frame, which the unique_ptr frees, and returns
    // null; outside reading the error propagates.
    if (Reading) return nullptr;
    throw;
  }
  return Frame.release();
}

bool TPvID3Controller::CanAddFrame(TPvID3FrameID AFrameID) const {
  // Reading accepts any frame, so a stored tag loads even where the class rule would refuse
  // another one.
  if (FState.Contains(icsReading)) return true;
  // The class hook takes a non-const controller, hence the cast.
  return GetFrameClass(AFrameID)->CanAddFrame(const_cast<TPvID3Controller*>(this), AFrameID);
}

void TPvID3Controller::CheckFrameClass(TPvID3FrameClass AFrameClass, TPvID3FrameID AFrameID) const {
  if (AFrameClass == GetFrameClass(AFrameID)) return;
  // A null class is reported with an empty name.
  ErrorFmt(this, PvID3Msg::FrameClassMismatch,
           {AFrameClass != nullptr ? AFrameClass->Name : "", FrameIDToText(AFrameID, 4)});
}

bool TPvID3Controller::HasFrame(TPvID3FrameID AFrameID) const { return FFrames->FindFrame(AFrameID) != nullptr; }

bool TPvID3Controller::FindFirstFrame(TPvID3FrameID AFrameID, TPvID3Frame*& AFrame) const {
  AFrame = nullptr;
  return FindNextFrame(AFrameID, AFrame);
}

bool TPvID3Controller::FindNextFrame(TPvID3FrameID AFrameID, TPvID3Frame*& AFrom) const {
  // A null AFrom starts the scan at the first frame; otherwise it resumes after AFrom.
  const int Start = AFrom == nullptr ? 0 : FFrames->IndexOf(AFrom) + 1;
  for (int I = Start; I < FFrames->Count(); ++I) {
    if (FFrames->Frames(I)->FrameID() == AFrameID) {
      AFrom = FFrames->Frames(I);
      return true;
    }
  }
  // AFrom is null after the last match, so a FindFirstFrame and FindNextFrame loop ends on false.
  AFrom = nullptr;
  return false;
}

uint32_t TPvID3Controller::GetFrameCountFor(TPvID3FrameID AFrameID) const {
  uint32_t Count = 0;
  for (int I = 0; I < FFrames->Count(); ++I)
    if (FFrames->Frames(I)->FrameID() == AFrameID) ++Count;
  return Count;
}

void TPvID3Controller::EnsureExists(const TPvID3FrameIDs& AFrameIDs) {
  if (!FActive) Error(this, PvID3Msg::ControllerNotActive);
  for (size_t I = 0; I < PvID3FrameIDCount; ++I) {
    const auto ID = static_cast<TPvID3FrameID>(I);
    // Frames whose class is the skip frame are never created here, even when listed.
    if (AFrameIDs.Contains(ID) && !HasFrame(ID) && GetFrameClass(ID) != &TPvID3SkipFrame::ClassInfo)
      AddFrame(ID);
  }
}

std::string TPvID3Controller::MakeFrameName(TPvID3FrameID AFrameID, TPvID3FrameClass AFrameClass) const {
  std::string Base = NameChars(FrameIDToText(AFrameID, 4));
  // A base that is empty or starts with a digit gets the class name before it, minus a leading T,
  // or "Frame" with no class; base "9X" with class "TPvID3SkipFrame" becomes "PvID3SkipFrame9X".
  if (Base.empty() || (Base[0] >= '0' && Base[0] <= '9')) {
    std::string Prefixed = (AFrameClass != nullptr ? AFrameClass->Name : "Frame") + Base;
    if (!Prefixed.empty() && Prefixed[0] == 'T') Prefixed.erase(0, 1);
    Base = NameChars(Prefixed);
  }
  // Numbers found taken stay taken until a component goes: the search for a free one starts
  // after them, so a tag of many like frames is named in constant time per frame.
  if (FNameNumbersAt != RemovalCount()) {
    // A removal may have freed a lower number, so all remembered numbers are dropped and the count
    // noted.
    FNameNumbers.clear();
    FNameNumbersAt = RemovalCount();
  }
  // Numbers start at 1 for each base. Next stays on the number it returns; the following call
  // finds that name taken once SetName has used it and moves on.
  int& Next = FNameNumbers.try_emplace(Base, 1).first->second;
  for (;; ++Next) {
    // Joined by hand: formatting took a third of a tag's reading time.
    const std::string Candidate = Name() + Base + (Next < 2 ? std::string() : std::to_string(Next));
    if (FindComponent(Candidate) == nullptr) return Candidate;
  }
}
