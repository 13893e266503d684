// The picture frame's description check and its exchange with picture objects.
#include <gtest/gtest.h>

#include "BinaryFrameTestSupport.h"

using namespace pvtest;

namespace {

// Signature bytes followed by a short tail; the decoders accept these as PNG and JPEG, as the
// class-name checks below show.
const Bytes PNG = Bytes("\x89PNG\r\n\x1A\n", 8) + "IHDR";
const Bytes JPEG = Bytes("\xFF\xD8\xFF\xE0", 4) + "JFIF";

class PictureFrameTest : public FramesTest {
protected:
  // Every test starts from a v2.3 tag holding one picture frame of type ptCoverFront.
  void SetUp() override {
    FramesTest::SetUp();
    Start(ive2_3);
    Frame = Add<TPvID3PictureFrame>(fiPicture);
    Frame->SetPictureType(ptCoverFront);
  }
  // Removes formats a test registered so they do not reach later tests.
  void TearDown() override {
    ResetGraphicFormats();
    FramesTest::TearDown();
  }
  void Fill(const std::string& AMIMEType, const Bytes& AData) {
    Frame->SetMIMEType(AMIMEType);
    Frame->SetData(AData);
  }
  // The reference dynamic_cast throws std::bad_cast when the graphic is not an encoded one, which
  // fails the test.
  static const Bytes& BytesOf(const TPvPicture& APicture) {
    return dynamic_cast<const TPvEncodedGraphic&>(*APicture.Graphic()).Bytes();
  }

  TPvID3PictureFrame* Frame = nullptr;
};

TEST_F(PictureFrameTest, DescriptionLengthIsCheckedInEveryMode) {
  // 64 units is the longest description accepted; one more fails.
  const std::u16string Limit(64, u'Ж');
  const std::u16string Long = Limit + u"!";
  Frame->SetData("x");
  for (TPvID3HandleError Mode : {heAutoCorrect, heRaise, heBoolean}) {
    Frame->SetDescription(Limit);
    EXPECT_TRUE(Frame->CheckFrame(Mode));
  }

  Frame->SetDescription(Long);
  // The boolean mode only reports the fault and leaves the long description in place.
  EXPECT_FALSE(Frame->CheckFrame(heBoolean));
  EXPECT_EQ(Frame->Description(), Long);
  ExpectID3Error([&] { Frame->CheckFrame(heRaise); }, "PvID3v21: Error in frame APIC (PvID3v21APIC), '" + U8(Long) +
                                                          "' is an invalid value. String is too long");
  // Auto-correction cuts the description to the limit and resizes the frame to match.
  EXPECT_TRUE(Frame->CheckFrame(heAutoCorrect));
  EXPECT_EQ(Frame->Description(), Limit);
  EXPECT_EQ(Frame->FrameSize(), Frame->GetBodySize(Frame->Encoding()));
}

TEST_F(PictureFrameTest, TakesTheBytesOfPicturesAndGraphics) {
  Frame->SetMIMEType("image/png");
  Frame->SetDescription(u"Front");
  TPvPicture Picture;
  Picture.LoadFromBytes(JPEG, ".jpg");
  // Assigning a picture copies only its bytes into the frame data.
  Frame->Assign(&Picture);
  EXPECT_EQ(Frame->Data(), JPEG);
  EXPECT_EQ(Frame->FrameSize(), Frame->GetBodySize(Frame->Encoding()));
  // The component sets the MIME type afterwards; the rest stays.
  EXPECT_EQ(Frame->MIMEType(), "image/png");
  EXPECT_EQ(Frame->Description(), u"Front");
  EXPECT_EQ(Frame->PictureType(), ptCoverFront);

  TPvPNGImage Graphic;
  Graphic.LoadFromBytes(PNG);
  Frame->Assign(&Graphic);
  EXPECT_EQ(Frame->Data(), PNG);

  // An empty picture empties the data only.
  const TPvPicture Empty;
  // The description and the picture type survive the empty assignment.
  Frame->Assign(&Empty);
  EXPECT_EQ(Frame->DataSize(), 0u);
  EXPECT_EQ(Frame->Description(), u"Front");
  EXPECT_EQ(Frame->PictureType(), ptCoverFront);
}

TEST_F(PictureFrameTest, GivesPicturesTheClassOfItsMIMEType) {
  struct TCase {
    std::string MIMEType;
    Bytes Data;
    const char* ClassName;  // nullptr: the picture ends up empty
  };
  // The MIME type picks an extension and through it a class, and the data must also pass that
  // class's check; otherwise the picture ends empty.
  const TCase Cases[] = {
      {"image/png", PNG, "TPvPNGImage"},
      {"image/x-png", PNG, "TPvPNGImage"},
      {"image/jpeg", JPEG, "TPvJPEGImage"},
      {"JPG", JPEG, "TPvJPEGImage"},
      {"image/jpeg", PNG, nullptr},  // undecodable: no stale picture stays behind
      {"image/webp", PNG, nullptr},  // no class for the extension
      {"-->", PNG, nullptr},
      {"image/png", "", nullptr},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.MIMEType + " " + std::to_string(K.Data.size()));
    Fill(K.MIMEType, K.Data);
    TPvPicture Picture;
    // The picture starts as a GIF so each case shows it is replaced or emptied, never left as it
    // was.
    Picture.LoadFromBytes(Bytes("GIF89a"), ".gif");
    int Changes = 0;
    Picture.OnChange = [&](TPvPicture&) { ++Changes; };
    Picture.Assign(Frame);
    // OnChange fires at least once even when the result is empty.
    EXPECT_GE(Changes, 1);
    if (K.ClassName == nullptr) {
      EXPECT_TRUE(Picture.Empty());
      continue;
    }
    ASSERT_NE(Picture.Graphic(), nullptr);
    EXPECT_EQ(Picture.Graphic()->ClassName(), K.ClassName);
    EXPECT_EQ(BytesOf(Picture), K.Data);
    EXPECT_EQ(Frame->Data(), K.Data);
  }
}

