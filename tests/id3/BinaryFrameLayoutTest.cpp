// Bodies of the binary and structured frames: what each class writes in every version and
// encoding, that it reads it back, and what it makes of short and broken bodies.
#include <gtest/gtest.h>

#include <functional>

#include "BinaryFrameTestSupport.h"

using namespace pvtest;

namespace {

// One way of filling a frame class, and all its fields as one text to compare.
struct TFrameKind {
  // Shown in the failure trace, and the key that Kind looks up, so each name in Kinds must be
  // distinct.
  const char* Name;
  TPvID3FrameID ID;
  // Sets fields through the concrete class; Filling wraps it so the table can hold every class
  // under one type.
  std::function<void(TPvID3Frame&)> Fill;
  std::function<std::string(const TPvID3Frame&)> Show;
};

// Wraps a typed filler for use on any frame; the reference dynamic_cast throws std::bad_cast if
// AddFrame or Load returns a frame of another class.
template <class TFrame>
std::function<void(TPvID3Frame&)> Filling(std::function<void(TFrame&)> AFill) {
  return [AFill](TPvID3Frame& F) { AFill(dynamic_cast<TFrame&>(F)); };
}

// Same wrapping as Filling, for the functions that turn a frame's fields into one comparable text.
template <class TFrame>
std::function<std::string(const TPvID3Frame&)> Showing(std::function<std::string(const TFrame&)> AShow) {
  return [AShow](const TPvID3Frame& F) { return AShow(dynamic_cast<const TFrame&>(F)); };
}

// Shared by the picture kind and the byte-layout cases, which expect these bytes written unchanged
// after the description.
const Bytes JpegData = B({0xFF, 0xD8, 0xFF, 0x00, 0x01, 0xFF, 0x00, 'j'});

// Fields are joined with "|" so an empty field shows as two bars in a row; the Shown texts in
// ShowAndOddBodies depend on this order: MIME|type|description|URL|data.
std::string ShowPicture(const TPvID3PictureFrame& F) {
  return F.MIMEType() + "|" + std::to_string(F.PictureType()) + "|" + U8(F.Description()) + "|" + F.URL() + "|" +
         F.Data();
}
std::string ShowObject(const TPvID3GeneralObjFrame& F) {
  return F.MIMEType() + "|" + U8(F.FileName()) + "|" + U8(F.ContentDescription()) + "|" + F.Data();
}
std::string ShowCrypto(const TPvID3AudioEncryptionFrame& F) {
  return F.OwnerID() + "|" + std::to_string(F.PreviewStart()) + "|" + std::to_string(F.PreviewLength()) + "|" + F.Data();
}
std::string ShowContent(const TPvID3ContentFrame& F) {
  return F.Language() + "|" + U8(F.Description()) + "|" + U8(F.Text());
}
std::string ShowPopularimeter(const TPvID3PopularimeterFrame& F) {
  return F.EMailAddress() + "|" + std::to_string(F.Rating()) + "|" + std::to_string(F.Counter());
}
std::string ShowOwnership(const TPvID3OwnershipFrame& F) {
  // The purchase date is cast to int, so it shows as a whole day count, and 0 when no valid date
  // was read.
  return F.PricePayed() + "|" + std::to_string(static_cast<int>(F.DateOfPurch())) + "|" + U8(F.Seller());
}

// Each entry is reused by name in the layout and odd-body cases, so renaming one means updating
// those cases too.
const TFrameKind Kinds[] = {
    {"picture", fiPicture,
     Filling<TPvID3PictureFrame>([](auto& F) {
       F.SetMIMEType("image/jpeg");
       F.SetPictureType(ptCoverFront);
       F.SetDescription(u"Обложка front");
       F.SetData(JpegData);
     }),
     Showing<TPvID3PictureFrame>(ShowPicture)},
    {"linked picture", fiPicture,
     Filling<TPvID3PictureFrame>([](auto& F) {
       // A MIME type of "-->" makes the picture a link: the URL is written where the data would
       // be.
       F.SetMIMEType("-->");
       F.SetPictureType(ptBand);
       F.SetDescription(u"Группа");
       F.SetURL("http://example.org/band.png");
     }),
     Showing<TPvID3PictureFrame>(ShowPicture)},
    {"object", fiGeneralObject,
     Filling<TPvID3GeneralObjFrame>([](auto& F) {
       F.SetMIMEType("application/octet-stream");
       F.SetFileName(u"файл.bin");
       F.SetContentDescription(u"Описание");
       F.SetData(Bytes("\0\1\2", 3));
     }),
     Showing<TPvID3GeneralObjFrame>(ShowObject)},
    {"audio encryption", fiAudioCrypto,
     Filling<TPvID3AudioEncryptionFrame>([](auto& F) {
       F.SetOwnerID("http://owner");
       F.SetPreviewStart(0x1234);
       F.SetPreviewLength(0xFFFE);
       F.SetData("key");
     }),
     Showing<TPvID3AudioEncryptionFrame>(ShowCrypto)},
    {"comment", fiComment,
     Filling<TPvID3ContentFrame>([](auto& F) {
       F.SetLanguage("rus");
       F.SetDescription(u"Кратко");
       F.SetText(u"Длинный комментарий");
     }),
     Showing<TPvID3ContentFrame>(ShowContent)},
    {"lyrics", fiUnsyncedLyrics,
     Filling<TPvID3ContentFrame>([](auto& F) {
       F.SetLanguage("eng");
       F.SetText(u"Line one\nLine two");
     }),
     Showing<TPvID3ContentFrame>(ShowContent)},
    {"terms of use", fiTermsOfUse,
     Filling<TPvID3TermsOfUseFrame>([](auto& F) {
       F.SetLanguage("rus");
       F.SetText(u"Условия");
     }),
     Showing<TPvID3TermsOfUseFrame>([](auto& F) { return F.Language() + "|" + U8(F.Text()); })},
    {"play counter", fiPlayCounter, Filling<TPvID3PlayCounterFrame>([](auto& F) { F.SetCounter(0xDEADBEEF); }),
     Showing<TPvID3PlayCounterFrame>([](auto& F) { return std::to_string(F.Counter()); })},
    {"popularimeter", fiPopularimeter,
     Filling<TPvID3PopularimeterFrame>([](auto& F) {
       F.SetEMailAddress("me@example.org");
       F.SetRating(200);
       F.SetCounter(77);
     }),
     Showing<TPvID3PopularimeterFrame>(ShowPopularimeter)},
    {"ownership", fiOwnership,
     Filling<TPvID3OwnershipFrame>([](auto& F) {
       F.SetPricePayed("RUB150");
       F.SetDateOfPurch(38112);  // 5 May 2004
       F.SetSeller(u"Магазин");
     }),
     Showing<TPvID3OwnershipFrame>(ShowOwnership)},
    {"music CD identifier", fiCDID, Filling<TPvID3BinaryFrame>([](auto& F) { F.SetData(Bytes("\0\x10\xFF", 3)); }),
     Showing<TPvID3BinaryFrame>([](auto& F) { return F.Data(); })},
};

// A linear scan by name; an unknown name throws instead of returning a null reference.
const TFrameKind& Kind(std::string_view AName) {
  for (const TFrameKind& K : Kinds)
    if (K.Name == AName) return K;
  throw std::logic_error("no such kind");
}

class FrameLayoutTest : public FramesTest {};

// Each kind is filled, saved, loaded back into a fresh tag and saved again; both the fields and
// the bytes must survive, so reading and writing have to be exact inverses.
TEST_F(FrameLayoutTest, EveryKindRoundTripsInEveryVersionAndEncoding) {
  for (TPvID3Version V : {ive2_2, ive2_3, ive2_4}) {
    for (TPvID3ForceEncoding E : {ifeISO_8859_1, ifeUTF_16, ifeUTF_16BE, ifeUTF_8}) {
      for (const TFrameKind& K : Kinds) {
        // Kinds that have no form in a version, such as ownership in 2.2, are skipped instead of
        // failing.
        if (!FrameKeptInVersion(K.ID, V)) continue;
        SCOPED_TRACE(std::string(K.Name) + " v" + std::to_string(MajorOf(V)) + " encoding " + std::to_string(E));
        Start(V);
        C.SetWriteEncodingAs(E);
        TPvID3Frame* Frame = C.AddFrame(K.ID);
        K.Fill(*Frame);
        const std::string Expected = K.Show(*Frame);
        const Bytes Saved = C.SaveFrames();
        // Loading replaces the frame just added, so exactly one frame must come back.
        C.LoadTag(Tag(MajorOf(V), Saved));
        ASSERT_EQ(C.FrameCount(), 1);
        EXPECT_EQ(K.Show(*C.Frames().Frames(0)), Expected);
        // A second save must give the same bytes, which catches fields that are read but written
        // back differently.
        EXPECT_EQ(C.SaveFrames(), Saved);
      }
    }
  }
}

// Each case fixes the exact body one kind writes for one version and encoding, so any change in
// layout shows up here.
TEST_F(FrameLayoutTest, BodiesAreLaidOutByteForByte) {
  struct TCase {
    const char* Kind;
    TPvID3Version Version;
    TPvID3ForceEncoding Encoding;
    Bytes Body;
  };
  const Bytes Desc1251 = B({0xCE, 0xE1, 0xEB, 0xEE, 0xE6, 0xEA, 0xE0}) + " front";  // "Обложка front"
  const TCase Cases[] = {
      {"picture", ive2_3, ifeISO_8859_1, B({0}) + "image/jpeg" + B({0, 3}) + Desc1251 + B({0}) + JpegData},
      {"picture", ive2_2, ifeISO_8859_1, B({0}) + "JPG" + B({3}) + Desc1251 + B({0}) + JpegData},
      {"linked picture", ive2_4, ifeUTF_16BE,
       B({2}) + "-->" + B({0, 10, 0x04, 0x13, 0x04, 0x40, 0x04, 0x43, 0x04, 0x3F, 0x04, 0x3F, 0x04, 0x30, 0, 0}) +
           "http://example.org/band.png"},
      {"linked picture", ive2_2, ifeISO_8859_1,
       B({0}) + "-->" + B({10, 0xC3, 0xF0, 0xF3, 0xEF, 0xEF, 0xE0, 0}) + "http://example.org/band.png"},
      {"lyrics", ive2_3, ifeUTF_16,
       B({1}) + "eng" + B({0xFF, 0xFE, 0, 0, 0xFF, 0xFE}) +
           B({'L', 0, 'i', 0, 'n', 0, 'e', 0, ' ', 0, 'o', 0, 'n', 0, 'e', 0, '\n', 0, 'L', 0, 'i', 0, 'n', 0, 'e', 0,
              ' ', 0, 't', 0, 'w', 0, 'o', 0})},
      {"audio encryption", ive2_4, ifeUTF_8, Bytes("http://owner") + B({0, 0x12, 0x34, 0xFF, 0xFE}) + "key"},
      {"play counter", ive2_3, ifeUTF_16, B({0xDE, 0xAD, 0xBE, 0xEF})},
      {"popularimeter", ive2_2, ifeUTF_16, Bytes("me@example.org") + B({0, 200, 0, 0, 0, 77})},
      {"ownership", ive2_4, ifeUTF_8,
       B({3}) + "RUB150" + B({0}) + "20040505" + B({0xD0, 0x9C, 0xD0, 0xB0, 0xD0, 0xB3, 0xD0, 0xB0, 0xD0, 0xB7, 0xD0,
                                                  0xB8, 0xD0, 0xBD})},
      {"terms of use", ive2_3, ifeISO_8859_1, B({0}) + "rus" + B({0xD3, 0xF1, 0xEB, 0xEE, 0xE2, 0xE8, 0xFF})},
      {"music CD identifier", ive2_4, ifeUTF_16, Bytes("\0\x10\xFF", 3)},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(std::string(K.Kind) + " v" + std::to_string(MajorOf(K.Version)));
    Start(K.Version);
    C.SetWriteEncodingAs(K.Encoding);
    TPvID3Frame* Frame = C.AddFrame(Kind(K.Kind).ID);
    Kind(K.Kind).Fill(*Frame);
    EXPECT_EQ(SavedBody(), K.Body);
  }
}

// A purchase date that was never set is day 0 of the count, which is written as 18991230.
TEST_F(FrameLayoutTest, OwnershipWithoutDateWritesDayZero) {
  Start(ive2_3);
  auto* Frame = Add<TPvID3OwnershipFrame>(fiOwnership);
  Frame->SetPricePayed("EUR1");
  EXPECT_EQ(SavedBody(), B({0}) + "EUR1" + B({0}) + "18991230");
}

// Bodies other writers produce, short ones and broken ones: every field stops at the
// frame's end and what is missing stays cleared.
TEST_F(FrameLayoutTest, ShortAndOddBodiesReadWhatIsThere) {
  struct TCase {
    const char* Kind;
    TPvID3Version Version;
    Bytes Body;
    std::string Shown;
  };
  // Each case gives a body as another writer might store it and the "|"-joined fields expected
  // after loading it.
  const TCase Cases[] = {
      {"picture", ive2_3, B({0}) + "image/png", "image/png|0|||"},
      {"picture", ive2_3, B({0}) + "image/png" + B({0}), "image/png|0|||"},
      {"picture", ive2_3, B({0}) + "image/png" + B({0, 21}) + "d", "image/png|0|d||"},
      {"picture", ive2_3, B({0}) + "image/png" + B({0, 255, 'd', 0}) + "PNG", "image/png|0|d||PNG"},
      {"picture", ive2_4, B({0}) + "-->" + B({0, 8, 'd', 0}) + "http://a" + B({0}) + "junk", "-->|8|d|http://a|"},
      // UTF-16 without a mark reads as little-endian, here into the data.
      {"picture", ive2_4, B({1}) + "image/gif" + B({0, 4, 'x', 'y'}) + "GIF", "image/gif|4|\u7978\u4947||F"},
      {"picture", ive2_2, B({0}) + "PN", "image/pn|0|||"},
      {"picture", ive2_2, B({0}) + "png" + B({3, 0}) + "DATA", "image/png|3|||DATA"},
      {"picture", ive2_2, B({0}) + "XYZ" + B({3, 0}), "image/xyz|3|||"},
      {"object", ive2_3, B({0}) + "text/plain", "text/plain|||"},
      {"object", ive2_3, B({0}) + "a/b" + B({0}) + "f" + B({0}) + "d" + B({0}), "a/b|f|d|"},
      {"audio encryption", ive2_3, Bytes("own"), "own|0|0|"},
      {"audio encryption", ive2_3, Bytes("own") + B({0, 1, 2, 3}), "own|0|0|"},
      {"audio encryption", ive2_3, Bytes("own") + B({0, 1, 2, 3, 4}), "own|258|772|"},
      {"comment", ive2_3, B({0}) + "en", "|en|"},
      {"comment", ive2_3, B({0}) + "eng" + "only description", "eng|only description|"},
      {"comment", ive2_4, B({3}) + "eng" + B({0}) + "text" + B({0}), "eng||text"},
      {"comment", ive2_3, B({1}) + "eng" + B({'d', 0, 0, 0}), "eng|d|"},
      {"play counter", ive2_3, B({0, 0, 0, 0, 5}), "0"},
      {"play counter", ive2_3, B({0, 0, 5}), "0"},
      {"play counter", ive2_3, {}, "0"},
      {"popularimeter", ive2_3, Bytes("a@b"), "a@b|0|0"},
      {"popularimeter", ive2_3, Bytes("a@b") + B({0, 9}), "a@b|9|0"},
      {"popularimeter", ive2_3, Bytes("a@b") + B({0, 9, 0, 0, 0, 0, 1}), "a@b|9|0"},
      {"ownership", ive2_3, B({0}) + "USD1" + B({0}) + "2004AB01" + "Shop", "USD1|0|2004AB01Shop"},
      {"ownership", ive2_3, B({0}) + "USD1" + B({0}) + "20040231" + "Shop", "USD1|0|Shop"},
      {"ownership", ive2_3, B({0}) + "USD1", "USD1|0|"},
      {"terms of use", ive2_4, B({0}) + "ru", "|ru"},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(std::string(K.Kind) + " " + K.Shown);
    TPvID3Frame* Frame = Load(K.Version, Kind(K.Kind).ID, K.Body);
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Kind(K.Kind).Show(*Frame), K.Shown);
  }
}

