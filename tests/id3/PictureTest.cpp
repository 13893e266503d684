/*
 * Checks TPvPicture and the graphic classes. A file extension picks a graphic class, which checks
 * the bytes' signature before taking them, and a failed load leaves both the previous graphic and
 * OnChange untouched. Assign copies between pictures and graphics. Registered formats override or
 * add extensions until ResetGraphicFormats, which the fixture calls after each test. Helper
 * functions map between MIME types, extensions and the three-letter image formats of ID3v2.2.
 */
#include "id3/PvId3Picture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

const std::string JPEG = std::string("\xFF\xD8\xFF\xE0", 4) + "jfif-body";
const std::string PNG = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR";
const std::string GIF = "GIF89a-body";
const std::string BMP = "BM" + std::string(24, '\x01');

struct TSignatureCase {
  const char* Extension;
  std::string Bytes;
  bool Valid;
  const char* ClassName;
};

class PictureTest : public testing::Test {
protected:
  void TearDown() override { ResetGraphicFormats(); }
};

TEST_F(PictureTest, ExtensionPicksPlainClassAndSignatureDecides) {
  // Extensions match regardless of case. A signature that does not fit the extension's class, or
  // bytes too short for it, throws EPvInvalidGraphic and leaves no graphic.
  const TSignatureCase Cases[] = {
      {".jpg", JPEG, true, "TPvJPEGImage"},    {".JPEG", JPEG, true, "TPvJPEGImage"},
      {".jpe", JPEG, true, "TPvJPEGImage"},    {".png", PNG, true, "TPvPNGImage"},
      {".gif", GIF, true, "TPvGIFImage"},      {".gif", "GIF87a", true, "TPvGIFImage"},
      {".bmp", BMP, true, "TPvBitmap"},        {".jpg", PNG, false, ""},
      {".png", JPEG, false, ""},               {".gif", "GIF90a", false, ""},
      {".bmp", "BM" + std::string(23, 'x'), false, ""},
      {".jpg", "", false, ""},                 {".png", PNG.substr(0, 7), false, ""},
  };
  for (const TSignatureCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Extension) + " " + std::to_string(C.Bytes.size()));
    TPvPicture Picture;
    if (!C.Valid) {
      EXPECT_THROW(Picture.LoadFromBytes(C.Bytes, C.Extension), EPvInvalidGraphic);
      EXPECT_EQ(Picture.Graphic(), nullptr);
      continue;
    }
    Picture.LoadFromBytes(C.Bytes, C.Extension);
    ASSERT_NE(Picture.Graphic(), nullptr);
    EXPECT_EQ(Picture.Graphic()->ClassName(), C.ClassName);
    TPvMemoryStream Saved;
    Picture.Graphic()->SaveToStream(Saved);
    // Saving writes back exactly the bytes that were loaded.
    EXPECT_EQ(Saved.Bytes(), C.Bytes);
  }
}

TEST_F(PictureTest, FailedLoadKeepsTheGraphicAndSaysWhy) {
  TPvPicture Picture;
  int Changes = 0;
  Picture.OnChange = [&](TPvPicture&) { ++Changes; };
  Picture.LoadFromBytes(PNG, ".png");
  EXPECT_EQ(Changes, 1);
  const TPvGraphic* Before = Picture.Graphic();
  try {
    // Wrong bytes for the class and an unknown extension give different messages. Neither replaces
    // the loaded PNG or fires OnChange.
    Picture.LoadFromBytes(PNG, ".jpg");
    FAIL();
  } catch (const EPvInvalidGraphic& E) {
    EXPECT_STREQ(E.what(), "JPEG image is not valid");
  }
  try {
    Picture.LoadFromBytes(PNG, ".tif");
    FAIL();
  } catch (const EPvInvalidGraphic& E) {
    EXPECT_STREQ(E.what(), "Unknown picture file extension (.tif)");
  }
  EXPECT_EQ(Picture.Graphic(), Before);
  EXPECT_EQ(Changes, 1);
}

TEST_F(PictureTest, LoadsFilesByTheirExtension) {
  char Template[] = "/tmp/pvpicXXXXXX";
  // mkdtemp creates a fresh directory from the XXXXXX template, so separate runs do not clash.
  ASSERT_NE(mkdtemp(Template), nullptr);
  const std::filesystem::path Dir = Template;
  std::ofstream(Dir / "cover.PNG", std::ios::binary) << PNG;
  // A .jpg name with PNG bytes fails the JPEG signature check.
  std::ofstream(Dir / "cover.jpg", std::ios::binary) << PNG;
  std::ofstream(Dir / "dotted.dir.x", std::ios::binary) << PNG;

  TPvPicture Picture;
  Picture.LoadFromFile((Dir / "cover.PNG").string());
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TPvPNGImage");
  EXPECT_THROW(Picture.LoadFromFile((Dir / "cover.jpg").string()), EPvInvalidGraphic);
  EXPECT_THROW(Picture.LoadFromFile((Dir / "dotted.dir.x").string()), EPvInvalidGraphic);
  // A missing file is an OS error, not a graphic error.
  EXPECT_THROW(Picture.LoadFromFile((Dir / "missing.png").string()), EPvOSError);
  // None of the failed loads replaced the first graphic.
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TPvPNGImage");

  TPvPNGImage Graphic;
  Graphic.LoadFromFile((Dir / "cover.PNG").string());
  EXPECT_EQ(Graphic.Bytes(), PNG);
  std::filesystem::remove_all(Dir);
}

