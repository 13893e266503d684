/*
 * Checks TPvID3Stream, the byte stream the ID3 code reads and writes tags through. BeginReadFrame
 * or BeginWriteFrame opens a frame window that bounds the reads, and the matching End call must
 * close it before another can open. Encodings are negotiated from the tag version and the force
 * setting, and strings are then read and written in that encoding. Numbers, dates, languages and
 * the unsynchronisation copy helpers are checked alongside. Errors arrive as EPvID3Error with
 * fixed messages, which ExpectID3Error matches exactly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "id3/PvId3Errors.h"
#include "id3/PvId3Stream.h"
#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace {

using Bytes = std::string;

// Each value is cut to a char, so bytes above 0x7F and zero bytes can be written inline.
Bytes B(std::initializer_list<int> AValues) {
  Bytes Result;
  for (int V : AValues) Result.push_back(static_cast<char>(V));
  return Result;
}

// Returns the whole stream, whatever its position.
Bytes Contents(TPvID3Stream& S) { return Bytes(reinterpret_cast<const char*>(S.Memory()), S.Size()); }

// Writes the data and then rewinds, so reads start at the first byte.
void Load(TPvID3Stream& S, const Bytes& AData) {
  S.WriteBytes(AData);
  S.SetPosition(0);
}

// Runs AAction and expects an EPvID3Error with exactly AMessage.
void ExpectID3Error(const std::function<void()>& AAction, const std::string& AMessage) {
  try {
    AAction();
    ADD_FAILURE() << "no error, expected \"" << AMessage << "\"";
  } catch (const EPvID3Error& E) {
    EXPECT_EQ(E.what(), AMessage);
  }
}

TEST(StreamFrames, WindowsAndTheirErrors) {
  TPvID3Stream S;
  Load(S, "abcdefgh");
  // This opens a four-byte window from position 0, and a second Begin of either kind fails until
  // the window is closed.
  S.BeginReadFrame(4);
  ExpectID3Error([&] { S.BeginReadFrame(1); }, "Already reading/writing frame");
  ExpectID3Error([&] { S.BeginWriteFrame(1); }, "Already reading/writing frame");
  ExpectID3Error([&] { S.EndWriteFrame(); }, "Not writing frame");
  // CanRead counts the bytes left in the window, not in the stream.
  EXPECT_TRUE(S.CanRead(4));
  EXPECT_FALSE(S.CanRead(5));
  Bytes Got;
  EXPECT_EQ(S.ReadBytes(Got, 10), 4);  // bounded by the window
  EXPECT_EQ(Got, "abcd");
  S.SetPosition(6);                    // a reader that overran is set back to the window's end
  // BytesTillEndOfFrame is the window end minus the position, so it can go negative: 4 - 6 = -2.
  EXPECT_EQ(S.BytesTillEndOfFrame(), -2);
  EXPECT_FALSE(S.CanRead(0));
  S.EndReadFrame();
  EXPECT_EQ(S.Position(), 4);
  ExpectID3Error([&] { S.EndReadFrame(); }, "Not reading frame");

  S.BeginReadFrame(2);                 // unread bytes are skipped
  S.EndReadFrame();
  EXPECT_EQ(S.Position(), 6);
  // Eight bytes in all with the position at 6, so two are left.
  EXPECT_EQ(S.BytesTillEndOfTag(), 2);

  S.BeginWriteFrame(2);
  ExpectID3Error([&] { S.CanRead(1); }, "Cannot call CanRead while writing");
  S.WriteByte('x');
  // Only one byte was written against a declared size of two.
  ExpectID3Error([&] { S.EndWriteFrame(); }, "Frame size differs from actually amount of data written");
  S.WriteByte('y');                    // the failed close left the window open
  S.EndWriteFrame();
  EXPECT_EQ(Contents(S), "abcdefxy");
}

TEST(StreamFrames, InFrameAndLoading) {
  TPvID3Stream S;
  Load(S, "0123456789");
  EXPECT_TRUE(S.InFrame(100));  // outside a window every place counts as inside
  S.SetPosition(2);
  S.BeginReadFrame(3);
  // The window covers positions 2 to 4, so position 5 lies outside it.
  EXPECT_TRUE(S.InFrame(4));
  EXPECT_FALSE(S.InFrame(5));
  S.EndReadFrame();

  TPvMemoryStream Source("ID3abc");
  Source.SetPosition(3);
  TPvID3Stream T;
  // ReadFromStream copies the given count from the source's position and then rewinds to 0.
  T.ReadFromStream(Source, 3);
  EXPECT_EQ(Contents(T), "abc");
  EXPECT_EQ(T.Position(), 0);
  Source.SetPosition(3);
  // Only three bytes remain, so asking for four raises the platform stream error, not an ID3 one.
  EXPECT_THROW(T.ReadFromStream(Source, 4), EPvStreamError);
  T.ReadFromStream(Source, 0);
  EXPECT_EQ(T.Size(), 0);
  T.SetPosition(5);  // the position may lie beyond the data; writing fills the gap with zeros
  T.WriteByte('z');
  EXPECT_EQ(Contents(T), Bytes(5, '\0') + "z");
}

TEST(StreamEncodings, Negotiation) {
  struct Case {
    TPvID3Version Version;
    TPvID3ForceEncoding Force;
    TPvID3Encoding Source;
    TPvID3Encoding Dest;
  };
  // In these cases v2.2 and v2.3 turn UTF-8 and UTF-16BE into UTF-16, even when forced. v2.4 keeps
  // the source encoding unless a force setting picks another.
  const Case Cases[] = {
      {ive2_3, ifeDontCare, ienISO_8859_1, ienISO_8859_1},
      {ive2_3, ifeAuto, ienUTF_8, ienUTF_16},  // UTF-8 read from a 2.3 tag is written as UTF-16
      {ive2_2, ifeDontCare, ienUTF_16BE, ienUTF_16},
      {ive2_4, ifeDontCare, ienUTF_16BE, ienUTF_16BE},
      {ive2_4, ifeAuto, ienUTF_8, ienUTF_8},
      {ive2_3, ifeUTF_8, ienISO_8859_1, ienUTF_16},  // forced UTF-8 becomes UTF-16 in 2.3
      {ive2_2, ifeUTF_16BE, ienUTF_16BE, ienUTF_16},
      {ive2_4, ifeUTF_8, ienUTF_16, ienUTF_8},
      {ive2_4, ifeISO_8859_1, ienUTF_16, ienISO_8859_1},
      {iveLowerThan2_2, ifeUTF_16, ienISO_8859_1, ienUTF_16},  // a forced encoding needs no version
  };
  for (const Case& C : Cases) {
    TPvID3Stream S;
    S.InitAllowedEncodings(C.Version, C.Force);
    S.SetSourceEncoding(C.Source);
    EXPECT_EQ(S.DestEncoding(), C.Dest) << int(C.Version) << " " << int(C.Force) << " " << int(C.Source);
  }
  TPvID3Stream S;
  S.SetSourceEncoding(ienISO_8859_1);  // an equal value changes nothing, so nothing is checked
  // A fresh stream allows no encodings until InitAllowedEncodings runs, so any real change raises.
  ExpectID3Error([&] { S.SetSourceEncoding(ienUTF_16); }, "FAllowedEncodings is empty");
  // Versions outside 2.2 to 2.4 are refused unless an encoding is forced.
  for (TPvID3Version V : {iveLowerThan2_2, iveHigherThan2_4})
    for (TPvID3ForceEncoding F : {ifeDontCare, ifeAuto})
      ExpectID3Error([&] { S.InitAllowedEncodings(V, F); }, "Unknown version");
}

TEST(StreamEncodings, EncodingByte) {
  TPvID3Stream S;
  S.InitAllowedEncodings(ive2_3, ifeDontCare);
  Load(S, B({3, 1, 4}));
  TPvID3Encoding E = ienISO_8859_1;
  // Byte 3 sets the source to UTF-8, but a v2.3 stream cannot write that, so E, the destination,
  // becomes UTF-16. Byte 1 is UTF-16 itself, and 4 is unknown.
  EXPECT_EQ(S.ReadEnc(E), 1);
  EXPECT_EQ(S.SourceEncoding(), ienUTF_8);
  EXPECT_EQ(E, ienUTF_16);
  EXPECT_EQ(S.ReadEnc(E), 1);
  EXPECT_EQ(E, ienUTF_16);
  ExpectID3Error([&] { S.ReadEnc(E); }, "Unknown encoding");
  S.SetPosition(S.Size());
  S.SetSourceEncoding(ienUTF_8);
  // WriteEnc writes the destination encoding, so UTF-8 in v2.3 goes out as the UTF-16 byte 1.
  EXPECT_EQ(S.WriteEnc(), 1);
  EXPECT_EQ(Contents(S).back(), 1);
}

TEST(StreamNumbers, FixedAndSyncSafe) {
  TPvID3Stream S;
  // Fixed numbers are big-endian, four bytes wide, or three for WriteFixedNumber3.
  S.WriteFixedNumber(0x01020304);
  S.WriteNumber(0xA0B0C0D0);
  S.WriteFixedNumber3(0xFFFFFF);
  // Syncsafe integers keep 7 bits per byte, four bytes by default, so 0x0FFFFFFF gives 7F 7F 7F
  // 7F.
  S.WriteSyncSafeInteger(uint32_t{0x0FFFFFFF});
  S.WriteSyncSafeInteger(uint32_t{0x10000000});  // bits above 28 are dropped
  // The 35 one bits fill five 7-bit bytes.
  S.WriteSyncSafeInteger(int64_t{0x7FFFFFFFF}, 5);
  // 0x81 = 1 * 128 + 1, which gives the two bytes 01 01.
  S.WriteSyncSafeInteger(uint32_t{0x81}, 2);
  EXPECT_EQ(Contents(S), B({1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0, 0xFF, 0xFF, 0xFF, 0x7F, 0x7F, 0x7F, 0x7F,
                            0, 0, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x01, 0x01}));
  // Three bytes hold at most 0xFFFFFF.
  ExpectID3Error([&] { S.WriteFixedNumber3(0x1000000); }, "Cannot write value in v2.2; too big");

  S.SetPosition(0);
  uint32_t V = 0;
  int64_t V64 = 0;
  EXPECT_EQ(S.ReadFixedNumber(V), 4);
  EXPECT_EQ(V, 0x01020304u);
  S.ReadFixedNumber(V);
  EXPECT_EQ(V, 0xA0B0C0D0u);
  EXPECT_EQ(S.ReadFixedNumber3(V), 3);
  EXPECT_EQ(V, 0xFFFFFFu);
  S.ReadSyncSafeInteger(V);
  EXPECT_EQ(V, 0x0FFFFFFFu);
  S.ReadSyncSafeInteger(V);
  // Since only the dropped high bit was set, 0x10000000 reads back as zero.
  EXPECT_EQ(V, 0u);
  const int64_t At = S.Position();
  EXPECT_EQ(S.ReadSyncSafeInteger(V64, 5), 5);
  EXPECT_EQ(V64, 0x7FFFFFFFF);
  S.SetPosition(At);
  S.ReadSyncSafeInteger(V, 5);  // a 32-bit accumulator keeps the low 32 bits
  EXPECT_EQ(V, 0xFFFFFFFFu);
  S.ReadSyncSafeInteger(V, 2);
  EXPECT_EQ(V, 0x81u);

  TPvID3Stream H;  // high bits of syncsafe bytes are ignored on reading
  Load(H, B({0xFF, 0x80, 0x80, 0x81}));
  H.ReadSyncSafeInteger(V);
  // Each byte is masked to 7 bits, so 7F 00 00 01 gives (0x7F << 21) | 1.
  EXPECT_EQ(V, 0x0FE00001u);
}

TEST(StreamNumbers, ReadNumberOnlyWithExactlyFourBytesLeft) {
  for (int Size : {3, 4, 5}) {
    TPvID3Stream S;
    Load(S, B({0, 0, 1, 2, 3}));
    S.BeginReadFrame(Size);
    uint32_t V = 99;
    // With exactly four bytes left, 00 00 01 02 gives 0x0102. With any other count, ReadNumber
    // returns 0, sets V to 0 and leaves the position unchanged.
    EXPECT_EQ(S.ReadNumber(V), Size == 4 ? 4 : 0);
    EXPECT_EQ(V, Size == 4 ? 0x0102u : 0u);
    EXPECT_EQ(S.Position(), Size == 4 ? 4 : 0);
    S.EndReadFrame();
  }
  TPvID3Stream S;
  Load(S, B({0, 0, 0, 1}));
  uint32_t V;
  // Without a window, ReadNumber raises.
  ExpectID3Error([&] { S.ReadNumber(V); }, "Not reading frame");
  S.SetPosition(2);  // missing bytes read as zero
  EXPECT_EQ(S.ReadFixedNumber(V), 2);
  // The bytes 00 01 are followed by two missing zeros, giving 0x00010000 with two bytes consumed.
  EXPECT_EQ(V, 0x00010000u);
}

TEST(StreamFields, Language) {
  TPvID3Stream S;
  S.WriteLanguage("eng");
  // Any length other than three raises and writes nothing.
  for (const char* Bad : {"en", "engl", ""})
    ExpectID3Error([&] { S.WriteLanguage(Bad); }, "Language is not of length 3");
  EXPECT_EQ(Contents(S), "eng");
  S.SetPosition(0);
  std::string L = "x";
  EXPECT_EQ(S.ReadLanguage(L), 3);
  EXPECT_EQ(L, "eng");
  S.SetPosition(0);
  S.BeginReadFrame(2);
  // A window too short for three bytes reads nothing and clears the value.
  EXPECT_EQ(S.ReadLanguage(L), 0);
  EXPECT_EQ(L, "");
  S.EndReadFrame();
}

TEST(StreamFields, Dates) {
  struct Case {
    Bytes Data;
    int32_t Window;  // 0: no window
    int32_t Consumed;
    double Date;
  };
  // ReadDate takes eight digits. If any is missing or not a digit, nothing is consumed and D
  // becomes 0. An impossible month or day is consumed but still gives 0.
  const Case Cases[] = {
      {"20040506", 0, 8, 38113},
      {"18991230xyz", 0, 8, 0},
      {"2004050x", 0, 0, 0},          // seven digits and a letter: nothing consumed
      {"20040231", 0, 8, 0},          // 31 February: consumed, no date
      {"20041301", 0, 8, 0},
      {"20040500", 0, 8, 0},
      {"00000101", 0, 8, -693593},    // year 0 gives 1 January of year 1
      {"00001301", 0, 8, 0},
      {"20040506", 7, 0, 0},          // the window ends inside the digits
      {"2004", 0, 0, 0},
  };
  for (const Case& C : Cases) {
    TPvID3Stream S;
    Load(S, C.Data);
    if (C.Window) S.BeginReadFrame(C.Window);
    // D starts at 5, so a result of 0 shows it was overwritten.
    TPvDateTime D = 5;
    EXPECT_EQ(S.ReadDate(D), C.Consumed) << C.Data;
    EXPECT_EQ(D, C.Date) << C.Data;
    EXPECT_EQ(S.Position(), C.Consumed);
  }
  struct WriteCase {
    double Date;
    Bytes Text;
  };
  const WriteCase Writes[] = {{0, "18991230"}, {38113.75, "20040506"}, {-693593, "00010101"},
                              {1e8, "99990101"}, {-1e8, "00000101"}};
  for (const WriteCase& W : Writes) {
    TPvID3Stream S;
    EXPECT_EQ(S.WriteDate(W.Date), 8);
    EXPECT_EQ(Contents(S).substr(0, 4), W.Text.substr(0, 4)) << W.Date;
    // Very large values write year 9999 and very small ones year 0000; only the year is compared
    // for them.
    if (W.Date > -1e6 && W.Date < 1e6) {
      EXPECT_EQ(Contents(S), W.Text);
    }
  }
}

class StreamStrings : public ::testing::Test {
protected:
  // ISO-8859-1 text is converted through the ANSI code page, here Windows-1251, so the Cyrillic
  // cases have fixed bytes.
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
};

TEST_F(StreamStrings, Reading) {
  struct Case {
    TPvID3Encoding Encoding;
    Bytes Data;
    int32_t Window;  // 0: the whole data, no window
    std::u16string Text;
    int32_t Consumed;
  };
  // Consumed counts the terminator too: four letters and a zero make 5. In UTF-16, FF FE marks
  // little-endian and FE FF big-endian, and an invalid UTF-8 byte becomes U+FFFD.
  const Case Cases[] = {
      {ienISO_8859_1, Bytes("\xCA\xE8\xED\xEE\0rest", 9), 0, u"Кино", 5},
      {ienISO_8859_1, "abc", 0, u"abc", 3},                    // no terminator: ends with the data
      {ienISO_8859_1, Bytes("abcdef\0", 7), 4, u"abcd", 4},    // ends at the window, nothing more
      {ienISO_8859_1, Bytes("\0x", 2), 0, u"", 1},
      {ienUTF_8, Bytes("\xD0\x96z\0q", 5), 0, u"Жz", 4},
      {ienUTF_8, Bytes("a\xFF\0", 3), 0, u"a\uFFFD", 3},
      {ienUTF_16, B({0xFF, 0xFE, 0x16, 0x04, 0x61, 0, 0, 0, 0x62, 0}), 0, u"Жa", 8},
      {ienUTF_16, B({0xFE, 0xFF, 0x04, 0x16, 0, 0x61, 0, 0}), 0, u"Жa", 8},  // swapped to our order
      {ienUTF_16, B({0x41, 0x00, 0x42, 0x00, 0, 0}), 0, u"AB", 6},  // no mark: little-endian
      {ienUTF_16, B({0xFF}), 0, u"", 0},                          // mark does not fit: nothing
      {ienUTF_16, B({0xFF, 0xFE, 0x61, 0, 0x62, 0, 0, 0}), 5, u"a", 4},  // half a unit stays
      {ienUTF_16BE, B({0x04, 0x16, 0, 0x61, 0, 0, 0, 0x62}), 0, u"Жa", 6},
      {ienUTF_16BE, B({0, 0x61, 0, 0x62}), 0, u"ab", 4},
  };
  for (const Case& C : Cases) {
    TPvID3Stream S;
    S.InitAllowedEncodings(ive2_4, ifeDontCare);
    Load(S, C.Data);
    S.SetSourceEncoding(C.Encoding);
    if (C.Window) S.BeginReadFrame(C.Window);
    // Text starts non-empty so each case shows it is replaced.
    std::u16string Text = u"old";
    EXPECT_EQ(S.ReadStringEnc(Text), C.Consumed) << testing::PrintToString(C.Data);
    EXPECT_EQ(Text, C.Text) << testing::PrintToString(C.Data);
    EXPECT_EQ(S.Position(), C.Consumed);
  }
}

TEST_F(StreamStrings, TruncatedUtf8IsAConversionErrorAndTheWindowStaysOpen) {
  TPvID3Stream S;
  S.InitAllowedEncodings(ive2_4, ifeDontCare);
  Load(S, Bytes("ab\xD0", 3));
  S.SetSourceEncoding(ienUTF_8);
  S.BeginReadFrame(3);
  std::u16string Text;
  try {
    S.ReadStringEnc(Text);
    ADD_FAILURE();
  } catch (const EPvID3Error&) {
    ADD_FAILURE() << "not an engine error";
  } catch (const EPvConvertError& E) {
    EXPECT_STREQ(E.what(), "Unexpected end of sequence");
  }
  // The read window stays open after the throw.
  EXPECT_TRUE(S.ReadingFrame());
}

TEST_F(StreamStrings, WritingAndLengths) {
  struct Case {
    TPvID3Encoding Encoding;
    std::u16string Text;
    Bytes Data;
    int32_t Terminator;
  };
  // ISO-8859-1 writes one byte per UTF-16 unit through the code page, with '?' where the page has
  // no byte. UTF-16 always writes the mark FF FE, even for empty text, and UTF-16BE writes none.
  // Terminators are 1 or 2 bytes.
  const Case Cases[] = {
      {ienISO_8859_1, u"Кино é", "\xCA\xE8\xED\xEE ?", 1},  // one byte per unit, '?' for the rest
      {ienUTF_16, u"Жa", B({0xFF, 0xFE, 0x16, 0x04, 0x61, 0}), 2},
      {ienUTF_16, u"", B({0xFF, 0xFE}), 2},
      {ienUTF_16BE, u"Жa", B({0x04, 0x16, 0, 0x61}), 2},
      {ienUTF_8, u"Жa€", "\xD0\x96" "a\xE2\x82\xAC", 1},
  };
  for (const Case& C : Cases) {
    TPvID3Stream S;
    S.InitAllowedEncodings(ive2_4, ifeDontCare);
    S.SetSourceEncoding(C.Encoding);
    EXPECT_EQ(S.WriteStringEnc(C.Text), static_cast<int32_t>(C.Data.size()));
    EXPECT_EQ(S.WriteTerminatorEnc(), C.Terminator);
    EXPECT_EQ(Contents(S), C.Data + Bytes(C.Terminator, '\0'));
    // ByteLengthInEncoding must match the bytes written, mark included.
    EXPECT_EQ(ByteLengthInEncoding(C.Text, C.Encoding), static_cast<int32_t>(C.Data.size()));
    EXPECT_EQ(TerminatorLength(C.Encoding), C.Terminator);
  }
  // No case above uses this encoding value, and both helpers raise for it.
  const auto Bad = static_cast<TPvID3Encoding>(4);
  ExpectID3Error([&] { ByteLengthInEncoding(u"a", Bad); }, "Unknown encoding");
  ExpectID3Error([&] { TerminatorLength(Bad); }, "Unknown encoding");
}

TEST_F(StreamStrings, ForcedUtf8In2_3WritesUtf16WithMark) {
  TPvID3Stream S;
  S.InitAllowedEncodings(ive2_3, ifeUTF_8);
  S.SetSourceEncoding(ienISO_8859_1);
  S.WriteStringEnc(u"a");
  EXPECT_EQ(Contents(S), B({0xFF, 0xFE, 0x61, 0}));
}

TEST_F(StreamStrings, UserStrings) {
  TPvID3Stream S;
  S.InitAllowedEncodings(ive2_4, ifeDontCare);
  S.SetSourceEncoding(ienUTF_16);
  // Each string gets its own mark and only the first gets a terminator, so 4 + 2 + 4 = 10 bytes.
  EXPECT_EQ(S.WriteUserString(u"a", u"b"), 10);
  EXPECT_EQ(Contents(S), B({0xFF, 0xFE, 0x61, 0, 0, 0, 0xFF, 0xFE, 0x62, 0}));
  S.SetPosition(0);
  std::u16string S1, S2;
  EXPECT_EQ(S.ReadUserString(S1, S2), 10);
  EXPECT_EQ(S1, u"a");
  EXPECT_EQ(S2, u"b");

  TPvID3Stream T;  // nothing after the first terminator: the second string is empty
  T.InitAllowedEncodings(ive2_4, ifeDontCare);
  // No source encoding is set here, so the default ISO-8859-1 reads key and its one zero byte.
  Load(T, Bytes("key\0", 4));
  EXPECT_EQ(T.ReadUserString(S1, S2), 4);
  EXPECT_EQ(S1, u"key");
  EXPECT_EQ(S2, u"");
}

TEST_F(StreamStrings, ByteStringsAndPadding) {
  TPvID3Stream S;
  // Passing true appends a zero byte (9 + 1 = 10), and the byte 0xE9 is written as it is.
  EXPECT_EQ(S.WriteByteString("image/png", true), 10);
  EXPECT_EQ(S.WriteByteString("\xE9", false), 1);
  EXPECT_EQ(S.WritePadding(3), 3);
  EXPECT_EQ(S.WritePadding(0), 0);
  // A negative count writes nothing.
  EXPECT_EQ(S.WritePadding(-4), 0);
  EXPECT_EQ(Contents(S), Bytes("image/png\0\xE9\0\0\0", 14));
  S.SetPosition(0);
  std::string Value;
  EXPECT_EQ(S.ReadByteString(Value), 10);
  EXPECT_EQ(Value, "image/png");
  S.BeginReadFrame(1);
  EXPECT_EQ(S.ReadByteString(Value), 1);  // the window ends before the zero byte
  EXPECT_EQ(Value, "\xE9");
  S.EndReadFrame();
  S.SetPosition(100);
  // Past the data nothing is read and the value is emptied.
  EXPECT_EQ(S.ReadByteString(Value), 0);
  EXPECT_EQ(Value, "");
}

TEST(StreamUnsync, CopiesBothWays) {
  struct Case {
    Bytes Plain, Unsynced;
  };
  // Removing drops each 00 that directly follows FF.
  const Case Removing[] = {
      {B({0xFF, 0x00, 0xFF, 0xE0}), B({0xFF, 0x00, 0x00, 0xFF, 0xE0})},
      {B({0xFF, 0x00, 0x41}), B({0xFF, 0x00, 0x00, 0x41})},
  };
  for (const Case& C : Removing) {
    TPvMemoryStream Source(C.Unsynced);
    TPvID3Stream Dest;
    CopyRemovingUnsync(Source, Dest, static_cast<int32_t>(C.Unsynced.size()));
    EXPECT_EQ(Contents(Dest), C.Plain);
  }
  // Applying inserts 00 after FF when the next byte is 00 or at least E0, as FF E0 and FF FF show,
  // while FF 41 stays as it is.
  const Case Applying[] = {
      {B({0xFF, 0x00, 0xFF, 0xE0, 0xFF, 0x41}), B({0xFF, 0x00, 0x00, 0xFF, 0x00, 0xE0, 0xFF, 0x41})},
      {B({0xFF}), B({0xFF})},  // nothing is added after a final 0xFF
      {B({0xFF, 0xFF, 0xFF}), B({0xFF, 0x00, 0xFF, 0x00, 0xFF})},
  };
  for (const Case& C : Applying) {
    TPvID3Stream Source;
    Load(Source, C.Plain);
    TPvMemoryStream Dest;
    CopyApplyingUnsync(Source, Dest, static_cast<int32_t>(C.Plain.size()));
    EXPECT_EQ(Dest.Bytes(), C.Unsynced);
  }
}

TEST(StreamUnsync, StateCarriesAcrossChunks) {
  // 0xFF as the last byte of the first 61440-byte chunk, 0x00 as the first of the next.
  Bytes Unsynced(61439, 'a');
  Unsynced += B({0xFF, 0x00, 0x00, 0x42});
  TPvMemoryStream Source(Unsynced);
  TPvID3Stream Plain;
  CopyRemovingUnsync(Source, Plain, static_cast<int32_t>(Unsynced.size()));
  // The FF at the end of the first chunk is remembered, so the 00 opening the next chunk is
  // dropped.
  EXPECT_EQ(Contents(Plain), Bytes(61439, 'a') + B({0xFF, 0x00, 0x42}));

  // 0xFF ends the first 30720-byte chunk of the applying copy.
  Bytes Data(30719, 'b');
  Data += B({0xFF, 0xE1});
  TPvID3Stream From;
  Load(From, Data);
  TPvMemoryStream To;
  CopyApplyingUnsync(From, To, static_cast<int32_t>(Data.size()));
  // The FF ending the first chunk is still paired with the E1 that follows, so 00 is inserted
  // across the chunk boundary.
  EXPECT_EQ(To.Bytes(), Bytes(30719, 'b') + B({0xFF, 0x00, 0xE1}));
}

TEST(StreamUnsync, SourceRunningDry) {
  TPvMemoryStream Source("abc");
  TPvID3Stream Dest;
  // Asking for more bytes than the source holds raises in both copy directions.
  ExpectID3Error([&] { CopyRemovingUnsync(Source, Dest, 4); }, "Could not read data from stream");
  TPvID3Stream From;
  Load(From, "abc");
  TPvMemoryStream To;
  ExpectID3Error([&] { CopyApplyingUnsync(From, To, 4); }, "Could not read data from stream");
}

}  // namespace