// Encoding byte 4 is past UTF-8 (3); every class that reads an encoding byte must raise this error
// instead of guessing.
TEST_F(FrameLayoutTest, BadEncodingByteFailsTheRead) {
  for (const char* Name : {"picture", "object", "comment", "ownership", "terms of use"}) {
    SCOPED_TRACE(Name);
    ExpectID3Error([&] { Load(ive2_3, Kind(Name).ID, B({4}) + "eng" + B({0, 0, 0})); }, "Unknown encoding");
  }
}

TEST_F(FrameLayoutTest, BodyPastTheTagEndIsAnUnreadRest) {
  // The size field announces 100 bytes; 12 follow: no frame, and a commit would lose them.
  const Bytes Frame = Bytes("APIC") + BigEndian(100, 4) + B({0, 0, 0}) + "image/png" + B({0, 3});
  // The counter frame before it is read normally; only the frame that runs past the end is left
  // unread.
  C.LoadTag(Tag(3, Frame23("PCNT", B({0, 0, 0, 1})) + Frame));
  ASSERT_EQ(C.FrameCount(), 1);
  EXPECT_TRUE(C.HasUnreadRest());
}

TEST_F(FrameLayoutTest, UnsynchronisedPictureDataComesBackWhole) {
  // The stored body carries a stuffed 00 after each FF that needs one.
  const Bytes Stored = B({0}) + "image/jpeg" + B({0, 3, 0, 0xFF, 0x00, 0xE0, 0xFF, 0x00, 0x00, 0x01});
  // This is the data without the stuffed zeros, which is what Data must return.
  const Bytes Data = B({0xFF, 0xE0, 0xFF, 0x00, 0x01});
  C.LoadTag(Tag(4, Frame24("APIC", Stored, 0, 0x02)));
  auto* Frame = TPvID3PictureFrame::Find(&C, ptCoverFront);
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->Data(), Data);
  const Bytes Saved = C.SaveFrames();
  // Saving must stuff the zeros again so that the stored body shows up unchanged in the output.
  EXPECT_NE(Saved.find(Stored), Bytes::npos);
  C.LoadTag(Tag(4, Saved));
  EXPECT_EQ(TPvID3PictureFrame::Find(&C, ptCoverFront)->Data(), Data);
}

