// What the reading threads share: read from many threads at once while the window may change
// it. Run under ThreadSanitizer (make test-tsan), which reports any unguarded access.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "id3/PvId3Picture.h"
#include "id3/PvId3TermFinder.h"
#include "platform/PvCodePage.h"
#include "platform/PvCodePageDetect.h"

namespace {

template <class TBody>
void OnThreads(int ACount, TBody ABody) {
  std::vector<std::jthread> Threads;
  for (int I = 0; I < ACount; ++I) Threads.emplace_back([&ABody, I] { ABody(I); });
}

TEST(SharedTablesTest, AFreshTermFinderIsBuiltOnceWhoeverAsksFirst) {
  const TPvID3TermFinder Finder;
  std::vector<int> Genres(8), Languages(8);
  std::vector<TPvID3FrameID> Frames(8);
  OnThreads(8, [&](int I) {
    Genres[I] = Finder.ID3GenreToID(u"Rock", true);
    Languages[I] = Finder.ISO_639_2CodeToIndex("rus");
    Frames[I] = Finder.ID3ShortTextToFrameID("TIT2");
  });
  for (int I = 1; I < 8; ++I) {
    EXPECT_EQ(Genres[I], Genres[0]);
    EXPECT_EQ(Languages[I], Languages[0]);
    EXPECT_EQ(Frames[I], Frames[0]);
  }
  EXPECT_EQ(Genres[0], 17);
}

TEST(SharedTablesTest, TheCodePageSettingChangesWhileThreadsConvert) {
  ResetAnsiCodePage();
  OnThreads(6, [](int I) {
    for (int N = 0; N < 300; ++N) {
      if (I == 0) {
        SetCodePageSetting(N % 2 ? std::optional(TPvAnsiCodePage::cpKOI8_R) : std::nullopt);
        continue;
      }
      // A file's own page on this thread is not touched by the others' setting.
      const TPvCodePageScope Page(TPvAnsiCodePage::cpWindows1251);
      EXPECT_EQ(AnsiToUnicode("\xCA\xE8\xED\xEE"), u"Кино");
      EXPECT_EQ(UnicodeToAnsi(u"Кино"), "\xCA\xE8\xED\xEE");
      (void)CodePageSetting();
      (void)DetectCodePage("\xEB\xC9\xCE\xCF");
    }
  });
  ResetAnsiCodePage();
}

TEST(SharedTablesTest, GraphicClassesAreRegisteredWhileThreadsCreateGraphics) {
  OnThreads(6, [](int I) {
    for (int N = 0; N < 200; ++N) {
      if (I == 0) RegisterGraphicFormat(".png", [] { return std::make_unique<TPvPNGImage>(); });
      else EXPECT_NE(CreateGraphicFor(".PNG"), nullptr);
    }
  });
  ResetGraphicFormats();
}

}  // namespace
