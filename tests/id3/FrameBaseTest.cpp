#include <gtest/gtest.h>

#include "FrameBaseSupport.h"

using namespace pvtest;

namespace {

using FrameBase = EngineTest;

TTestTextFrame* Text(TTestController& C, int AIndex) { return dynamic_cast<TTestTextFrame*>(C.Frames().Frames(AIndex)); }

TEST_F(FrameBase, HeaderLayoutsRoundTrip) {
  struct Case {
    int Major;
    Bytes Frame;
  };
  const Case Cases[] = {
      {2, Frame22("TT2", Bytes("\0Title", 6))},
      {3, Frame23("TIT2", Bytes("\0Title", 6))},
      {4, Frame24("TIT2", Bytes("\0Title", 6))},
      {3, Frame23("TIT2", Bytes("\0Title", 6), 0xE0)},                      // status flags
      {4, Frame24("TIT2", Bytes("\0Title", 6), 0x70)},
      {3, Frame23("TIT2", Bytes("\0Title", 6), 0, 0x20, B({0x42}))},         // group byte
      {4, Frame24("TIT2", Bytes("\0Title", 6), 0, 0x41, B({0x42}) + SyncSafe(6))},  // group and length
  };
  for (const Case& K : Cases) {
    C.LoadTag(Tag(K.Major, K.Frame));
    ASSERT_EQ(C.FrameCount(), 1);
    EXPECT_EQ(Text(C, 0)->Text(), u"Title");
    EXPECT_EQ(Text(C, 0)->FrameSize(), 6);
    EXPECT_EQ(C.SaveFrames(), K.Frame) << K.Major;
  }
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0Title", 6), 0x20, 0x20, B({0x42}))));
  EXPECT_EQ(Text(C, 0)->GroupID(), 0x42);
  EXPECT_EQ(Text(C, 0)->Flags(), (TPvID3FrameHeaderFlags{fhfReadOnly, fhfContainsGroupInformation}));
  C.LoadTag(Tag(4, Frame24("TIT2", Bytes("\0Title", 6), 0, 0x01, SyncSafe(1234))));
  EXPECT_EQ(Text(C, 0)->DataLengthIndicator(), 1234u);  // written back as read
  EXPECT_EQ(C.SaveFrames(), Frame24("TIT2", Bytes("\0Title", 6), 0, 0x01, SyncSafe(1234)));
}

TEST_F(FrameBase, ConvertsHeadersBetweenVersions) {
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0Title", 6), 0x80, 0x20, B({7}))));
  C.SetWriteVersionAs(ifv2_4);
  EXPECT_EQ(C.SaveFrames(), Frame24("TIT2", Bytes("\0Title", 6), 0x40, 0x40, B({7})));
  C.SetWriteVersionAs(ifv2_2);
  EXPECT_EQ(C.SaveFrames(), Frame22("TT2", Bytes("\0Title", 6)));
  C.LoadTag(Tag(4, Frame24("TIT2", Bytes("\0Title", 6), 0, 0x01, SyncSafe(6))));
  C.SetWriteVersionAs(ifv2_3);  // 2.3 has no data length indicator
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", Bytes("\0Title", 6)));
}

TEST_F(FrameBase, EveryFieldKindAgreesInEveryEncoding) {
  C.Open();
  auto* M = static_cast<TTestMixedFrame*>(C.AddFrame(fiOwnership));
  M->Owner = "owner@example";
  M->Format = "PN";  // written padded to 3 bytes
  M->Kind = 7;
  M->Start = 0x1234;
  M->Number = 0xDEADBEEF;
  TryEncodeDate(2004, 5, 6, M->When);
  M->Count = 99;
  auto* K = static_cast<TTestCommentFrame*>(C.AddFrame(fiComment));
  K->Description = u"Описание";
  K->Text = u"Текст ж";
  auto* T = static_cast<TTestTextFrame*>(C.AddFrame(fiTitle));
  T->SetText(u"Кино €");
  C.SetWriteVersionAs(ifv2_4);
  for (TPvID3ForceEncoding E : {ifeISO_8859_1, ifeUTF_16, ifeUTF_16BE, ifeUTF_8}) {
    C.SetWriteEncodingAs(E);
    const Bytes Saved = C.SaveFrames();  // a body that disagrees with its size would fail here
    const auto Encoding = static_cast<TPvID3Encoding>(E - ifeISO_8859_1);
    EXPECT_EQ(Saved.size(), 3 * 10u + M->GetBodySize(Encoding) + K->GetBodySize(Encoding) + T->GetBodySize(Encoding));
    TTestController Back;
    Back.LoadTag(Tag(4, Saved));
    ASSERT_EQ(Back.FrameCount(), 3);
    const auto* M2 = static_cast<const TTestMixedFrame*>(Back.Frames().Frames(0));
    EXPECT_EQ(M2->Owner, M->Owner);
    EXPECT_EQ(M2->Format, Bytes("PN\0", 3));
    EXPECT_EQ(M2->Kind, 7);
    EXPECT_EQ(M2->Start, 0x1234);
    EXPECT_EQ(M2->Number, 0xDEADBEEFu);
    EXPECT_EQ(M2->When, M->When);
    EXPECT_EQ(M2->Count, 99u);
    const auto* K2 = static_cast<const TTestCommentFrame*>(Back.Frames().Frames(1));
    EXPECT_EQ(K2->Language, "eng");
    EXPECT_EQ(K2->Description, u"Описание");
    EXPECT_EQ(K2->Text, u"Текст ж");
    EXPECT_EQ(Text(Back, 2)->Text(), u"Кино €");  // all on the Windows-1251 page as well
    EXPECT_EQ(K2->Encoding(), Encoding);
  }
}

TEST_F(FrameBase, OptionalFieldsStopAtTheFramesEnd) {
  // The counter is missing: the visit stops where Has answers false.
  const Bytes Body = Bytes("me\0PNG", 6) + B({2, 0, 1, 0, 0, 0, 5}) + "20040506";
  C.LoadTag(Tag(3, Frame23("OWNE", Body) + Frame23("TIT2", Bytes("\0next", 5))));
  ASSERT_EQ(C.FrameCount(), 2);
  const auto* M = static_cast<const TTestMixedFrame*>(C.Frames().Frames(0));
  EXPECT_EQ(M->Owner, "me");
  EXPECT_EQ(M->Format, "PNG");
  EXPECT_EQ(M->Number, 5u);
  EXPECT_EQ(M->Count, 0u);
  EXPECT_EQ(Text(C, 1)->Text(), u"next");
}

TEST_F(FrameBase, AutomaticEncodingChoice) {
  struct Case {
    std::u16string Text;
    TPvID3Encoding Encoding;
  };
  const Case Cases[] = {{u"Кино", ienISO_8859_1}, {u"Ascii", ienISO_8859_1}, {u"café", ienUTF_16}, {u"日本", ienUTF_16}};
  for (const Case& K : Cases) {
    C.LoadTag(Tag(3, {}));
    TTestTextFrame::FindOrCreate(&C, fiTitle)->SetText(K.Text);
    const Bytes Saved = C.SaveFrames();
    EXPECT_EQ(Saved[10], K.Encoding);
    TTestController Back;
    Back.LoadTag(Tag(3, Saved));
    EXPECT_EQ(Text(Back, 0)->Text(), K.Text);
  }
  // UTF-8 read from a 2.3 tag decodes as UTF-8 and is written as UTF-16 when forced so.
  C.SetWriteEncodingAs(ifeDontCare);
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\3\xD0\x96", 3))));
  EXPECT_EQ(Text(C, 0)->Text(), u"Ж");
  EXPECT_EQ(Text(C, 0)->Encoding(), ienUTF_16);
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", B({1, 0xFF, 0xFE, 0x16, 0x04})));
}

TEST_F(FrameBase, Unsynchronised2_4Frames) {
  const Bytes Plain = B({0, 'a', 0xFF, 0xE1, 'b', 0xFF, 0xFE});  // encoding byte, then the text bytes
  const Bytes Stored = B({0, 'a', 0xFF, 0x00, 0xE1, 'b', 0xFF, 0x00, 0xFE});
  // The frame's own flag, and the header's flag standing for every frame.
  for (bool ByHeader : {false, true}) {
    const Bytes Frame = Frame24("TIT2", Stored, 0, ByHeader ? 0 : 0x02) + Frame24("TALB", Bytes("\0x", 2));
    C.LoadTag(Tag(4, Frame, ByHeader ? 0x80 : 0));
    ASSERT_EQ(C.FrameCount(), 2) << ByHeader;
    EXPECT_EQ(Text(C, 0)->Text(), AnsiToUnicode(Plain.substr(1)));
    EXPECT_EQ(Text(C, 1)->Text(), u"x");
    const Bytes Saved = C.SaveFrames();
    // Written frame by frame, each with its flag; the second needs no change but is flagged too.
    const Bytes Second = ByHeader ? Frame24("TALB", Bytes("\0x", 2), 0, 0x02) : Frame24("TALB", Bytes("\0x", 2));
    EXPECT_EQ(Saved, Frame24("TIT2", Stored, 0, 0x02) + Second);
    EXPECT_EQ(Text(C, 0)->DataLengthIndicator(), Plain.size());
  }
  // With a data length indicator the value written is the size before unsynchronisation.
  C.LoadTag(Tag(4, Frame24("TIT2", Stored, 0, 0x03, SyncSafe(1))));
  EXPECT_EQ(C.SaveFrames(), Frame24("TIT2", Stored, 0, 0x03, SyncSafe(7)));
  // Versions 2.2 and 2.3 leave unsynchronisation to the whole tag.
  C.SetWriteVersionAs(ifv2_3);
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", Plain));
}

TEST_F(FrameBase, CompressedAndEncryptedFramesKeepTheirBodies) {
  const Bytes Packed = B({0x78, 0x9C, 0x00, 0xFF, 0x00, 0x01});
  const Bytes F23 = Frame23("TIT2", Packed, 0, 0xC0, BigEndian(40, 4) + B({3}));
  C.LoadTag(Tag(3, F23 + Frame23("TALB", Bytes("\0a", 2))));
  ASSERT_EQ(C.FrameCount(), 2);
  TTestTextFrame* T = Text(C, 0);
  EXPECT_TRUE(T->HasOpaqueBody());
  EXPECT_EQ(T->Text(), u"");
  EXPECT_EQ(T->DecompressedSize(), 40u);
  EXPECT_EQ(T->EncryptionID(), 3);
  EXPECT_EQ(C.SaveFrames(), F23 + Frame23("TALB", Bytes("\0a", 2)));
  // In 2.4 the decompressed size goes in the data length indicator.
  C.SetWriteVersionAs(ifv2_4);
  const Bytes F24 = Frame24("TIT2", Packed, 0, 0x0D, B({3}) + SyncSafe(40));
  EXPECT_EQ(C.SaveFrames().substr(0, F24.size()), F24);
  C.SetWriteVersionAs(ifvDontCare);

  C.Frames().RemoveEmptyFrames();  // the empty fields do not make it empty
  EXPECT_EQ(C.FrameCount(), 2);
  TTestController Copy;
  Copy.SetWriteVersionAs(ifv2_3);
  Copy.Open();
  Copy.Frames().Assign(&C.Frames());
  EXPECT_EQ(Copy.SaveFrames(), F23 + Frame23("TALB", Bytes("\0a", 2)));

  T->SetText(u"new");  // a change replaces the stored body, flags and all
  EXPECT_FALSE(T->HasOpaqueBody());
  EXPECT_EQ(C.SaveFrames().substr(0, 14), Frame23("TIT2", Bytes("\0new", 4)));

  // Converting to 2.2, whose layout has no room for them, leaves them out.
  C.LoadTag(Tag(4, Frame24("TIT2", Packed, 0, 0x04, B({9})) + Frame24("TALB", Bytes("\0a", 2))));
  EXPECT_TRUE(Text(C, 0)->HasOpaqueBody());
  C.SetWriteVersionAs(ifv2_2);
  EXPECT_EQ(C.SaveFrames(), Frame22("TAL", Bytes("\0a", 2)));
  C.SetVersion(ive2_2);
  EXPECT_EQ(C.FrameCount(), 1);
}

TEST_F(FrameBase, MalformedSizes) {
  // Additions larger than the size: an empty body, and the next frame still read.
  C.LoadTag(Tag(4, Frame24("TIT2", {}, 0, 0x41).replace(7, 1, "\x02") + B({9, 'x'}) + Frame24("TALB", Bytes("\0b", 2))));
  ASSERT_EQ(C.FrameCount(), 2);
  EXPECT_EQ(Text(C, 0)->Text(), u"");
  EXPECT_EQ(Text(C, 0)->FrameSize(), 0);
  EXPECT_EQ(Text(C, 1)->Text(), u"b");
  // A size past the tag's end: no frame, and the rest is marked unread (a commit refuses).
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0abc", 4)).replace(7, 1, "\x50") + Frame23("TALB", Bytes("\0b", 2))));
  EXPECT_EQ(C.FrameCount(), 0);
  EXPECT_TRUE(C.HasUnreadRest());
  // A 2.3 size with the top bit set is far past the end too.
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0abc", 4)).replace(4, 1, "\x80")));
  EXPECT_EQ(C.FrameCount(), 0);
  EXPECT_TRUE(C.HasUnreadRest());
  // A bad encoding byte ends the tag read with the engine's error.
  ExpectID3Error([&] { C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\7abc", 4)))); }, "Unknown encoding");
}

TEST_F(FrameBase, IdentifiersWithoutTextInTheWrittenVersionAreLeftOut) {
  C.LoadTag(Tag(3, Frame23("PRIV", "data") + Frame23("XYZ1", "raw") + Frame23("TIT2", Bytes("\0t", 2))));
  ASSERT_EQ(C.FrameCount(), 3);
  C.SetWriteVersionAs(ifv2_2);  // PRIV has no 2.2 identifier, XYZ1 is 4 characters long
  EXPECT_EQ(C.SaveFrames(), Frame22("TT2", Bytes("\0t", 2)));
  C.LoadTag(Tag(2, Frame22("XYZ", "raw") + Frame22("CRM", "c")));
  C.SetWriteVersionAs(ifv2_3);
  EXPECT_EQ(C.SaveFrames(), "");
  C.SetWriteVersionAs(ifv2_2);
  EXPECT_EQ(C.SaveFrames(), Frame22("XYZ", "raw") + Frame22("CRM", "c"));
}

TEST_F(FrameBase, FrameNamesAndIDs) {
  C.Open();
  TPvID3Frame* T = C.AddFrame(fiTitle);
  EXPECT_EQ(T->Name(), "PvID3v21TIT2");
  EXPECT_EQ(T->FrameName(), "TIT2");
  EXPECT_EQ(T->ClassName(), "TTestTextFrame");
  T->SetFrameName("talb");
  EXPECT_EQ(T->FrameID(), fiAlbum);
  EXPECT_EQ(T->FrameName(), "TALB");
  T->SetFrameName("tit2");
  EXPECT_EQ(T->FrameName(), "TIT2");
  EXPECT_EQ(T->FrameIDTextFor(ive2_2), "TT2");
  ExpectID3Error([&] { T->SetFrameName("APIC"); },
                 "PvID3v21: Error in frame TIT2 (PvID3v21TIT2), Frame ID string 'APIC' not supported by this frame");
  ExpectID3Error([&] { T->SetFrameID(fiPicture); },
                 "PvID3v21: Error in frame TIT2 (PvID3v21TIT2), Frame ID 'APIC' not supported by this frame");
  ExpectID3Error([&] { T->FrameIDTextFor(iveHigherThan2_4); },
                 "PvID3v21: Error in frame TIT2 (PvID3v21TIT2), Unknown version");
  T->SetFrameID(fiAlbum);
  EXPECT_EQ(T->FrameID(), fiAlbum);

  TTestController Anonymous("");
  Anonymous.Open();
  TPvID3Frame* A = Anonymous.AddFrame(fiTitle);
  EXPECT_EQ(A->Name(), "TIT2");
  ExpectID3Error([&] { A->FrameError("oops"); }, "Error in frame TIT2 (TIT2), oops");
  ExpectID3Error([&] { A->FrameErrorFmt("'%d' is an invalid value", {12}); },
                 "Error in frame TIT2 (TIT2), '12' is an invalid value");
  // Without a controller a frame cannot reach a stream.
  A->SetController(nullptr);
  EXPECT_EQ(Anonymous.FrameCount(), 0);
  ExpectID3Error([&] { A->Read(); }, "Error in frame TIT2 (TIT2), No controller specified");
}

TEST_F(FrameBase, FlagsAndProperties) {
  C.Open();
  TPvID3Frame* T = C.AddFrame(fiTitle);
  ExpectID3Error([&] { T->SetFlags({fhfIsCompressed}); }, "PvID3v21: Controller does not support compression");
  ExpectID3Error([&] { T->SetFlags({fhfReadOnly, fhfIsEncrypted}); }, "PvID3v21: Controller does not support encryption");
  EXPECT_TRUE(T->Flags().Empty());
  T->SetFlags({fhfReadOnly});
  static_cast<TTestTextFrame*>(T)->SetText(u"x");
  // Without a tag the controller writes 2.4, where read-only is 0x10 in the status byte.
  EXPECT_EQ(C.SaveFrames(), Frame24("TIT2", Bytes("\0x", 2), 0x10));
  C.SetWriteVersionAs(ifv2_3);
  EXPECT_EQ(C.SaveFrames(), Frame23("TIT2", Bytes("\0x", 2), 0x20));
}

TEST_F(FrameBase, SizeTooBigFor2_2) {
  C.SetWriteVersionAs(ifv2_2);
  C.Open();
  auto* S = static_cast<TPvID3SkipFrame*>(C.AddFrame(fiEventTiming));
  S->SetData(Bytes(0x1000000, 'x'));
  ExpectID3Error([&] { C.SaveTag(); }, "PvID3v21ETCO: Frame size is too big");
  S->SetData(Bytes(0xFFFFFF, 'x'));
  EXPECT_EQ(C.SaveFrames().substr(0, 6), Bytes("ETC") + B({0xFF, 0xFF, 0xFF}));
}

TEST_F(FrameBase, AssignAndClear) {
  C.Open();
  auto* A = static_cast<TTestTextFrame*>(C.AddFrame(fiTitle));
  auto* B2 = static_cast<TTestTextFrame*>(C.AddFrame(fiAlbum));
  A->SetFlags({fhfReadOnly});
  A->SetGroupID(5);
  A->SetEncoding(ienUTF_16);
  A->SetText(u"ab");
  B2->SetText(u"old");
  B2->Assign(A);  // not the ID
  EXPECT_EQ(B2->Flags(), TPvID3FrameHeaderFlags{fhfReadOnly});
  EXPECT_EQ(B2->GroupID(), 5);
  EXPECT_EQ(B2->Encoding(), ienUTF_16);
  EXPECT_EQ(B2->FrameID(), fiAlbum);
  EXPECT_EQ(B2->Text(), u"ab");
  EXPECT_EQ(B2->FrameSize(), 1 + 2 + 4);  // refreshed for the new encoding
  B2->Assign(nullptr);
  EXPECT_EQ(B2->Text(), u"");
  try {
    B2->Assign(&C.Header());
    ADD_FAILURE();
  } catch (const EPvException& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TPvID3Header to a TTestTextFrame");
  }
}

}  // namespace