TEST_F(FrameLayoutTest, Version22PicturesRoundTripAndConvert) {
  // A 2.2 body: encoding, the format "JPG", type 0, an empty description ended by its zero, then
  // the data.
  const Bytes Body = B({0}) + "JPG" + B({0, 0}) + JpegData;
  C.LoadTag(Tag(2, Frame22("PIC", Body)));
  auto* Frame = TPvID3PictureFrame::Find(&C, ptOther);
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->MIMEType(), "image/jpeg");
  EXPECT_EQ(MIMETypeToExtension(Frame->MIMEType()), ".jpg");
  EXPECT_EQ(C.SaveFrames(), Frame22("PIC", Body));

  // Changing to 2.3 turns the format into a full MIME type with its own terminator, before type 0
  // and the empty description.
  C.SetVersion(ive2_3);
  EXPECT_EQ(C.SaveFrames(), Frame23("APIC", B({0}) + "image/jpeg" + B({0, 0, 0}) + JpegData));
  // "image/x-png" is mapped back to the three-letter "PNG" when the tag is saved in 2.2 again.
  Frame->SetMIMEType("image/x-png");
  C.SetVersion(ive2_2);
  EXPECT_EQ(C.SaveFrames(), Frame22("PIC", B({0}) + "PNG" + B({0, 0}) + JpegData));
}

