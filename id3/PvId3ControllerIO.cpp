// The controller's file I/O: activation reads the tag and the audio information, Commit
// writes the tag back, Erase removes it. The file is open only while it is read or written.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3SyncSafe.h"
#include "id3/PvId3v1.h"
#include "platform/PvTempFile.h"

namespace {

constexpr int32_t CHeaderSize = 10;
constexpr int32_t CFooterSize = 10;
constexpr uint8_t CFooterBit = 0x10;
constexpr int64_t CMinPadding = 2048;
constexpr int64_t CAreaUnit = 2048;
// Above this a tag size is checked against the file before its buffer is made, so that a
// damaged header costs no large allocation.
constexpr int64_t CCheckedTagSize = 1 << 20;

// Loading in steps reads from a stream that lives only as long as the read.
struct TLoadingGuard {
  TPvID3Stream& FStream;
  ~TLoadingGuard() { FStream.EndLoading(); }
};

// The audio information has looked at the file's end unless the audio ended it early.
std::string ID3v1TextOf(const TPvID3FileInfo& AInfo, TPvStream& AStream) {
  if (AInfo.ID3v1Checked()) return AInfo.HasID3v1Tag() ? TPvID3v1::TextOf(AInfo.ID3v1Tag()) : std::string();
  TPvID3v1Buffer Bytes;
  const int64_t Size = AStream.Size();
  if (Size < ID3v1TagSize) return {};
  AStream.SetPosition(Size - ID3v1TagSize);
  if (AStream.Read(Bytes.data(), ID3v1TagSize) < ID3v1TagSize || !IsID3v1Tag(Bytes)) return {};
  return TPvID3v1::TextOf(Bytes);
}

// The tag area a 10-byte header declares (footer included), 0 when it is no ID3v2 header.
int64_t DeclaredArea(const char* AHeader) {
  const auto* B = reinterpret_cast<const uint8_t*>(AHeader);
  if (std::memcmp(B, "ID3", 3) != 0) return 0;
  auto Size = static_cast<int64_t>(PvDecodeSyncSafe(B + 6, 4));
  // A footer left behind the new tag would announce a tag that is not there.
  if (B[3] == 4 && (B[5] & CFooterBit) != 0) Size += CFooterSize;
  return Size + CHeaderSize;
}

int64_t ReadAt(TPvStream& AStream, int64_t AOffset, void* ABuffer, int64_t ACount) {
  AStream.SetPosition(AOffset);
  return AStream.Read(ABuffer, ACount);
}

std::string_view StreamBytes(TPvID3Stream& AStream) {
  return {reinterpret_cast<const char*>(AStream.Memory()), static_cast<size_t>(AStream.Size())};
}

}  // namespace

// --- Reading ---------------------------------------------------------------------------------

void TPvID3Controller::DoOpen() {
  {
    TPvFileStream File(FFileName, TPvFileMode::fmOpenRead);
    FReadIdentity = File.Identity();
    ReadTagInItsCodePage(File);
  }
  FActive = true;
  if (FReadVersionAs != ifvDontCare) FFrames->ChangeToVersion(ReadVersion());
}

TPvAnsiCodePage TPvID3Controller::TextCodePage() const {
  return FCodePage ? FCodePage->Page : CodePageSetting().value_or(TPvAnsiCodePage::cpWindows1251);
}

// Under auto the tag is read in the most common page first, its 8-bit text noted as stored;
// only a file whose text proves to be in another page is read a second time.
void TPvID3Controller::ReadTagInItsCodePage(TPvStream& AStream) {
  FCodePage.reset();
  const std::optional<TPvAnsiCodePage> Setting = CodePageSetting();
  const TPvAnsiCodePage First = Setting.value_or(TPvAnsiCodePage::cpWindows1251);
  std::string Text;
  {
    const TPvCodePageScope Scope(First, &Text);
    ReadTag(AStream);
  }
  Text += ID3v1TextOf(*FFileInfo, AStream);
  if (Setting) {
    if (!IsPlainAscii(Text)) FCodePage = TPvCodePageGuess{*Setting, 1.0};
    return;
  }
  FCodePage = DetectCodePage(Text);
  if (FCodePage && FCodePage->Page != First) {
    AStream.SetPosition(0);
    const TPvCodePageScope Scope(FCodePage->Page);
    ReadTag(AStream);
  }
}

