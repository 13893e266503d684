#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/PvCodePage.h"

namespace {

// Every test leaves the default page behind it.
class CodePage : public ::testing::Test {
protected:
  void TearDown() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
};

TEST_F(CodePage, Windows1251RoundTripsCyrillic) {
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  const std::string Bytes = "\xCA\xE8\xED\xEE \xB8\xA8 \xB9";  // "Кино ёЁ №"
  EXPECT_EQ(AnsiToUnicode(Bytes), u"Кино ёЁ №");
  EXPECT_EQ(UnicodeToAnsi(u"Кино ёЁ №"), Bytes);
}

TEST_F(CodePage, OneBytePerUnitWithSubstitute) {
  struct Case {
    TPvAnsiCodePage Page;
    std::u16string Text;
    std::string Bytes;
  };
  const Case Cases[] = {
      {TPvAnsiCodePage::cpWindows1251, u"café", "caf?"},
      {TPvAnsiCodePage::cpWindows1251, u"a\U0001F600b", "a??b"},  // a surrogate pair: two units
      {TPvAnsiCodePage::cpISO_8859_1, u"café", "caf\xE9"},
      {TPvAnsiCodePage::cpISO_8859_1, u"Кино", "????"},
      {TPvAnsiCodePage::cpISO_8859_1, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& C : Cases) {
    SetAnsiCodePage(C.Page);
    EXPECT_EQ(UnicodeToAnsi(C.Text), C.Bytes);
    EXPECT_EQ(UnicodeToAnsi(C.Text).size(), C.Text.size());
  }
}

TEST_F(CodePage, CanHoldFollowsThePage) {
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  EXPECT_TRUE(AnsiCanHold(u'Ж'));
  EXPECT_TRUE(AnsiCanHold(u'€'));
  EXPECT_FALSE(AnsiCanHold(u'é'));
  EXPECT_FALSE(AnsiCanHoldText(u"Kino über"));
  EXPECT_TRUE(AnsiCanHoldText(u"Кино «Группа крови»"));
  SetAnsiCodePage(TPvAnsiCodePage::cpISO_8859_1);
  EXPECT_TRUE(AnsiCanHold(u'é'));
  EXPECT_FALSE(AnsiCanHold(u'Ж'));
  // Byte 0x98 has no character in Windows-1251 but still maps back and forth.
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode("\x98")), "\x98");
}

TEST_F(CodePage, UpperCase) {
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  EXPECT_EQ(AnsiUpperCase("tit2"), "TIT2");
  EXPECT_EQ(AnsiUpperCase("\xEA\xE8\xED\xEE \xB8"), "\xCA\xC8\xCD\xCE \xA8");  // кино ё
  SetAnsiCodePage(TPvAnsiCodePage::cpISO_8859_1);
  EXPECT_EQ(AnsiUpperCase("caf\xE9 \xFF"), "CAF\xC9 \xFF");  // ÿ has no upper case on the page
}

TEST_F(CodePage, EnvironmentPicksThePageUntilSet) {
  struct Case {
    const char* Value;
    TPvAnsiCodePage Page;
  };
  const Case Cases[] = {{"Latin1", TPvAnsiCodePage::cpISO_8859_1},
                        {"ISO-8859-1", TPvAnsiCodePage::cpISO_8859_1},
                        {"28591", TPvAnsiCodePage::cpISO_8859_1},
                        {"1251", TPvAnsiCodePage::cpWindows1251},
                        {"koi8-r", TPvAnsiCodePage::cpWindows1251},
                        {nullptr, TPvAnsiCodePage::cpWindows1251}};
  for (const Case& C : Cases) {
    if (C.Value) setenv("PARVOLIN_CODEPAGE", C.Value, 1);
    else unsetenv("PARVOLIN_CODEPAGE");
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), C.Page) << (C.Value ? C.Value : "(unset)");
  }
  setenv("PARVOLIN_CODEPAGE", "latin1", 1);
  ResetAnsiCodePage();
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  EXPECT_EQ(AnsiCodePage(), TPvAnsiCodePage::cpWindows1251);
  unsetenv("PARVOLIN_CODEPAGE");
}

}  // namespace
