#pragma once
// Builders for text bodies in every encoding, on the binary frame tests' controller with
// the engine's own frame classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BinaryFrameTestSupport.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3PeopleFrames.h"
#include "id3/PvId3TextFrames.h"
#include "id3/PvId3UserFrames.h"
#include "platform/PvUtf8.h"

namespace pvtest {

inline Bytes Encoded(TPvID3Encoding AEncoding, std::u16string_view AText) {
  Bytes Result;
  switch (AEncoding) {
    case ienISO_8859_1: return UnicodeToAnsi(AText);
    case ienUTF_8: return Utf16ToUtf8(AText);
    case ienUTF_16:
      Result = B({0xFF, 0xFE});
      for (char16_t C : AText) Result += B({C & 0xFF, C >> 8});
      return Result;
    case ienUTF_16BE:
      for (char16_t C : AText) Result += B({C >> 8, C & 0xFF});
      return Result;
  }
  return Result;
}

inline Bytes Terminator(TPvID3Encoding AEncoding) {
  return Bytes(AEncoding == ienUTF_16 || AEncoding == ienUTF_16BE ? 2 : 1, '\0');
}

// The texts in AEncoding with a terminator between each two, and after the last one when
// ATerminated.
inline Bytes EncodedValues(TPvID3Encoding AEncoding, const std::vector<std::u16string>& AValues, bool ATerminated) {
  Bytes Result;
  for (size_t I = 0; I < AValues.size(); ++I) {
    Result += Encoded(AEncoding, AValues[I]);
    if (ATerminated || I + 1 < AValues.size()) Result += Terminator(AEncoding);
  }
  return Result;
}

// The encoding byte, then the values.
inline Bytes TextBody(TPvID3Encoding AEncoding, const std::vector<std::u16string>& AValues, bool ATerminated = false) {
  return B({AEncoding}) + EncodedValues(AEncoding, AValues, ATerminated);
}

inline TPvID3Version VersionOf(int AMajor) { return static_cast<TPvID3Version>(AMajor - 1); }

// A frame in the layout of ID3v2.AMajor.
inline Bytes FrameOf(int AMajor, TPvID3FrameID AFrameID, const Bytes& ABody) {
  return FrameOf(VersionOf(AMajor), AFrameID, ABody);
}

inline std::vector<TPvID3Encoding> EncodingsOf(int AMajor) {
  if (AMajor == 4) return {ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8};
  return {ienISO_8859_1, ienUTF_16};
}

// Windows-1251, the controller named PvID3v21, frames written in the encoding they ask for.
class TextFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
    C.SetWriteEncodingAs(ifeDontCare);
  }
  void TearDown() override { ResetAnsiCodePage(); }

  void Load(int AMajor, const Bytes& AFrames) { C.LoadTag(Tag(AMajor, AFrames)); }
  // An active controller without a tag, written as ID3v2.AMajor.
  void Start(int AMajor) { Load(AMajor, {}); }
  TPvID3Frame* At(int AIndex) { return C.Frames().Frames(AIndex); }
  template <class TFrame>
  TFrame* As(int AIndex) {
    return dynamic_cast<TFrame*>(At(AIndex));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> Result;
    C.Frames().GetFrameNames(Result);
    return Result;
  }

  TRealController C;
};

}  // namespace pvtest
