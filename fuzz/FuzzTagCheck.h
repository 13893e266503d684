#pragma once
// One fuzz input taken as an audio file: the tag component and the ID3v1 tag read it,
// the tag is committed and read back. A tag the engine wrote must read back to the same frames
// and a commit must keep every byte after the tag area. Header-only so that the fuzzer and the
// regression test of the inputs it found run the very same check.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzShared.h"
#include "id3/PvId3EditorSave.h"
#include "id3/PvId3v1.h"
#include "id3/PvId3v2.h"
#include "platform/PvCodePage.h"
#include "tests/support/Mp3Fixture.h"

namespace pvfuzz {

struct TWrittenFrame {
  std::string Name;
  std::string Bytes;
  bool operator==(const TWrittenFrame&) const = default;
};

// The bytes each frame writes in the controller's write version; frames that write nothing
// there (a version without them) are left out, as the file leaves them out.
// AKeep picks the frames to take.
inline std::vector<TWrittenFrame> WrittenFrames(TPvID3Controller& AController,
                                                bool (*AKeep)(TPvID3Frame&) = nullptr) {
  std::vector<TWrittenFrame> Result;
  AController.BeginWriting();
  try {
    TPvID3Stream& S = AController.Stream();
    S.InitAllowedEncodings(AController.WriteVersion(), AController.WriteEncodingAs());
    for (int I = 0; I < AController.FrameCount(); ++I) {
      const int64_t Start = S.Position();
      TPvID3Frame* F = AController.Frames().Frames(I);
      if (AKeep != nullptr && !AKeep(*F)) continue;
      F->Write();
      if (S.Position() == Start) continue;
      Result.push_back({F->FrameName(), std::string(reinterpret_cast<const char*>(S.Memory()) + Start,
                                                    static_cast<size_t>(S.Position() - Start))});
    }
  } catch (...) {
    AController.EndWriting();
    throw;
  }
  AController.EndWriting();
  return Result;
}

// What a commit may leave out by rule: an empty frame, and a later duplicate of a frame.
inline bool HeldByRule(TPvID3Frame& AFrame) {
  return (!AFrame.IsEmpty() || AFrame.HasOpaqueBody()) && AFrame.IsUnique();
}

// The names of frames, sorted.
inline std::vector<std::string> HeldFrameNames(const std::vector<TWrittenFrame>& AFrames) {
  std::vector<std::string> Result;
  for (const TWrittenFrame& F : AFrames) Result.push_back(F.Name);
  std::sort(Result.begin(), Result.end());
  return Result;
}

inline std::string JoinNames(const std::vector<std::string>& ANames) {
  std::string Result;
  for (const std::string& N : ANames) Result += " " + N;
  return Result;
}

inline std::string DescribeFrames(const std::vector<TWrittenFrame>& AFrames) {
  std::string Result;
  for (const TWrittenFrame& F : AFrames) Result += " " + F.Name + "/" + std::to_string(F.Bytes.size());
  return Result;
}

// What the fuzzer varies besides the file, from the input's first byte: bit 0 the code page,
// bits 1-2 a conversion before the commit (0 none, else to 2.(1 + n)), bit 3 an editor save,
// bit 4 an erase in place of the commit.
struct TTagMode {
  TPvAnsiCodePage CodePage;
  int Convert;
  bool EditorSave;
  bool Erase;

