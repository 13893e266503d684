/*
 * Turns any tag graphic into a QImage and registers the Qt-decoded graphic classes for their file
 * extensions.
 */
#include "app/PvQtGraphics.h"

#include <string_view>

namespace {

template <class T>
void Register(std::initializer_list<std::string_view> AExtensions) {
  for (std::string_view Extension : AExtensions)
    RegisterGraphicFormat(Extension, [] { return std::make_unique<T>(); });
}

template <class T>
const QImage* QtImage(const TPvGraphic* AGraphic) {
  const auto* Qt = dynamic_cast<const T*>(AGraphic);
  return Qt ? &Qt->Image() : nullptr;
}

}  // namespace

QImage PvGraphicImage(const TPvGraphic* AGraphic) {
  if (AGraphic == nullptr || AGraphic->Empty()) return {};
  // A Qt graphic hands over its cached decoded image; any other graphic is saved to bytes and
  // decoded again on every call.
  for (const QImage* Image : {QtImage<TPvQtJPEGImage>(AGraphic), QtImage<TPvQtPNGImage>(AGraphic),
                              QtImage<TPvQtGIFImage>(AGraphic), QtImage<TPvQtBitmap>(AGraphic)})
    if (Image) return *Image;
  TPvMemoryStream Stream;
  AGraphic->SaveToStream(Stream);
  return QImage::fromData(QByteArrayView(Stream.Bytes()));
}

TPvID3PictureFactory PvQtPictureFactory() {
  Register<TPvQtJPEGImage>({".jpg", ".jpeg", ".jpe"});
  Register<TPvQtPNGImage>({".png"});
  Register<TPvQtGIFImage>({".gif"});
  Register<TPvQtBitmap>({".bmp"});
  // Registration runs on each call, before the picture factory is returned.
  return [] { return std::make_unique<TPvQtPicture>(); };
}