// A file stream costs one system call per read here: the header, the body, then the audio
// information's own reads.
void TPvID3Controller::ReadTag(TPvStream& AStream) {
  InState(&TPvID3Controller::BeginReading, &TPvID3Controller::EndReading, [&] {
    FHeader->Reset();
    FExtendedHeader->Reset();
    FFrames->Reset();
    FFileInfo->Reset();
    FWarnings.clear();
    FUnreadRest = false;
    FTagPastEnd = false;
    FWalkEnd = 0;
    char HeaderBytes[CHeaderSize];
    if (AStream.Read(HeaderBytes, CHeaderSize) < CHeaderSize) return;
    TPvID3Stream& S = Stream();
    S.WriteBytes(std::string_view(HeaderBytes, CHeaderSize));
    S.SetPosition(0);
    FHeader->Read();
    if (!FHeader->HasTag()) {
      FFileInfo->Read(AStream, 0);
      return;
    }
    const auto Size = static_cast<int32_t>(FHeader->Size());
    const TPvID3Version V = Version();
    const int64_t FileSize = AStream.Size();
    const int64_t Declared = DeclaredArea(HeaderBytes);
    // A size past the file's end, corrupt or cut short: the frames before the end are read.
    const bool BeyondFile = Declared > FileSize;
    FTagPastEnd = BeyondFile;
    if (BeyondFile) AddWarning(PvID3Warning::TagPastEnd);
    const auto Held = static_cast<int32_t>(std::min<int64_t>(Size, FileSize - CHeaderSize));
    FWalkEnd = CHeaderSize;
    if (V == ive2_2 || V == ive2_3 || V == ive2_4) {
      S.InitAllowedEncodings(ReadVersion(), ReadEncodingAs());
      // The frames ask for their bytes as they come, so the padding after them is not read.
      S.BeginLoading(AStream, Held);
      const TLoadingGuard Guard{S};
      // In 2.4 the header's flag tells that every frame is unsynchronised on its own; the
      // frames undo it one by one, since each frame's size counts its stored bytes.
      const bool WholeTagUnsynced = FHeader->Flags().Contains(hfUnsynchronisation) && V != ive2_4;
      if (WholeTagUnsynced) {
        S.Load(Held);
        S.EndLoading();
        S.SetSize(RemoveUnsync(S.Memory(), Held));
      }
      if (FHeader->Flags().Contains(hfExtendedHeader)) {
        S.Load(4);  // its size; the rest comes with its window
        FExtendedHeader->Read();
      }
      FFrames->Read();
      // Positions in an unsynchronised tag are not file offsets; its bytes hold no sync.
      if (!WholeTagUnsynced) FWalkEnd += S.Position();
    }
    int64_t AudioStart = Declared;
    if (BeyondFile) {
      AudioStart = TPvID3FileInfo::FindAudio(AStream, FWalkEnd, FileSize);
      if (AudioStart < 0) AudioStart = FileSize;
    } else if (char Next[CHeaderSize]; ReadAt(AStream, Declared, Next, CHeaderSize) == CHeaderSize) {
      // A second tag right after the first is no audio either.
      if (const int64_t Stacked = DeclaredArea(Next); Stacked > 0) {
        AddWarning(PvID3Warning::StackedTag);
        AudioStart += Stacked;
      }
    }
    FFileInfo->Read(AStream, AudioStart, FileSize);
  });
}

int64_t TPvID3Controller::GetTagSize(TPvStream& AStream) {
  char B[CHeaderSize];
  if (AStream.Read(B, CHeaderSize) < CHeaderSize) return 0;
  return DeclaredArea(B);
}

