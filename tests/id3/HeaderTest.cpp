/*
 * Tests for the ID3v2 tag header and extended header, read and written through a TTestController.
 * Reading goes through ReadHeaders: bytes go into the controller's stream, the stream is rewound,
 * the header is read, and the extended header is read only when the header's flags ask for it.
 * Writing goes through WriteHeaders between BeginWriting and EndWriting, using the version set on
 * the controller. Other tests change a header's version or flags after EndReading. They check
 * which flags each version keeps, which errors carry the controller's name, and what copying and
 * resetting carry over.
 */
#include <gtest/gtest.h>

#include "FrameBaseSupport.h"

using namespace pvtest;

namespace {

// Reads the header (and the extended header when flagged) from ATag.
void ReadHeaders(TTestController& C, const Bytes& ATag) {
  // The stream is filled and then rewound to 0 so that Read starts at the first byte. The extended
  // header follows the 10 header bytes, so it is read only once the header has found its flag.
  C.BeginReading();
  C.Stream().WriteBytes(ATag);
  C.Stream().SetPosition(0);
  C.Header().Read();
  if (C.Header().Flags().Contains(hfExtendedHeader)) C.ExtendedHeader().Read();
}

// What the headers write for the controller's write version.
Bytes WriteHeaders(TTestController& C, bool AExtended = false) {
  // The bytes are taken before EndWriting ends the write session. The extended header is written
  // only when AExtended is set, whatever the header's own flags say.
  C.BeginWriting();
  C.Header().Write();
  if (AExtended) C.ExtendedHeader().Write();
  Bytes Result = StreamBytes(C.Stream());
  C.EndWriting();
  return Result;
}

TEST(Header, VersionFromMajor) {
  // Majors 0 and 1 map below 2.2, majors 2 to 4 map to their own version, and 5 and above (255 is
  // checked too) map above 2.4. Going the other way, the two out-of-range versions clamp to majors
  // 2 and 4.
  const TPvID3Version Expected[] = {iveLowerThan2_2, iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4};
  for (int Major = 0; Major < 6; ++Major) EXPECT_EQ(VersionFromMajor(static_cast<uint8_t>(Major)), Expected[Major]);
  EXPECT_EQ(VersionFromMajor(255), iveHigherThan2_4);
  EXPECT_EQ(MajorFromVersion(iveLowerThan2_2), 2);
  EXPECT_EQ(MajorFromVersion(iveHigherThan2_4), 4);
}

TEST(Header, Reading) {
  struct Case {
    Bytes Data;
    bool HasTag;
    int Major, Revision;
    TPvID3HeaderFlags Flags;
    uint32_t Size;
  };
  const Case Cases[] = {
      {"ID3\3\0", false, 0, 0, {}, 0},                           // shorter than 10 bytes
      {"TAG" + Bytes(7, '\0'), false, 0, 0, {}, 0},
      {TagHeader(3, 0, 257), true, 3, 0, {}, 257},
      {TagHeader(2, 0xC0, 10), true, 2, 0, {hfUnsynchronisation}, 10},  // no extended header in 2.2
      {TagHeader(3, 0xF0, 0), true, 3, 0, {hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent}, 0},
      {Bytes("ID3") + B({4, 1, 0x0F, 0xFF, 0x80, 0x80, 0x81}), true, 4, 1, {}, 0x0FE00001},  // high bits ignored
      {TagHeader(7, 0x10, 0), true, 7, 0, {hfFooterPresent}, 0},
  };
  // Worked size for the sixth case: the size bytes 0xFF 0x80 0x80 0x81 lose their high bits and
  // become 0x7F 0x00 0x00 0x01, and 0x7F<<21 plus 1 gives 0x0FE00001. Its flag byte 0x0F sets none
  // of the four flags.
  for (const Case& K : Cases) {
    TTestController C;
    ReadHeaders(C, K.Data);
    EXPECT_EQ(C.Header().HasTag(), K.HasTag) << testing::PrintToString(K.Data);
    EXPECT_EQ(C.Header().MajorVersion(), K.Major);
    EXPECT_EQ(C.Header().RevisionNumber(), K.Revision);
    EXPECT_EQ(C.Header().Flags(), K.Flags) << testing::PrintToString(K.Data);
    EXPECT_EQ(C.Header().Size(), K.Size);
    // Every case, the too-short one included, expects the read to leave the stream at offset 10.
    EXPECT_EQ(C.Stream().Position(), 10);
  }
}

TEST(Header, Writing) {
  struct Case {
    TPvID3ForceVersion Version;
    TPvID3HeaderFlags Flags;
    Bytes Expected;
  };
  const TPvID3HeaderFlags All{hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent};
  const Case Cases[] = {
      {ifv2_2, All, Bytes("ID3") + B({2, 0, 0x80})},   // 2.2 emits bit 7 only
      {ifv2_3, All, Bytes("ID3") + B({3, 0, 0xE0})},   // never the footer bit: no footer is written
      {ifv2_4, All, Bytes("ID3") + B({4, 0, 0xE0})},
      {ifv2_4, {hfExperimentalIndicator}, Bytes("ID3") + B({4, 0, 0x20})},
  };
  for (const Case& K : Cases) {
    TTestController C;
    // The header is read as 2.4 with all four flags and size 0x123. Each case then sets its flags
    // and write version, and the size is written back syncsafe after the flag byte.
    ReadHeaders(C, TagHeader(4, 0xF0, 0x123));
    C.EndReading();
    C.Header().SetFlags(K.Flags);
    C.SetWriteVersionAs(K.Version);
    EXPECT_EQ(WriteHeaders(C), K.Expected + SyncSafe(0x123));
  }
}

TEST(Header, SizeLimit) {
  for (const char* Name : {"", "PvID3v21"}) {
    TTestController C(Name);
    // 0x0FFFFFFF is the largest value that four 7-bit bytes can hold, written as 0x7F four times.
    // 0x10000000 needs a 29th bit and raises the error instead.
    C.SetHeaderSize(0x0FFFFFFF);
    EXPECT_EQ(WriteHeaders(C), Bytes("ID3") + B({4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}));
    C.SetHeaderSize(0x10000000);
    // The error text starts with the controller's name and a colon only when the name is not
    // empty.
    const std::string Prefix = *Name ? std::string(Name) + ": " : "";
    ExpectID3Error([&] { WriteHeaders(C); }, Prefix + "Tag is too big");
  }
}

TEST(Header, ChangeToVersionAndFlags) {
  struct Case {
    TPvID3Version Version;
    int Major;
    TPvID3HeaderFlags Flags;
  };
  const TPvID3HeaderFlags All{hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent};
  // The flags each target version keeps: 2.2 keeps only unsynchronisation, 2.3 adds the extended
  // header and experimental flags, and 2.4 keeps all four.
  const Case Cases[] = {
      {ive2_2, 2, {hfUnsynchronisation}},
      {ive2_3, 3, {hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator}},
      {ive2_4, 4, All},
  };
  for (const Case& K : Cases) {
    TTestController C;
    // Byte 4 is replaced to give revision 5, so every conversion must also reset the revision to
    // 0.
    ReadHeaders(C, TagHeader(4, 0xF0, 0) .replace(4, 1, "\5"));  // revision 5
    C.EndReading();
    C.Header().ChangeToVersion(K.Version);
    EXPECT_EQ(C.Header().MajorVersion(), K.Major);
    EXPECT_EQ(C.Header().RevisionNumber(), 0);
    EXPECT_EQ(C.Header().Flags(), K.Flags);
  }
  TTestController C;
  for (TPvID3Version V : {iveLowerThan2_2, iveHigherThan2_4})
    ExpectID3Error([&] { C.Header().ChangeToVersion(V); }, "Version not supported");  // never named

  // The footer flag read from a file may be set again, but not added.
  ReadHeaders(C, TagHeader(3, 0x10, 0));
  C.EndReading();
  C.Header().SetFlags({hfFooterPresent});
  C.Header().SetFlags({hfFooterPresent, hfUnsynchronisation});
  EXPECT_EQ(C.Header().Flags(), (TPvID3HeaderFlags{hfFooterPresent, hfUnsynchronisation}));
  // Clearing the flags loses the footer flag read from the file, so asking for it again counts as
  // adding it. The refused call leaves the flags empty.
  C.Header().SetFlags({});
  ExpectID3Error([&] { C.Header().SetFlags({hfFooterPresent}); }, "PvID3v21: Controller does not support footer");
  EXPECT_TRUE(C.Header().Flags().Empty());
  TTestController Anonymous("");
  ExpectID3Error([&] { Anonymous.Header().SetFlags({hfFooterPresent}); }, "Controller does not support footer");
}

TEST(Header, AssignAndReset) {
  TTestController A, B("B");
  ReadHeaders(A, TagHeader(3, 0x80, 77));
  A.EndReading();
  // SetHeader copies presence, version, size and flags from A's header. Assign(nullptr) then
  // returns B's header to the no-tag state with size 0.
  B.SetHeader(A.Header());
  EXPECT_TRUE(B.Header().HasTag());
  EXPECT_EQ(B.Header().MajorVersion(), 3);
  EXPECT_EQ(B.Header().Size(), 77u);
  EXPECT_EQ(B.Header().Flags(), TPvID3HeaderFlags{hfUnsynchronisation});
  B.Header().Assign(nullptr);
  EXPECT_FALSE(B.Header().HasTag());
  EXPECT_EQ(B.Header().Size(), 0u);
}

TEST(ExtendedHeader, Reading) {
  struct Case {
    Bytes Tag;
    TPvID3HeaderExtendedFlags Flags;
    uint32_t Padding, CRC;
    TPvID3Restrictions Restrictions;
    int64_t End;  // stream position afterwards
  };
  // R is what the 2.4 case's restriction byte 0xF2 should read as. Every other case expects no
  // restrictions.
  TPvID3Restrictions R;
  R.RTagSize = tsrMax32Frames_4KB;
  R.RTextEncoding = terOnlyISO_8859_1orUTF8;
  R.RTextFieldsSize = tfszMax128Char;
  R.RImageEncoding = ierNoRestrictions;
  R.RImageSize = isrMax64x64;
  const Case Cases[] = {
      {TagHeader(3, 0x40, 0) + B({0, 0, 0, 6, 0, 0, 0, 0, 1, 0}), {}, 256, 0, {}, 20},
      {TagHeader(3, 0x40, 0) + B({0, 0, 0, 10, 0x80, 0, 0, 0, 0, 9, 0xDE, 0xAD, 0xBE, 0xEF}),
       {hefCRCDataPresent}, 9, 0xDEADBEEF, {}, 24},
      {TagHeader(3, 0x40, 0) + B({0, 0, 0, 12, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4}), {}, 5, 0, {}, 26},  // extra bytes skipped
      {TagHeader(4, 0x40, 0) + B({0, 0, 0, 15, 1, 0x70, 0, 5, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F, 1, 0xF2}),
       {hefTagIsAnUpdate, hefCRCDataPresent, hefTagRestrictions}, 0, 0xFFFFFFFF, R, 25},
      {TagHeader(4, 0x40, 0) + B({0, 0, 0, 5, 1, 0x70}), {}, 0, 0, {}, 14},  // size below 6: nothing more
  };
  // In 2.3 the size field does not count itself: size 6 ends at 10+4+6 = 20, and the padding bytes
  // 0,0,1,0 give 256. In 2.4 the size counts its own bytes: size 15 ends at 10+15 = 25, and the
  // CRC's five bytes (0x0F, then 0x7F four times) give 0xFFFFFFFF. A size below 6 stops after the
  // four size bytes, at 14.
  for (const Case& K : Cases) {
    TTestController C;
    ReadHeaders(C, K.Tag);
    const TPvID3ExtendedHeader& E = C.ExtendedHeader();
    EXPECT_EQ(E.Flags(), K.Flags);
    EXPECT_EQ(E.SizeOfPadding(), K.Padding);
    EXPECT_EQ(E.TotalFrameCRC(), K.CRC);
    EXPECT_EQ(E.Restrictions(), K.Restrictions);
    EXPECT_EQ(C.Stream().Position(), K.End) << testing::PrintToString(K.Tag);
  }
}

TEST(ExtendedHeader, WritingDropsTheCRCAndFillsThePadding) {
  TTestController C;
  // This is a 2.3 extended header with the CRC flag: its size of 10 is 6 bytes plus the 4 CRC
  // bytes, and its padding bytes 0,0,1,0 give 256.
  ReadHeaders(C, TagHeader(3, 0x40, 0) + B({0, 0, 0, 10, 0x80, 0, 0, 0, 1, 0, 1, 2, 3, 4}));
  C.EndReading();
  EXPECT_EQ(C.ExtendedHeader().Size(), 10u);
  // A CRC read from the file would be stale, and the old padding size too.
  C.BeginWriting();
  C.Header().Write();
  C.ExtendedHeader().Write();
  EXPECT_EQ(StreamBytes(C.Stream()).substr(10), B({0, 0, 0, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(C.ExtendedHeader().Flags().Contains(hefCRCDataPresent));
  // WritePaddingSize goes back to fill in the field once the padding has been written. 300 is
  // 1*256+44, and the stream ends at 10+10+300 = 320.
  C.Stream().WritePadding(300);
  C.ExtendedHeader().WritePaddingSize(300);
  EXPECT_EQ(StreamBytes(C.Stream()).substr(10, 10), B({0, 0, 0, 6, 0, 0, 0, 0, 1, 44}));
  EXPECT_EQ(C.Stream().Position(), 320);
  EXPECT_EQ(C.ExtendedHeader().SizeOfPadding(), 300u);
  C.EndWriting();

  // Unsynchronised bytes are not touched again: the field stays 0.
  C.Header().SetFlags({hfExtendedHeader, hfUnsynchronisation});
  C.BeginWriting();
  C.Header().Write();
  C.ExtendedHeader().Write();
  C.ExtendedHeader().WritePaddingSize(300);
  EXPECT_EQ(StreamBytes(C.Stream()).substr(10), B({0, 0, 0, 6, 0, 0, 0, 0, 0, 0}));
  C.EndWriting();

  ReadHeaders(C, TagHeader(4, 0x40, 0) + B({0, 0, 0, 15, 1, 0x70, 0, 5, 1, 2, 3, 4, 5, 1, 0xF2}));
  C.EndReading();
  EXPECT_EQ(C.ExtendedHeader().Size(), 15u);
  C.BeginWriting();
  C.Header().Write();
  C.ExtendedHeader().Write();
  // Written as 2.4, the CRC is dropped and the flag byte 0x50 keeps update and restrictions. The
  // size is 4 size bytes + 1 flag count + 1 flag byte + 1 empty update length + 2 restriction
  // bytes = 9.
  EXPECT_EQ(StreamBytes(C.Stream()).substr(10), B({0, 0, 0, 9, 1, 0x50, 0, 1, 0xF2}));
  C.ExtendedHeader().WritePaddingSize(300);  // no such field in 2.4
  EXPECT_EQ(StreamBytes(C.Stream()).substr(10), B({0, 0, 0, 9, 1, 0x50, 0, 1, 0xF2}));
  C.EndWriting();
}

TEST(ExtendedHeader, SizesVersionsAndFlags) {
  TTestController C;
  ReadHeaders(C, TagHeader(4, 0x40, 0) + B({0, 0, 0, 15, 1, 0x70, 0, 5, 1, 2, 3, 4, 5, 1, 0xF2}));
  C.EndReading();
  TPvID3ExtendedHeader& E = C.ExtendedHeader();
  // The sizes come from the 2.4 header read here. There is none in 2.2; 2.3 gives 10, as a 2.3
  // header with the CRC flag does; 2.4 gives the 15 that was read.
  EXPECT_EQ(E.SizeFor(ive2_2), 0u);
  EXPECT_EQ(E.SizeFor(ive2_3), 10u);
  EXPECT_EQ(E.SizeFor(ive2_4), 15u);
  for (TPvID3Version V : {iveLowerThan2_2, iveHigherThan2_4}) {
    ExpectID3Error([&] { E.SizeFor(V); }, "PvID3v21: Unknown version");
    ExpectID3Error([&] { E.ChangeToVersion(V); }, "PvID3v21: Version not supported");
  }
  E.SetFlags(E.Flags());  // the same value never fails, CRC and all
  // Moving to 2.3 drops the update and restriction flags but keeps CRC, and moving back to 2.4
  // does not restore them. Moving to 2.2 clears everything.
  E.ChangeToVersion(ive2_3);
  EXPECT_EQ(E.Flags(), TPvID3HeaderExtendedFlags{hefCRCDataPresent});
  E.ChangeToVersion(ive2_4);
  EXPECT_EQ(E.Flags(), TPvID3HeaderExtendedFlags{hefCRCDataPresent});
  E.ChangeToVersion(ive2_2);
  EXPECT_TRUE(E.Flags().Empty());
  // Once the CRC flag is gone, adding it back is refused and the flags stay as they were. Flags
  // without CRC are still accepted.
  ExpectID3Error([&] { E.SetFlags({hefCRCDataPresent}); }, "PvID3v21: Controller does not support CRC");
  EXPECT_TRUE(E.Flags().Empty());
  E.SetFlags({hefTagIsAnUpdate});
  EXPECT_EQ(E.Flags(), TPvID3HeaderExtendedFlags{hefTagIsAnUpdate});

  TTestController Other;
  // SetExtendedHeader copies the flags and CRC. Assign(nullptr) clears the flags.
  Other.SetExtendedHeader(E);
  EXPECT_EQ(Other.ExtendedHeader().Flags(), TPvID3HeaderExtendedFlags{hefTagIsAnUpdate});
  EXPECT_EQ(Other.ExtendedHeader().TotalFrameCRC(), E.TotalFrameCRC());
  EXPECT_EQ(Other.ExtendedHeader().Restrictions(), TPvID3Restrictions{});  // not copied
  Other.ExtendedHeader().Assign(nullptr);
  EXPECT_TRUE(Other.ExtendedHeader().Flags().Empty());
}

TEST(Header, ControllerVersionChangeConvertsAllThree) {
  TTestController C;
  // The tag is 2.4 with a title and a recording time frame, and its header flag byte is 0x30.
  // SetVersion converts the header, the extended header and the frames together.
  C.LoadTag(Tag(4, Frame24("TIT2", Bytes("\0a", 2)) + Frame24("TDRC", Bytes("\0" "2004", 5)), 0x30));
  C.SetVersion(iveLowerThan2_2);  // taken as 2.2
  EXPECT_EQ(C.Version(), ive2_2);
  EXPECT_EQ(C.Header().Flags(), TPvID3HeaderFlags{});
  EXPECT_EQ(C.FrameCount(), 1);  // the 2.4-only frame is gone
  C.SetVersion(iveHigherThan2_4);
  EXPECT_EQ(C.Version(), ive2_4);
  EXPECT_EQ(C.Header().MajorVersion(), 4);
}

}  // namespace
