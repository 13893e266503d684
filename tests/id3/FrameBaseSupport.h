#pragma once
// Test doubles for the engine's core: a controller that activates without a file and maps a
// few frame IDs to small frame classes written on the frame base, plus byte builders.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "id3/PvID3v2Base.h"
#include "platform/PvCodePage.h"
#include "tests/support/Mp3Fixture.h"

namespace pvtest {

using Bytes = std::string;

inline Bytes B(std::initializer_list<int> AValues) {
  Bytes Result;
  for (int V : AValues) Result.push_back(static_cast<char>(V));
  return Result;
}

// The byte builders of the test support, by the names these tests know them by.
using pvmp3::BigEndian;
using pvmp3::SyncSafe;

inline Bytes Frame22(const Bytes& AID, const Bytes& ABody) { return pvmp3::Id3Frame(2, AID, ABody); }

// AAdditions go between the flag bytes and the body and are counted in the size.
inline Bytes Frame23(const Bytes& AID, const Bytes& ABody, int AStatus = 0, int AFormat = 0, const Bytes& AAdditions = {}) {
  return pvmp3::Id3Frame(3, AID, AAdditions + ABody, AStatus, AFormat);
}

inline Bytes Frame24(const Bytes& AID, const Bytes& ABody, int AStatus = 0, int AFormat = 0, const Bytes& AAdditions = {}) {
  return pvmp3::Id3Frame(4, AID, AAdditions + ABody, AStatus, AFormat);
}

inline Bytes TagHeader(int AMajor, int AFlags, uint32_t ASize) { return pvmp3::Id3Header(AMajor, AFlags, ASize); }

inline Bytes Tag(int AMajor, const Bytes& ABody, int AFlags = 0) { return pvmp3::Id3Tag(AMajor, ABody, AFlags); }

inline Bytes StreamBytes(TPvID3Stream& S) { return Bytes(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size())); }

// Runs AAction and expects an EPvID3Error with exactly AMessage.
inline void ExpectID3Error(const std::function<void()>& AAction, const std::string& AMessage) {
  try {
    AAction();
    ADD_FAILURE() << "no error, expected \"" << AMessage << "\"";
  } catch (const EPvID3Error& E) {
    EXPECT_EQ(E.what(), AMessage);
  }
}

// A one-text frame: encoding byte, then the text to the frame's end.
class TTestTextFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) { return !AController->HasFrame(AFrameID); }
  static TTestTextFrame* Find(TPvID3Controller* C, TPvID3FrameID ID) { return FindAs<TTestTextFrame>(C, ID); }
  static TTestTextFrame* FindOrCreate(TPvID3Controller* C, TPvID3FrameID ID) { return FindOrCreateAs<TTestTextFrame>(C, ID); }

  const std::u16string& Text() const { return FText; }
  void SetText(const std::u16string& AText) {
    if (AText == FText) return;
    FText = AText;
    Changed();
  }
  bool IsEmpty() const override { return FText.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame*) const override { return true; }
  bool NeedsUnicode() const override { return !AnsiCanHoldText(FText); }
  bool IsVersionSupported(TPvID3Version AVersion) const override {
    return FrameID() == fiRecordingTime ? AVersion == ive2_4 : TPvID3Frame::IsVersionSupported(AVersion);
  }
  bool CheckFrame(TPvID3HandleError AHandleError) override {
    if (FText != u"bad") return true;
    if (AHandleError == heRaise) FrameError("bad text");
    if (AHandleError == heAutoCorrect) FText = u"good";
    return AHandleError == heAutoCorrect;
  }
  void AdaptToVersion(TPvID3Version ANewVersion) override;
  void Assign(const TPvPersistent* ASource) override {
    if (const auto* T = dynamic_cast<const TTestTextFrame*>(ASource)) FText = T->FText;
    TPvID3Frame::Assign(ASource);
  }
  void Clear() override {
    FText.clear();
    TPvID3Frame::Clear();
  }

protected:
  void VisitBody(TPvID3FieldVisitor& V) override {
    V.EncodingByte();
    V.Text(FText, false);
  }

private:
  std::u16string FText;
};

// Several fields, and any number per tag: encoding, language, description, text.
class TTestCommentFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static bool CanAddFrame(TPvID3Controller*, TPvID3FrameID) { return true; }

  std::string Language = "eng";
  std::u16string Description, Text;
  bool IsEmpty() const override { return Text.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override {
    const auto* C = dynamic_cast<const TTestCommentFrame*>(AFrame);
    return C != nullptr && C->Description == Description && C->Language == Language;
  }
  bool CheckFrame(TPvID3HandleError) override { return true; }

protected:
  void VisitBody(TPvID3FieldVisitor& V) override {
    V.EncodingByte();
    V.Language(Language);
    V.Text(Description, true);
    V.Text(Text, false);
  }
};