int64_t TPvID3Controller::TagArea(TPvStream& AStream) {
  const int64_t Start = AStream.Position();
  const int64_t Declared = GetTagSize(AStream);
  const int64_t FileSize = AStream.Size();
  if (Declared <= FileSize - Start) return Declared;
  // Measured as a read measures it: the frames are walked, the audio looked for after them.
  int64_t WalkEnd = CHeaderSize;
  try {
    TPvID3Controller Probe(nullptr);
    AStream.SetPosition(Start);
    Probe.ReadTag(AStream);
    WalkEnd = Probe.FWalkEnd;
  } catch (const EPvException&) {
    // A frame that fails to read ends the walk; the search then starts at the frames.
  }
  const int64_t Audio = TPvID3FileInfo::FindAudio(AStream, Start + WalkEnd, FileSize);
  if (Audio < 0) throw EPvID3Error(PvID3Msg::NoAudioAfterTag);
  return Audio - Start;
}

void TPvID3Controller::AddWarning(std::string_view AText) {
  if (std::find(FWarnings.begin(), FWarnings.end(), AText) == FWarnings.end()) FWarnings.emplace_back(AText);
}

// --- Writing ---------------------------------------------------------------------------------

int64_t TPvID3Controller::CalcPadding(int64_t AOld, int64_t ANew) {
  int64_t Padding = CMinPadding;
  if (AOld > 0) {
    int64_t Area = AOld;
    while (Area <= ANew) Area += Area / 2 + 1;
    Padding = std::max(Area - ANew, CMinPadding);
  }
  return (ANew + Padding + CAreaUnit - 1) / CAreaUnit * CAreaUnit - ANew;
}

int64_t TPvID3Controller::TagArea() const {
  if (!FActive || !FHeader->HasTag()) return 0;
  // Measured as a write measures it: a size that runs past the file's end is no area to give back.
  TPvFileStream File(FFileName, TPvFileMode::fmOpenRead);
  return TagArea(File);
}

void TPvID3Controller::Commit(std::optional<int64_t> AArea) {
  PrepareCommit();
  WriteTag(AArea);
  FModified = false;
}

void TPvID3Controller::PrepareCommit() {
  if (!FActive) Error(nullptr, PvID3Msg::ControllerNotActive);
  if (FUnreadRest) Error(this, PvID3Msg::TagNotWalked);
  if (FOptions.Contains(coRemoveEmptyFrames)) FFrames->RemoveEmptyFrames();
  FFrames->CheckFrames(FOptions.Contains(coAutoCorrect) ? heAutoCorrect : heRaise);
}

// The whole tag area is built in memory before the file is touched, so a tag that cannot be
// built leaves the file as it was.
void TPvID3Controller::WriteTag(std::optional<int64_t> AArea) {
  const TPvCodePageScope Page(TextCodePage());
  InState(&TPvID3Controller::BeginWriting, &TPvID3Controller::EndWriting, [&] {
    TPvID3Stream& S = Stream();
    const TPvID3Version V = WriteVersion();
    S.InitAllowedEncodings(V, WriteEncodingAs());
    FHeader->Write();
    if (FHeader->Flags().Contains(hfExtendedHeader)) FExtendedHeader->Write();
    FFrames->Write();
    // A 2.4 tag was unsynchronised frame by frame as the frames wrote themselves.
    if (FHeader->Flags().Contains(hfUnsynchronisation) && V != ive2_4) ApplyUnsynchronisation();

    TPvFileStream File(FFileName, TPvFileMode::fmOpenReadWrite);
    if (File.Identity() != FReadIdentity) throw EPvID3FileChanged(FFileName);
    PvRemoveStaleTempFiles(PvReplacementTarget(FFileName));
    const int64_t Old = TagArea(File);
    const int64_t Data = S.Size();
    // An area asked for is given as it is, also without padding: the file had it so.
    const bool AreaAskedFor = AArea && *AArea >= Data;
    int64_t Padding = (AreaAskedFor ? *AArea : Old) - Data;
    if (Padding < 1 && !AreaAskedFor) Padding = CalcPadding(Old, Data);
    const int64_t Total = Data + Padding;

    // The header keeps its old size until the file holds the new one.
    const uint32_t KeptSize = FHeader->Size();
    try {
      S.SetPosition(Data);
      S.WritePadding(static_cast<int32_t>(Padding));
      SetHeaderSize(static_cast<uint32_t>(std::min<int64_t>(Total - CHeaderSize, UINT32_MAX)));
      S.SetPosition(0);
      FHeader->Write();
      FExtendedHeader->WritePaddingSize(static_cast<uint32_t>(Padding));
      if (Total != Old) {
        FReadIdentity = ChangeTagSize(FFileName, StreamBytes(S), &FReadIdentity);
      } else {
        // The audio after the old area is not touched on this path.
        File.SetPosition(0);
        File.WriteBuffer(S.Memory(), Total);
        FReadIdentity = File.Identity();
      }
    } catch (...) {
      SetHeaderSize(KeptSize);
      throw;
    }
  });
}

