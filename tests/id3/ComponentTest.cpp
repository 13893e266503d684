/*
 * Checks that the tag's picture objects mirror its picture frames, on a tag kept in memory whose
 * OnOpen callback fills it at each Open. While the tag is active, each picture object is filled
 * from the frame of its type on Open and emptied on Close. A change to an object is written into
 * that frame, with the MIME type taken from the graphic's class. An emptied object empties its
 * frame so that RemoveEmptyFrames can drop it. Descriptions go through Infos in the same way, and
 * the factory given to the tag makes one object per picture type.
 */
#include <gtest/gtest.h>

#include "AccessorTestSupport.h"

using namespace pvtest;

namespace {

const std::string JpegBytes = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg data";
const std::string PngBytes = std::string("\x89PNG\r\n\x1A\n", 8) + "png data";
const std::string GifBytes = "GIF89a gif data";
const std::string BmpBytes = "BM" + std::string(30, 'b');

// A graphic whose class name tells no format.
const TPvImageFormat AnyFormat{"Any", [](std::string_view) { return true; }};
// Its format accepts any bytes, so loading never fails, and its class names no format; the MIME
// test expects a bare "image/" for it.
class TOddGraphic : public TPvEncodedImage<TOddGraphic> {
public:
  TOddGraphic() : TPvEncodedImage(AnyFormat) {}
};

// Makes a graphic of class TGraphic, loads ABytes into it and passes ownership to the picture
// through SetGraphic, which counts as a change of the picture (see the OwnCalls count below).
template <class TGraphic>
void Load(TPvPicture& APicture, const std::string& ABytes) {
  auto Graphic = std::make_unique<TGraphic>();
  Graphic->LoadFromBytes(ABytes);
  APicture.SetGraphic(std::move(Graphic));
}

std::string BytesOf(const TPvPicture& APicture) {
  const auto* Graphic = dynamic_cast<const TPvEncodedGraphic*>(APicture.Graphic());
  return Graphic != nullptr ? Graphic->Bytes() : std::string();
}

// Adds a picture frame of AType with AData and AMIMEType.
void AddPicture(TPvID3v2& ATag, TPvID3PictureType AType, const std::string& AData, const std::string& AMIMEType) {
  // FindOrCreate reuses the frame of AType if there is one, so calling this twice with one type
  // leaves a single frame.
  TPvID3PictureFrame* Frame = TPvID3PictureFrame::FindOrCreate(&ATag, AType);
  Frame->SetData(AData);
  Frame->SetMIMEType(AMIMEType);
}

}  // namespace

// Besides the defaults, this checks that Picture(type) and the named accessor return the same
// object, not a copy.
TEST_F(AccessorTest, ComponentStartsInactiveWithTheDefaultSettings) {
  EXPECT_FALSE(T.Active());
  EXPECT_TRUE(T.ProcessPictures());
  EXPECT_EQ(T.Options(), (TPvID3ControllerOptions{coAutoCorrect, coRemoveEmptyFrames}));
  EXPECT_EQ(T.ReadEncodingAs(), ifeAuto);
  EXPECT_EQ(T.WriteEncodingAs(), ifeAuto);
  for (int I = 0; I < PvID3PictureTypeCount; ++I)
    EXPECT_TRUE(T.Images().Pictures().Picture(static_cast<TPvID3PictureType>(I)).Empty());
  EXPECT_EQ(&T.Images().Pictures().Picture(ptCoverFront), &T.Images().Pictures().CoverFront());
  EXPECT_EQ(&T.Images().Pictures().Picture(ptPublisherLogotype), &T.Images().Pictures().PublisherLogotype());
}

// The GIF-typed frame holds bytes the GIF class rejects: its object stays empty, but the frame is
// kept, which is why three frames remain.
TEST_F(AccessorTest, PicturesFollowActivation) {
  T.OnOpen = [](TMemoryTag& A) {
    AddPicture(A, ptCoverFront, JpegBytes, "image/jpeg");
    AddPicture(A, ptBandLogotype, PngBytes, "image/png");
    // Bytes the MIME type's class cannot take show as no picture.
    AddPicture(A, ptMedia, "not a gif", "image/gif");
  };
  TPvID3Pictures& P = T.Images().Pictures();
  T.Open();
  EXPECT_EQ(BytesOf(P.CoverFront()), JpegBytes);
  EXPECT_NE(dynamic_cast<const TPvJPEGImage*>(P.CoverFront().Graphic()), nullptr);
  EXPECT_EQ(BytesOf(P.BandLogotype()), PngBytes);
  EXPECT_TRUE(P.Media().Empty());
  EXPECT_TRUE(P.CoverBack().Empty());
  // Filling the objects leaves the tag as it was.
  EXPECT_FALSE(T.Modified());
  EXPECT_EQ(T.FrameCount(), 3);

  T.Close();
  for (int I = 0; I < PvID3PictureTypeCount; ++I) EXPECT_TRUE(P.Picture(static_cast<TPvID3PictureType>(I)).Empty());

  // Another file without pictures empties what an earlier one showed.
  T.Open();
  EXPECT_FALSE(P.CoverFront().Empty());
  T.OnOpen = nullptr;
  T.Close();
  T.Open();
  EXPECT_TRUE(P.CoverFront().Empty());
}