// Fields of every other kind, the last ones optional.
class TTestMixedFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static bool CanAddFrame(TPvID3Controller*, TPvID3FrameID) { return true; }

  std::string Owner, Format;
  uint8_t Kind = 0;
  uint16_t Start = 0;
  uint32_t Number = 0, Count = 0;
  TPvDateTime When = 0;
  bool IsEmpty() const override { return false; }
  bool CheckFrame(TPvID3HandleError) override { return true; }

protected:
  void VisitBody(TPvID3FieldVisitor& V) override {
    V.ByteString(Owner, true);
    V.FixedBytes(Format, 3);
    V.Byte(Kind);
    V.Word(Start);
    V.FixedNumber(Number);
    V.Date(When);
    if (!V.Has(4)) return;
    V.Counter(Count);
  }
};

// Activates without a file and maps fiTitle, fiAlbum, fiRecordingTime, fiYear to the text
// frame, fiComment to the comment frame and fiOwnership to the mixed frame.
class TTestController : public TPvID3Controller {
public:
  explicit TTestController(const std::string& AName = "PvID3v21") : TPvID3Controller(nullptr) { SetName(AName); }

  TPvID3FrameClass GetFrameClass(TPvID3FrameID AFrameID) const override {
    switch (AFrameID) {
      case fiTitle: case fiAlbum: case fiRecordingTime: case fiYear: return &TTestTextFrame::ClassInfo;
      case fiComment: return &TTestCommentFrame::ClassInfo;
      case fiOwnership: return &TTestMixedFrame::ClassInfo;
      default: return TPvID3Controller::GetFrameClass(AFrameID);
    }
  }

  // Reads a whole tag (header included) the way the file reading does, without a file.
  void LoadTag(const Bytes& ATag) {
    Close();
    BeginReading();
    try {
      Header().Reset();
      ExtendedHeader().Reset();
      Frames().Reset();
      Stream().WriteBytes(ATag);
      Stream().SetPosition(0);
      Header().Read();
      if (Header().HasTag() && Version() >= ive2_2 && Version() <= ive2_4) {
        Stream().InitAllowedEncodings(ReadVersion(), ReadEncodingAs());
        if (Header().Flags().Contains(hfExtendedHeader)) ExtendedHeader().Read();
        Frames().Read();
      }
    } catch (...) {
      EndReading();
      throw;
    }
    EndReading();
    Open();
  }

  // Builds the tag in memory the way a commit does; the header keeps its old size.
  Bytes SaveTag() {
    BeginWriting();
    Bytes Result;
    try {
      Stream().InitAllowedEncodings(WriteVersion(), WriteEncodingAs());
      Header().Write();
      if (Header().Flags().Contains(hfExtendedHeader)) ExtendedHeader().Write();
      Frames().Write();
      Result = StreamBytes(Stream());
    } catch (...) {
      EndWriting();
      throw;
    }
    EndWriting();
    return Result;
  }
  // SaveFrames as if every frame had changed: written from its values, not as it was stored.
  Bytes SaveFramesFromValues() {
    for (int I = 0; I < FrameCount(); ++I) Frames().Frames(I)->Changed();
    return SaveFrames();
  }
  // The frames part of SaveTag.
  Bytes SaveFrames() {
    const size_t Skip = 10 + (Header().Flags().Contains(hfExtendedHeader) ? ExtendedHeader().SizeFor(WriteVersion()) : 0);
    return SaveTag().substr(Skip);
  }

  using TPvID3Controller::SetHeaderSize;
  bool FailOpen = false;
  int Opened = 0;

protected:
  void DoOpen() override {
    if (FailOpen) throw EPvID3Error("cannot open");
    ++Opened;
    SetActiveFlag(true);
  }
};

inline void TTestTextFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  // A year becomes a recording time in 2.4, like the real conversions do.
  if (FrameID() == fiYear && ANewVersion == ive2_4) {
    TTestTextFrame::FindOrCreate(Controller(), fiRecordingTime)->SetText(FText);
  }
}

inline const TPvID3FrameClassInfo TTestTextFrame::ClassInfo = PvID3FrameClassInfo<TTestTextFrame>("TTestTextFrame");
inline const TPvID3FrameClassInfo TTestCommentFrame::ClassInfo =
    PvID3FrameClassInfo<TTestCommentFrame>("TTestCommentFrame");
inline const TPvID3FrameClassInfo TTestMixedFrame::ClassInfo = PvID3FrameClassInfo<TTestMixedFrame>("TTestMixedFrame");

// Windows-1251 for every test in the fixture.
class EngineTest : public ::testing::Test {
protected:
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
  TTestController C;
};

}  // namespace pvtest