TEST_F(PictureTest, AssignCopiesPicturesAndGraphicsAndClearsOnNothing) {
  TPvPicture Source, Dest;
  Source.LoadFromBytes(GIF, ".gif");
  Dest.Assign(&Source);
  ASSERT_NE(Dest.Graphic(), nullptr);
  // Assign makes its own copy rather than sharing the source's graphic object.
  EXPECT_NE(Dest.Graphic(), Source.Graphic());
  EXPECT_EQ(static_cast<TPvEncodedGraphic*>(Dest.Graphic())->Bytes(), GIF);

  TPvJPEGImage Jpeg;
  Jpeg.LoadFromBytes(JPEG);
  Dest.Assign(&Jpeg);
  EXPECT_EQ(Dest.Graphic()->ClassName(), "TPvJPEGImage");

  // A null source empties the picture.
  Dest.Assign(static_cast<const TPvPersistent*>(nullptr));
  EXPECT_TRUE(Dest.Empty());
  Dest.Assign(&Jpeg);
  const TPvPNGImage EmptyPng;
  Dest.Assign(&EmptyPng);  // an empty graphic empties the picture
  EXPECT_EQ(Dest.Graphic(), nullptr);

  TPvJPEGImage Other;
  Other.Assign(&Jpeg);
  EXPECT_EQ(Other.Bytes(), JPEG);
  TPvPNGImage Png;
  // A graphic accepts only its own class, so a PNG image raises when given a JPEG.
  EXPECT_THROW(Png.Assign(&Jpeg), EPvException);
  Other.Assign(nullptr);
  EXPECT_TRUE(Other.Empty());
}

TEST_F(PictureTest, RegisteredClassReplacesThePlainOne) {
  static const TPvImageFormat AnyFormat{"Any", [](std::string_view) { return true; }};
  struct TAnyImage : TPvEncodedImage<TAnyImage> {
    TAnyImage() : TPvEncodedImage(AnyFormat) {}
  };
  // A registration takes precedence over the built-in class and matches extensions regardless of
  // case, so TAnyImage takes bytes that are not PNG.
  RegisterGraphicFormat(".PNG", [] { return std::make_unique<TAnyImage>(); });
  RegisterGraphicFormat(".tif", [] { return std::make_unique<TAnyImage>(); });
  TPvPicture Picture;
  Picture.LoadFromBytes("not a png", ".png");
  Picture.LoadFromBytes("II*", ".TIF");
  // After the reset, the built-in PNG class rejects those bytes again and .tif has no class.
  ResetGraphicFormats();
  EXPECT_THROW(Picture.LoadFromBytes("not a png", ".png"), EPvInvalidGraphic);
  EXPECT_EQ(CreateGraphicFor(".tif"), nullptr);
}

TEST(PictureFormatTest, MIMETypeToExtension) {
  const std::pair<const char*, const char*> Cases[] = {
      {"image/jpeg", ".jpg"},   {"image/x-png", ".png"}, {"image/png", ".png"},
      {"image/x-ms-bmp", ".bmp"}, {"image/bitmap", ".bmp"}, {"image/tiff", ".tif"},
      {"image/x-pict", ".pic"}, {"JPG", ".jpg"},         {"image/GIF", ".gif"},
      {"image/svg+xml", ".svg+xml"}, {"", "."},          {"a/b/c", ".b/c"},
  };
  // The extension is the text after the first slash, lower-cased and prefixed with a dot; without
  // a slash the whole text is used. Known aliases such as x-png and bitmap map to one extension.
  for (const auto& [Mime, Extension] : Cases) EXPECT_EQ(MIMETypeToExtension(Mime), Extension) << Mime;
}

TEST(PictureFormatTest, ImageFormatsOfVersion22RoundTrip) {
  struct TCase {
    std::string Format, Mime, Back;
  };
  const TCase Cases[] = {
      {"JPG", "image/jpeg", "JPG"}, {"PNG", "image/png", "PNG"}, {"GIF", "image/gif", "GIF"},
      {"BMP", "image/bmp", "BMP"},  {"TIF", "image/tiff", "TIF"}, {"PIC", "image/x-pict", "PIC"},
      {"XYZ", "image/xyz", "XYZ"},  {"jpg", "image/jpeg", "JPG"}, {"AB ", "image/ab", "AB "},
      {"-->", "-->", "-->"},        {"   ", "", "   "},           {std::string("P\0G", 3), "image/p", "P  "},
  };
  // Known formats map to their MIME types. Others become image/ plus the lower-cased format
  // without trailing spaces, and map back upper-cased and padded to three characters. Text not
  // shaped like a format, such as -->, passes through both ways, and a zero byte ends the format.
  for (const TCase& C : Cases) {
    EXPECT_EQ(ImageFormatToMIMEType(C.Format), C.Mime) << C.Format;
    EXPECT_EQ(MIMETypeToImageFormat(C.Mime), C.Back) << C.Mime;
  }
  const std::pair<const char*, const char*> FromMime[] = {
      {"image/x-png", "PNG"}, {"image/bitmap", "BMP"}, {"image/webp", "WEB"}, {"JPG", "JPG"}};
  // The format is the first three letters after the slash, upper-cased, unless an alias is known.
  for (const auto& [Mime, Format] : FromMime) EXPECT_EQ(MIMETypeToImageFormat(Mime), Format) << Mime;
}

}  // namespace