std::vector<std::string> TPvID3Controller::FrameBytes() {
  if (!FActive) Error(nullptr, PvID3Msg::ControllerNotActive);
  std::vector<std::string> Result;
  const TPvCodePageScope Page(TextCodePage());
  InState(&TPvID3Controller::BeginWriting, &TPvID3Controller::EndWriting, [&] {
    TPvID3Stream& S = Stream();
    S.InitAllowedEncodings(WriteVersion(), WriteEncodingAs());
    for (int I = 0; I < FFrames->Count(); ++I) {
      const int64_t Start = S.Position();
      FFrames->Frames(I)->Write();
      Result.emplace_back(StreamBytes(S).substr(static_cast<size_t>(Start)));
    }
  });
  return Result;
}

TPvID3Frame* TPvID3Controller::InsertFrameFrom(std::string_view ABytes, int AIndex) {
  if (!FActive) Error(nullptr, PvID3Msg::ControllerNotActive);
  const int Before = FFrames->Count();
  // Read in the page a commit writes with, so that 8-bit text goes back as it came.
  const TPvCodePageScope Page(TextCodePage());
  InState(&TPvID3Controller::BeginReading, &TPvID3Controller::EndReading, [&] {
    TPvID3Stream& S = Stream();
    S.WriteBytes(ABytes);
    S.SetPosition(0);
    S.InitAllowedEncodings(ReadVersion(), ReadEncodingAs());
    FFrames->Read();
  });
  if (FFrames->Count() != Before + 1) {
    while (FFrames->Count() > Before) delete FFrames->Frames(FFrames->Count() - 1);
    return nullptr;
  }
  TPvID3Frame* Frame = FFrames->Frames(Before);
  FFrames->MoveFrame(Frame, AIndex);
  FModified = true;
  return Frame;
}

TPvFileIdentity TPvID3Controller::ChangeTagSize(const std::string& AFileName, std::string_view ATagArea,
                                               const TPvFileIdentity* ARead) {
  const std::string Target = PvReplacementTarget(AFileName);
  // Opened for writing though only read from: a file this process may not write is refused
  // here, as a commit's own open refuses it, before a new file takes its place.
  TPvFileStream Source(Target, TPvFileMode::fmOpenReadWrite);
  const TPvFileIdentity Read = ARead != nullptr ? *ARead : Source.Identity();
  if (Source.Identity() != Read) throw EPvID3FileChanged(AFileName);
  const int64_t Old = TagArea(Source);
  if (Old == 0 && ATagArea.empty()) return Read;
  const int64_t Audio = Source.Size() - Old;
  // Beside the original, so that the rename stays on one file system and is atomic; until
  // the rename the original is never written to.
  TPvTempFile Temp(Target);
  Temp.WriteBuffer(ATagArea.data(), static_cast<int64_t>(ATagArea.size()));
  if (Audio > 0) {
    Source.SetPosition(Old);
    Temp.CopyFrom(Source, Audio);
  }
  if (!Temp.ReplaceFile(Target, Read)) throw EPvID3FileChanged(AFileName);
  return Temp.Identity();
}

void TPvID3Controller::Erase() {
  const bool WasActive = FActive;
  const TPvFileIdentity Read = FReadIdentity;
  Close();
  ChangeTagSize(FFileName, {}, WasActive ? &Read : nullptr);
  if (WasActive) {
    Open();
    FModified = true;
  }
}