// With ProcessPictures off, Open does not fill the cover from its frame, and Close leaves alone an
// object loaded by hand.
TEST_F(AccessorTest, PicturesStayAsTheyAreWithoutProcessPictures) {
  T.OnOpen = [](TMemoryTag& A) { AddPicture(A, ptCoverFront, JpegBytes, "image/jpeg"); };
  T.SetProcessPictures(false);
  T.Open();
  EXPECT_TRUE(T.Images().Pictures().CoverFront().Empty());
  Load<TPvPNGImage>(T.Images().Pictures().Artist(), PngBytes);
  T.Close();
  EXPECT_EQ(BytesOf(T.Images().Pictures().Artist()), PngBytes);
}

// All five cases set the same back-cover object, so the frame count staying at 1 shows that one
// frame is rewritten each time rather than a new one added.
TEST_F(AccessorTest, AChangedPictureGoesIntoItsFrameWithTheGraphicsMIMEType) {
  struct TCase {
    std::function<void(TPvPicture&)> Load;
    const char* MIMEType;
  };
  const TCase Cases[] = {
      {[](TPvPicture& P) { Load<TPvJPEGImage>(P, JpegBytes); }, "image/jpeg"},
      {[](TPvPicture& P) { Load<TPvBitmap>(P, BmpBytes); }, "image/bitmap"},
      {[](TPvPicture& P) { Load<TPvGIFImage>(P, GifBytes); }, "image/gif"},
      {[](TPvPicture& P) { Load<TPvPNGImage>(P, PngBytes); }, "image/png"},
      {[](TPvPicture& P) { Load<TOddGraphic>(P, "odd"); }, "image/"},
  };
  T.Open();
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.MIMEType);
    TPvPicture Given;
    K.Load(Given);
    T.Images().Pictures().SetCoverBack(Given);
    const TPvID3PictureFrame* Frame = TPvID3PictureFrame::Find(&T, ptCoverBack);
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->MIMEType(), K.MIMEType);
    EXPECT_EQ(Frame->Data(), BytesOf(Given));
    EXPECT_EQ(T.GetFrameCountFor(fiPicture), 1u);
  }
  // The object itself may be changed too.
  T.Images().Pictures().Illustration().LoadFromBytes(GifBytes, ".gif");
  EXPECT_EQ(TPvID3PictureFrame::Find(&T, ptIllustration)->MIMEType(), "image/gif");
  EXPECT_TRUE(T.Modified());
}

// Clear empties both the data and the MIME type, and only then does IsEmpty hold for
// RemoveEmptyFrames.
TEST_F(AccessorTest, AnEmptyPictureEmptiesItsFrameForTheCommitToDrop) {
  T.OnOpen = [](TMemoryTag& A) { AddPicture(A, ptCoverFront, JpegBytes, "image/jpeg"); };
  T.Open();
  TPvID3PictureFrame* Frame = TPvID3PictureFrame::Find(&T, ptCoverFront);
  T.Images().Pictures().CoverFront().Clear();
  EXPECT_EQ(Frame->DataSize(), 0u);
  EXPECT_EQ(Frame->MIMEType(), "");
  EXPECT_TRUE(Frame->IsEmpty());
  T.Frames().RemoveEmptyFrames();
  EXPECT_EQ(T.FrameCount(), 0);

  // No frame is made for an empty picture of a type the tag does not have.
  T.Images().Pictures().SetOther(TPvPicture());
  EXPECT_EQ(T.FrameCount(), 0);

  // While inactive the objects change alone.
  T.Close();
  Load<TPvJPEGImage>(T.Images().Pictures().CoverFront(), JpegBytes);
  EXPECT_FALSE(T.Images().Pictures().CoverFront().Empty());
  EXPECT_EQ(T.FrameCount(), 0);
}

// The band logo has no frame yet, so setting its description creates a second picture frame, hence
// the count of 2.
TEST_F(AccessorTest, PictureDescriptionsByType) {
  T.OnOpen = [](TMemoryTag& A) { AddPicture(A, ptCoverFront, JpegBytes, "image/jpeg"); };
  T.Open();
  TPvID3PicturesDesc& Infos = T.Images().Infos();
  EXPECT_EQ(Infos.CoverFront(), u"");
  Infos.SetCoverFront(u"Обложка");
  EXPECT_EQ(TPvID3PictureFrame::Find(&T, ptCoverFront)->Description(), u"Обложка");
  EXPECT_EQ(Infos.Info(ptCoverFront), u"Обложка");
  Infos.SetBandLogotype(u"Logo");
  EXPECT_EQ(TPvID3PictureFrame::Find(&T, ptBandLogotype)->Description(), u"Logo");
  EXPECT_EQ(T.GetFrameCountFor(fiPicture), 2u);
}

// The factory runs once for each picture type when the tag is built, before any Open, and the
// picture objects are the factory's own class.
TEST_F(AccessorTest, PictureObjectsComeFromTheGivenFactory) {
  // A picture class of the window's kind, with a change handler of its own.
  int Made = 0, OwnCalls = 0;
  class TWindowPicture : public TPvPicture {};
  TMemoryTag Tag([&] {
    ++Made;
    auto Picture = std::make_unique<TWindowPicture>();
    Picture->OnChange = [&](TPvPicture&) { ++OwnCalls; };
    return Picture;
  });
  EXPECT_EQ(Made, PvID3PictureTypeCount);
  EXPECT_NE(dynamic_cast<TWindowPicture*>(&Tag.Images().Pictures().Band()), nullptr);
  Tag.Open();
  Load<TPvJPEGImage>(Tag.Images().Pictures().Band(), JpegBytes);
  EXPECT_EQ(OwnCalls, 22);  // 21 emptied on activation, then the change
  EXPECT_EQ(TPvID3PictureFrame::Find(&Tag, ptBand)->MIMEType(), "image/jpeg");
}