  explicit TTagMode(uint8_t AMode)
      : CodePage((AMode & 1) != 0 ? TPvAnsiCodePage::cpISO_8859_1 : TPvAnsiCodePage::cpWindows1251),
        Convert((AMode >> 1) & 3),
        EditorSave((AMode & 8) != 0),
        Erase((AMode & 16) != 0) {}
};

// Engine errors are the expected answer to a damaged file; PV_FUZZ_VERBOSE shows them.
inline void NoteEngineError(const char* AStep, const EPvException& AError) {
  if (std::getenv("PV_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "%s: %s\n", AStep, AError.what());
}

// The accessors and the reads the window and the rename run make of an active tag.
inline void ReadLikeTheProgram(TPvID3v2& ATag) {
  TPvID3Text& T = ATag.Texts();
  (void)T.Title();
  (void)T.Album();
  (void)T.Band();
  (void)T.Number(fiYear);
  (void)T.DateTime(fiRecordingTime);
  (void)T.BPM();
  (void)T.List(fiLeadArtist).Count();
  (void)ATag.Web().URL(fiWWWArtist);
  (void)ATag.Owner().Seller();
  (void)ATag.Popularimeter().Counter();
  (void)ATag.PlayCounter();
}

inline std::string CheckId3v1(const std::string& APath) {
  const std::string Before = pvmp3::ReadFile(APath);
  TPvID3v1 V1;
  V1.SetFileName(APath);
  V1.Open();
  for (int F = v1fSongName; F <= v1fComment; ++F) (void)V1.FieldText(static_cast<TPvID3v1Field>(F));
  (void)V1.GenreAsString();
  const bool Had = V1.HasTag();
  const TPvID3v1Buffer Written = V1.ToBuffer();
  if (!V1.Commit()) return "ID3v1 commit failed";
  const std::string After = pvmp3::ReadFile(APath);
  const size_t Audio = Before.size() - (Had ? ID3v1TagSize : 0);
  if (After.size() != Audio + ID3v1TagSize || After.compare(0, Audio, Before, 0, Audio) != 0)
    return "ID3v1 commit changed the audio";
  TPvID3v1 Back;
  Back.SetFileName(APath);
  Back.Open();
  if (Back.ToBuffer() != Written) return "ID3v1 read back differs";
  return {};
}

// AInput: the mode byte (TTagMode), then the file.
inline std::string CheckTagRoundTrip(std::string_view AInput, const std::string& AFolder) {
  if (AInput.empty()) return {};
  const TTagMode Mode(static_cast<uint8_t>(AInput[0]));
  const std::string File(AInput.substr(1));
  SetAnsiCodePage(Mode.CodePage);
  const std::string Path = AFolder + "/input.mp3";
  pvmp3::WriteFile(Path, File);

  auto Tag = std::make_unique<TPvID3v2>(nullptr);
  Tag->SetName("PvID3v21");
  Tag->SetFileName(Path);
  try {
    Tag->Open();
  } catch (const EPvException& E) {
    NoteEngineError("read", E);
    return CheckId3v1(Path);
  }
  // A commit that changes nothing on purpose (no editor save, no conversion) keeps every frame
  // it read, but for those the rules leave out; taken before the program's reads, which may add
  // empty frames.
  std::vector<std::string> Held;
  if (!Mode.EditorSave && Mode.Convert == 0 && !Mode.Erase) {
    try {
      Held = HeldFrameNames(WrittenFrames(*Tag, HeldByRule));
    } catch (const EPvException& E) {
      NoteEngineError("frames before the commit", E);
    }
  }
  ReadLikeTheProgram(*Tag);
  if (Mode.Erase) {
    // The component reads the file again after the erase: a second tag behind the first may
    // be damaged and raise then, the erase itself being done.
    try {
      Tag->Erase();
    } catch (const EPvException& E) {
      NoteEngineError("erase", E);
    }
    const std::string Erased = pvmp3::ReadFile(Path);
    if (Erased != AfterTagArea(File)) return "the erase kept other bytes than those after the tag";
    if (Erased.compare(0, 3, "ID3") != 0 && Tag->FrameCount() != 0) return "frames are left after the erase";
    return CheckId3v1(Path);
  }
  try {
    if (Mode.EditorSave) SaveEditorTags(*Tag, Tag->Texts().Title(), Tag->Texts().Album(), Tag->Texts().Band());
    if (Mode.Convert != 0) Tag->SetVersion(static_cast<TPvID3Version>(ive2_2 + Mode.Convert - 1));
    Tag->Commit();
  } catch (const EPvException& E) {
    NoteEngineError("commit", E);
    if (pvmp3::ReadFile(Path) != File) return "a failed commit changed the file";
    return CheckId3v1(Path);
  }
  // The tag read back from the engine's own output is committed and read back once more.
  std::string Before = File;
  for (int Generation = 1;; ++Generation) {
    const std::string Committed = pvmp3::ReadFile(Path);
    if (AfterTagArea(Committed) != AfterTagArea(Before)) return "the commit changed the bytes after the tag";
    const std::vector<TWrittenFrame> Expected = WrittenFrames(*Tag);
    auto Back = std::make_unique<TPvID3v2>(nullptr);
    Back->SetFileName(Path);
    try {
      Back->Open();
    } catch (const EPvException& E) {
      return std::string("the committed tag does not read back: ") + E.what();
    }
    if (Back->Version() != Tag->WriteVersion()) return "the tag reads back in another version";
    const std::vector<TWrittenFrame> Actual = WrittenFrames(*Back);
    if (Actual != Expected)
      return "frames read back differ: wrote" + DescribeFrames(Expected) + ", read" + DescribeFrames(Actual);
    if (Generation == 1 && !Held.empty() && HeldFrameNames(Actual) != Held)
      return "the commit dropped frames: read" + JoinNames(Held) + ", wrote" + DescribeFrames(Actual);
    if (Generation == 2) break;
    try {
      Back->Commit();
    } catch (const EPvException& E) {
      return std::string("the read-back tag cannot be committed: ") + E.what();
    }
    Tag = std::move(Back);
    Before = Committed;
  }
  return CheckId3v1(Path);
}

}  // namespace pvfuzz