TEST_F(FrameLayoutTest, FramesWithoutVersion22FormAreDroppedThere) {
  Start(ive2_3);
  Kind("ownership").Fill(*C.AddFrame(fiOwnership));
  Kind("terms of use").Fill(*C.AddFrame(fiTermsOfUse));
  Kind("play counter").Fill(*C.AddFrame(fiPlayCounter));
  // Lowering the version drops the ownership and terms-of-use frames, which have no 2.2 form, and
  // keeps the counter as CNT.
  C.SetVersion(ive2_2);
  ASSERT_EQ(C.FrameCount(), 1);
  EXPECT_EQ(C.SaveFrames(), Frame22("CNT", B({0xDE, 0xAD, 0xBE, 0xEF})));
}

TEST_F(FrameLayoutTest, AutomaticEncodingFollowsTheCodePage) {
  struct TCase {
    std::u16string Text;
    int EncodingByte;
  };
  // Above U+00FF always needs UTF-16; "é" does too because Windows-1251 cannot hold it.
  // The texts of every text field count.
  const TCase Cases[] = {{u"Привет", 1}, {u"café", 1}, {u"plain", 0}};
  for (const TCase& K : Cases) {
    Start(ive2_3);
    auto* Comment = Add<TPvID3ContentFrame>(fiComment);
    Comment->SetLanguage("eng");
    Comment->SetText(K.Text);
    Add<TPvID3PictureFrame>(fiPicture)->SetDescription(K.Text);
    Add<TPvID3GeneralObjFrame>(fiGeneralObject)->SetFileName(K.Text);
    Add<TPvID3OwnershipFrame>(fiOwnership)->SetSeller(K.Text);
    auto* Terms = Add<TPvID3TermsOfUseFrame>(fiTermsOfUse);
    Terms->SetLanguage("eng");
    Terms->SetText(K.Text);
    // The encoding is chosen at save time, so Encoding() is checked only after SaveFrames.
    C.SaveFrames();
    for (int I = 0; I < C.FrameCount(); ++I)
      EXPECT_EQ(C.Frames().Frames(I)->Encoding(), K.EncodingByte) << U8(K.Text) << " " << I;
  }
}

}  // namespace
