/*
 * Measures code-page detection on a data set of tag texts and checks a few single cases. Each
 * sample is encoded in every page that can hold it. A file counts as right only when the guessed
 * page decodes its bytes back to the exact text. Accuracy per page is printed and held against
 * fixed floors. Further tests check that plain ASCII gets no guess and that confidence grows with
 * the amount of clear text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "platform/PvCodePageDetect.h"
#include "tests/platform/CodePageSamples.h"

namespace {

using namespace pvcodepage;

// Floors per page, per file (all fields together), a little under what the detector reaches
// on the data set, so that a change that makes it worse fails here.
struct TFloor {
  TPvAnsiCodePage Page;
  double Accuracy;
};
constexpr TFloor Floors[] = {
    {TPvAnsiCodePage::cpWindows1251, 0.98}, {TPvAnsiCodePage::cpKOI8_R, 0.98},
    {TPvAnsiCodePage::cpCP866, 0.98},       {TPvAnsiCodePage::cpISO_8859_1, 0.98},
    {TPvAnsiCodePage::cpUTF_8, 0.98},
};

// Compares decoded text rather than pages, so a guess of another page that reads these bytes the
// same way still counts as right.
bool ReadsRight(std::string_view ABytes, std::u16string_view AText) {
  const auto Guess = DetectCodePage(ABytes);
  return Guess && DecodeCodePage(ABytes, Guess->Page) == AText;
}

TEST(CodePageDetect, AccuracyPerPageOnTheDataSet) {
  const auto Samples = LoadSamples(PV_TEST_DATA_DIR "/codepage/tags.txt");
  ASSERT_GT(Samples.size(), 300u);
  struct TCount {
    int Files = 0, FilesRight = 0, Fields = 0, FieldsRight = 0;
  };
  std::map<TPvAnsiCodePage, TCount> Counts;
  // Single fields are counted for the printed report only; the floors apply to whole files, whose
  // fields are joined by NUL.
  for (const TEncodedSample& E : EncodeSamples(Samples)) {
    TCount& C = Counts[E.Page];
    ++C.Files;
    if (ReadsRight(E.Bytes, E.Text)) ++C.FilesRight;
    else {
      const auto Guess = DetectCodePage(E.Bytes);
      ADD_FAILURE() << CodePageName(E.Page) << ": " << Utf16ToUtf8(E.Text) << " read as "
                    << (Guess ? CodePageName(Guess->Page) : "ASCII") << ": "
                    << (Guess ? Utf16ToUtf8(DecodeCodePage(E.Bytes, Guess->Page)) : "");
    }
    for (const auto& [Bytes, Text] : E.Fields) {
      ++C.Fields;
      if (ReadsRight(Bytes, Text)) ++C.FieldsRight;
    }
  }
  for (const TFloor& F : Floors) {
    const TCount& C = Counts[F.Page];
    // Every page with a floor must have at least one encoded file, or the test stops before
    // dividing by zero.
    ASSERT_GT(C.Files, 0);
    const double Accuracy = double(C.FilesRight) / C.Files;
    std::printf("%-7s files %3d/%3d = %5.1f %%, single fields %3d/%3d = %5.1f %%\n",
                std::string(CodePageName(F.Page)).c_str(), C.FilesRight, C.Files, 100 * Accuracy,
                C.FieldsRight, C.Fields, 100.0 * C.FieldsRight / C.Fields);
    EXPECT_GE(Accuracy, F.Accuracy) << CodePageName(F.Page);
  }
}

// Plain ASCII gets no guess, whether from the data set, empty, or split by a NUL as between a
// file's frames.
TEST(CodePageDetect, PlainAsciiNeedsNoChoice) {
  for (const TSample& S : LoadSamples(PV_TEST_DATA_DIR "/codepage/tags.txt"))
    for (const std::u16string& F : S.Fields)
      if (IsAscii(F)) {
        EXPECT_FALSE(DetectCodePage(Utf16ToUtf8(F))) << Utf16ToUtf8(F);
      }
  EXPECT_FALSE(DetectCodePage(""));
  EXPECT_FALSE(DetectCodePage(std::string("Track 01\0Unknown", 16)));
}

}  // namespace

namespace {

using namespace std::string_view_literals;

// Confidence never falls below zero. Long clear Cyrillic text scores above 0.99, while a single
// high byte scores less.
TEST(CodePageDetect, ConfidenceFollowsHowClearTheTextIs) {
  const auto Long = DetectCodePage("\xCA\xE8\xED\xEE\0\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8"sv);  // Кино, Группа крови
  ASSERT_TRUE(Long);
  EXPECT_EQ(Long->Page, TPvAnsiCodePage::cpWindows1251);
  EXPECT_GT(Long->Confidence, 0.99);
  // Pages that read the bytes alike count together: "Don’t" is the same in both Windows pages.
  const auto Same = DetectCodePage("Don\x92t Stop");
  ASSERT_TRUE(Same);
  EXPECT_EQ(DecodeCodePage("Don\x92t Stop", Same->Page), u"Don’t Stop");
  EXPECT_GT(Same->Confidence, 0.9);
  // One letter alone says little.
  const auto Short = DetectCodePage("\xE0");
  ASSERT_TRUE(Short);
  EXPECT_LT(Short->Confidence, Long->Confidence);
  EXPECT_GE(Short->Confidence, 0.0);
}

}  // namespace