TEST_F(PictureFrameTest, GivesGraphicsItsBytesAndRefusesOtherObjects) {
  Fill("image/png", PNG);
  TPvPNGImage Png;
  Png.Assign(Frame);
  EXPECT_EQ(Png.Bytes(), PNG);
  TPvJPEGImage Jpeg;
  Jpeg.LoadFromBytes(JPEG);
  // A graphic of a different class than the frame's data becomes empty instead of raising.
  Jpeg.Assign(Frame);
  EXPECT_TRUE(Jpeg.Empty());

  struct TOther : TPvPersistent {};
  TOther Other;
  try {
    // An object that is neither a picture nor a graphic raises EPvException naming the frame
    // class.
    Other.Assign(Frame);
    ADD_FAILURE();
  } catch (const EPvException& E) {
    EXPECT_TRUE(std::string(E.what()).starts_with("Cannot assign a TPvID3PictureFrame to a ")) << E.what();
  }
}

TEST_F(PictureFrameTest, Version22FormatChoosesTheDecoder) {
  // In v2.2 the frame carries a three-letter image format instead of a MIME type, and that format
  // picks the decoder.
  C.LoadTag(Tag(2, Frame22("PIC", B({0}) + "PNG" + B({3, 0}) + PNG)));
  TPvPicture Picture;
  Picture.Assign(TPvID3PictureFrame::Find(&C, ptCoverFront));
  ASSERT_NE(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TPvPNGImage");
}

TEST_F(PictureFrameTest, RegisteredClassesTakeTheBytesInMemory) {
  // The format's check accepts any bytes, so the data below loads.
  static const TPvImageFormat AnyFormat{"Any", [](std::string_view) { return true; }};
  struct TWindowImage : TPvEncodedImage<TWindowImage> {
    TWindowImage() : TPvEncodedImage(AnyFormat) {}
  };
  // Registering an extension lets an otherwise unknown MIME type resolve to a class.
  RegisterGraphicFormat(".webp", [] { return std::make_unique<TWindowImage>(); });
  Fill("image/webp", "RIFF....WEBP");
  TPvPicture Picture;
  Picture.Assign(Frame);
  ASSERT_NE(dynamic_cast<TWindowImage*>(Picture.Graphic()), nullptr);
  EXPECT_EQ(BytesOf(Picture), "RIFF....WEBP");
}

}  // namespace
