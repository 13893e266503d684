#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/CliJsonWriter.h"
#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace {

using TOrdered = nlohmann::ordered_json;

// What the report printed before it was written by hand, and must still print.
std::string Dumped(const TOrdered& AValue) {
  return AValue.dump(-1, ' ', false, TOrdered::error_handler_t::replace);
}

std::string Written(std::string_view AUtf8) {
  std::string Out;
  AppendJsonString(Out, AUtf8);
  return Out;
}

// Bytes drawn mostly from the edges of the UTF-8 ranges and the characters JSON escapes.
std::string RandomBytes(std::mt19937& ARandom) {
  static constexpr unsigned char Edges[] = {
      0x00, 0x01, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x1F, 0x20, 0x22, 0x2F, 0x5C, 0x7F, 0x80, 0x8F, 0x90,
      0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3,
      0xF4, 0xF5, 0xF8, 0xFE, 0xFF, 'a', 'Z'};
  std::string Bytes(ARandom() % 10, '\0');
  for (char& B : Bytes)
    B = static_cast<char>(ARandom() % 4 == 0 ? ARandom() % 256 : Edges[ARandom() % std::size(Edges)]);
  return Bytes;
}

}  // namespace

TEST(CliJsonWriter, StringsAreEscapedAndRepairedAsTheLibraryDumpsThem) {
  const std::string Cases[] = {
      "",
      "plain ascii / text",
      std::string("nul\0inside", 10),
      "\b\t\n\f\r\x01\x1F\x7F",
      "quote \" and backslash \\",
      "Кино — Группа крови 😀",
      "\xC3",                  // cut off at the end
      "\xE2\x82",              // cut off after two of three
      "\xC0\xAF",              // overlong
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // above U+10FFFF
      "\x80\xBF",              // continuations alone
      "\xE2\x28\xA1",          // broken by a byte that starts anew
      "\xF0\x9F\x98\x41\xFF",  // broken after three of four, then an invalid byte
  };
  for (const std::string& Case : Cases) EXPECT_EQ(Written(Case), Dumped(Case)) << Dumped(Case);

  std::mt19937 Random(7);
  for (int I = 0; I < 20000; ++I) {
    const std::string Bytes = RandomBytes(Random);
    ASSERT_EQ(Written(Bytes), Dumped(Bytes)) << Dumped(Bytes);
  }
}

TEST(CliJsonWriter, TextsAndCodePageBytesAsTheirUtf8WouldBeDumped) {
  std::mt19937 Random(11);
  static constexpr char16_t Units[] = {0x0000, 0x0009, 0x001F, 0x0022, 0x005C, 0x0041, 0x007F,
                                       0x0080, 0x00E9, 0x07FF, 0x0800, 0x0416, 0xFFFD, 0xFFFF,
                                       0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00};
  // Short texts in every mix, and long ones whose escapes outgrow the room a text starts with.
  for (int I = 0; I < 20100; ++I) {
    std::u16string Text(I < 20000 ? Random() % 8 : 3000, u'\0');
    for (char16_t& C : Text) C = Units[Random() % std::size(Units)];
    std::string Out = "x";
    AppendJsonText(Out, Text);
    ASSERT_EQ(Out, "x" + Dumped(Utf16ToUtf8(Text))) << Dumped(Utf16ToUtf8(Text));
  }

  for (TPvAnsiCodePage Page : {TPvAnsiCodePage::cpWindows1251, TPvAnsiCodePage::cpISO_8859_1}) {
    SetAnsiCodePage(Page);
    std::string Bytes;
    for (int B = 0; B < 256; ++B) Bytes += static_cast<char>(B);
    std::string Out;
    AppendJsonAnsi(Out, Bytes);
    EXPECT_EQ(Out, Dumped(Utf16ToUtf8(AnsiToUnicode(Bytes))));
  }
  ResetAnsiCodePage();
}

TEST(CliJsonWriter, ObjectsAndArraysCarryTheirCommas) {
  std::string Out;
  TPvCliJsonWriter W(Out);
  W.BeginObject();
  W.Key("empty");
  W.BeginObject();
  W.EndObject();
  W.Key("list");
  W.BeginArray();
  W.BeginArray();
  W.EndArray();
  W.Text(u"a");
  W.Number(std::numeric_limits<int64_t>::min());
  W.Number(std::numeric_limits<int64_t>::max());
  W.Bool(true);
  W.Null();
  W.BeginObject();
  W.Key("k");
  W.Ansi("v");
  W.EndObject();
  W.EndArray();
  W.Key("last");
  W.Bool(false);
  W.EndObject();

  TOrdered Expected = TOrdered::object();
  Expected["empty"] = TOrdered::object();
  Expected["list"] = {TOrdered::array(), "a", std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max(), true, nullptr, {{"k", "v"}}};
  Expected["last"] = false;
  EXPECT_EQ(Out, Dumped(Expected));
}
