#pragma once
// The window's pictures: graphics that keep a cover's encoded bytes as the tag holds them and
// let Qt decode them only when something asks for the image. Reading thousands of tags costs
// no decoding.
#include <QImage>
#include <optional>

#include "id3/PvId3Pictures.h"

// Qt's image of any graphic: the decoded image of a Qt graphic, or the saved bytes of another
// graphic decoded on the spot. A null image when there is nothing to decode.
QImage PvGraphicImage(const TPvGraphic* AGraphic);

template <class TSelf>
class TPvQtImage : public TPvEncodedImage<TSelf> {
public:
  using TPvEncodedImage<TSelf>::TPvEncodedImage;

  void Assign(const TPvPersistent* ASource) override {
    FImage.reset();
    TPvEncodedImage<TSelf>::Assign(ASource);
  }
  void Clear() override {
    FImage.reset();
    TPvEncodedImage<TSelf>::Clear();
  }
  void LoadFromBytes(std::string ABytes) override {
    TPvEncodedImage<TSelf>::LoadFromBytes(std::move(ABytes));
    FImage.reset();
  }

  // Decoded on the first call and kept.
  const QImage& Image() const {
    if (!FImage) FImage = QImage::fromData(QByteArrayView(this->Bytes()));
    return *FImage;
  }
  bool Decoded() const { return FImage.has_value(); }

private:
  mutable std::optional<QImage> FImage;
};

// Each names its format, from which the engine takes the MIME type.
class TPvQtJPEGImage : public TPvQtImage<TPvQtJPEGImage> {
public:
  TPvQtJPEGImage() : TPvQtImage(PvJPEGFormat) {}
};
class TPvQtPNGImage : public TPvQtImage<TPvQtPNGImage> {
public:
  TPvQtPNGImage() : TPvQtImage(PvPNGFormat) {}
};
class TPvQtGIFImage : public TPvQtImage<TPvQtGIFImage> {
public:
  TPvQtGIFImage() : TPvQtImage(PvGIFFormat) {}
};
class TPvQtBitmap : public TPvQtImage<TPvQtBitmap> {
public:
  TPvQtBitmap() : TPvQtImage(PvBitmapFormat) {}
};

// A picture object whose image Qt draws.
class TPvQtPicture : public TPvPicture {
public:
  QImage Image() const { return PvGraphicImage(Graphic()); }
};

// Puts the Qt graphics in place of the plain ones for their extensions (once is enough; again
// does no harm) and answers the factory of the tag component's picture objects.
TPvID3PictureFactory PvQtPictureFactory();
