/*
 * Tests the process-wide code page: conversion between UTF-16 and single-byte text in the page in
 * force, the encode and decode functions for each page, selection from an environment variable,
 * and nested scopes that put a page in force for a while. Because the page is global state,
 * TearDown sets Windows-1251 back after each test so that the order of tests does not matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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

// Each UTF-16 unit becomes exactly one byte, with ? for any unit the page cannot hold. A surrogate
// pair therefore gives two ?, and an embedded NUL is kept because lengths are counted rather than
// ended at NUL.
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
  // Upper-casing works on bytes in the page in force, so the same byte can map differently under
  // another page.
  EXPECT_EQ(AnsiUpperCase("tit2"), "TIT2");
  EXPECT_EQ(AnsiUpperCase("\xEA\xE8\xED\xEE \xB8"), "\xCA\xC8\xCD\xCE \xA8");  // кино ё
  SetAnsiCodePage(TPvAnsiCodePage::cpISO_8859_1);
  EXPECT_EQ(AnsiUpperCase("caf\xE9 \xFF"), "CAF\xC9 \xFF");  // ÿ has no upper case on the page
}

// ResetAnsiCodePage rereads the variable. Aliases map to one page, windows-1252 included, reading
// as Latin-1. auto, unknown names and an unset variable give no setting, and then Windows-1251 is
// used.
TEST_F(CodePage, EnvironmentPicksTheSettingUntilSet) {
  struct Case {
    const char* Value;
    std::optional<TPvAnsiCodePage> Setting;
  };
  const Case Cases[] = {{"Latin1", TPvAnsiCodePage::cpISO_8859_1},
                        {"ISO-8859-1", TPvAnsiCodePage::cpISO_8859_1},
                        {"windows-1252", TPvAnsiCodePage::cpISO_8859_1},
                        {"1251", TPvAnsiCodePage::cpWindows1251},
                        {"cp1251", TPvAnsiCodePage::cpWindows1251},
                        {"KOI8-R", TPvAnsiCodePage::cpKOI8_R},
                        {"cp866", TPvAnsiCodePage::cpCP866},
                        {"utf-8", TPvAnsiCodePage::cpUTF_8},
                        {"auto", std::nullopt},
                        {"klingon", std::nullopt},
                        {nullptr, std::nullopt}};
  for (const Case& C : Cases) {
    if (C.Value) setenv("PARVOLIN_CODEPAGE", C.Value, 1);
    else unsetenv("PARVOLIN_CODEPAGE");
    ResetAnsiCodePage();
    EXPECT_EQ(CodePageSetting(), C.Setting) << (C.Value ? C.Value : "(unset)");
    // Outside a file, auto reads as the most common page.
    EXPECT_EQ(AnsiCodePage(), C.Setting.value_or(TPvAnsiCodePage::cpWindows1251));
  }
  // An explicit SetAnsiCodePage wins over the variable even after a reset has just read it.
  setenv("PARVOLIN_CODEPAGE", "latin1", 1);
  ResetAnsiCodePage();
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  EXPECT_EQ(AnsiCodePage(), TPvAnsiCodePage::cpWindows1251);
  unsetenv("PARVOLIN_CODEPAGE");
}

TEST_F(CodePage, EveryPageReadsAndWritesItsLetters) {
  struct Case {
    TPvAnsiCodePage Page;
    std::string Bytes;
    std::u16string Text;
  };
  const Case Cases[] = {
      {TPvAnsiCodePage::cpKOI8_R, "\xEB\xC9\xCE\xCF \xA3\xB3", u"Кино ёЁ"},
      {TPvAnsiCodePage::cpCP866, "\x8A\xA8\xAD\xAE \xF1\xF0", u"Кино ёЁ"},
      {TPvAnsiCodePage::cpISO_8859_1, "Caf\xE9 \x80 \x93Zo\xEB\x94", u"Café € “Zoë”"},
      {TPvAnsiCodePage::cpUTF_8, "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", u"Кино"},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(DecodeCodePage(C.Bytes, C.Page), C.Text) << CodePageName(C.Page);
    if (C.Page != TPvAnsiCodePage::cpUTF_8) {
      EXPECT_EQ(EncodeCodePage(C.Text, C.Page), C.Bytes);
    }
    // Every page's name maps back to the same page through CodePageFromName.
    EXPECT_EQ(CodePageFromName(CodePageName(C.Page)), C.Page);
  }
  // UTF-8 in an 8-bit frame: damage reads as U+FFFD, and only ASCII is written back as 8-bit.
  EXPECT_EQ(DecodeCodePage("\xD0\x9A\xD0", TPvAnsiCodePage::cpUTF_8), u"К\uFFFD");
  EXPECT_EQ(DecodeCodePage("\xEA\xE0", TPvAnsiCodePage::cpUTF_8), u"\uFFFD\uFFFD");
  EXPECT_FALSE(CodePageCanHoldText(u"Кино", TPvAnsiCodePage::cpUTF_8));
  EXPECT_TRUE(CodePageCanHoldText(u"Kino", TPvAnsiCodePage::cpUTF_8));
  // Every byte of a single-byte page reads back as itself.
  std::string All;
  // Bytes 1 to 255 in one string must survive decode then encode in every single-byte page.
  for (int B = 1; B < 256; ++B) All += static_cast<char>(B);
  for (TPvAnsiCodePage P : CPvCodePages)
    if (P != TPvAnsiCodePage::cpUTF_8) {
      EXPECT_EQ(EncodeCodePage(DecodeCodePage(All, P), P), All);
    }
}

// Scopes nest: each one puts its page in force, and leaving it brings back the page that was in
// force before.
TEST_F(CodePage, ScopePutsAFilesPageInForce) {
  SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251);
  {
    const TPvCodePageScope Outer(TPvAnsiCodePage::cpKOI8_R);
    EXPECT_EQ(AnsiToUnicode("\xEB\xC9\xCE\xCF"), u"Кино");
    {
      const TPvCodePageScope Inner(TPvAnsiCodePage::cpCP866);
      EXPECT_EQ(AnsiCodePage(), TPvAnsiCodePage::cpCP866);
    }
    EXPECT_EQ(AnsiCodePage(), TPvAnsiCodePage::cpKOI8_R);
  }
  EXPECT_EQ(AnsiCodePage(), TPvAnsiCodePage::cpWindows1251);
}

}  // namespace
