#pragma once
// A controller on real files in a temporary folder: each file is a tag (or none) followed by
// a short MPEG frame sequence and an ID3v1 tag, the bytes that no commit may change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3TextFrames.h"
#include "platform/PvCodePage.h"
#include "platform/PvTempFile.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/platform/TempFolder.h"

namespace pvtest {

using pvmp3::TBytes;

// Byte strings compared without printing kilobytes of audio: the first difference only.
inline ::testing::AssertionResult SameBytes(const TBytes& AActual, const TBytes& AExpected) {
  if (AActual == AExpected) return ::testing::AssertionSuccess();
  size_t At = 0;
  while (At < AActual.size() && At < AExpected.size() && AActual[At] == AExpected[At]) ++At;
  return ::testing::AssertionFailure() << "sizes " << AActual.size() << " and " << AExpected.size()
                                       << ", first difference at " << At;
}

class ControllerIOTest : public ::testing::Test {
protected:
  ControllerIOTest() { C.SetName("PvID3v21"); }
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
  void TearDown() override { PvSetTempFileWriteLimit(-1); }

  const TBytes FAudio = pvmp3::MpegFrames(12) + pvmp3::Id3v1Tag("old title");

  std::string Make(const TBytes& ATag, const std::string& AName = "song.mp3") {
    const std::string Path = FFolder.At(AName);
    pvmp3::WriteFile(Path, ATag + FAudio);
    return Path;
  }
  std::string Open(const TBytes& ATag) {
    const std::string Path = Make(ATag);
    C.SetFileName(Path);
    C.Open();
    return Path;
  }
  void Reopen() {
    C.Close();
    C.Open();
  }

  std::u16string Title() {
    TPvID3TextFrame* F = TPvID3TextFrame::Find(&C, fiTitle);
    return F == nullptr ? u"<none>" : F->Text();
  }
  void SetTitle(const std::u16string& AText) { TPvID3TextFrame::FindOrCreate(&C, fiTitle)->SetText(AText); }
  // Makes the tag's data (header included) exactly ABytes long in any version above 2.2:
  // the header, and one binary frame of a 10-byte frame header and its data.
  void SetDataSize(int64_t ABytes) {
    C.Frames().Clear();
    TPvID3BinaryFrame::FindOrCreate(&C, fiCDID)->SetData(std::string(static_cast<size_t>(ABytes - 20), 'd'));
  }

  static TBytes Content(const std::string& APath) { return pvmp3::ReadFile(APath); }
  static ino_t Inode(const std::string& APath) {
    struct stat St {};
    ::stat(APath.c_str(), &St);
    return St.st_ino;
  }
  // The tag area the file's header declares (0 without one).
  static int64_t AreaOf(const TBytes& AContent) {
    TPvMemoryStream S(AContent.substr(0, 10));
    return TPvID3Controller::GetTagSize(S);
  }
  // The file is its tag area followed by the untouched audio.
  void ExpectAudioIntact(const std::string& APath) {
    const TBytes Now = Content(APath);
    const auto Area = static_cast<size_t>(AreaOf(Now));
    EXPECT_TRUE(SameBytes(Now.substr(std::min(Area, Now.size())), FAudio)) << "audio after the tag area";
  }

  TTempFolder FFolder;
  TPvID3Controller C{nullptr};
};

}  // namespace pvtest
