#pragma once
// The little of a graphics layer that picture frames exchange pictures with. A graphic keeps
// one encoded image and saves it to a stream; a picture holds one graphic and picks the
// graphic's class by a file extension. Classes are registered per extension, so the window can
// put decoding classes of its own in place of the plain ones here, which only check the
// format's signature and keep the bytes: nothing is decoded until someone draws it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "id3/PvId3Component.h"
#include "platform/PvException.h"
#include "platform/PvStreams.h"

// Bytes that the chosen graphic class cannot take, or an extension no class is registered for.
class EPvInvalidGraphic : public EPvException {
public:
  using EPvException::EPvException;
};

class TPvGraphic : public TPvPersistent {
public:
  // The MIME type a picture frame stores with this graphic's bytes; "image/" when the class
  // knows none.
  virtual std::string MIMEType() const { return "image/"; }
  virtual bool Empty() const = 0;
  virtual void Clear() = 0;
  // Takes the encoded image (moved in, not copied). Bytes this class cannot take raise
  // EPvInvalidGraphic and leave the graphic as it was.
  virtual void LoadFromBytes(std::string ABytes) = 0;
  // Writes the encoded image at the stream's position; an empty graphic writes nothing.
  virtual void SaveToStream(TPvStream& AStream) const = 0;
  virtual std::unique_ptr<TPvGraphic> Clone() const = 0;

  // Everything from the stream's position to its end.
  void LoadFromStream(TPvStream& AStream);
  void LoadFromFile(const std::string& AFileName);
};

// What the plain graphics know of a format: its name, its signature and its MIME type (none
// for a format of no known type).
struct TPvImageFormat {
  std::string_view Name;
  bool (*HasSignature)(std::string_view ABytes);
  std::string_view MIMEType = {};
};
extern const TPvImageFormat PvJPEGFormat, PvPNGFormat, PvGIFFormat, PvBitmapFormat;

// The plain graphic: the encoded bytes of one format, told by its signature.
class TPvEncodedGraphic : public TPvGraphic {
public:
  explicit TPvEncodedGraphic(const TPvImageFormat& AFormat) : FFormat(&AFormat) {}
  // From a graphic of the same class, or nothing (clears); others as TPvPersistent.
  void Assign(const TPvPersistent* ASource) override;
  std::string MIMEType() const override;
  bool Empty() const override { return FBytes.empty(); }
  void Clear() override { FBytes.clear(); }
  // "<format> image is not valid" for bytes without the format's signature.
  void LoadFromBytes(std::string ABytes) override;
  void SaveToStream(TPvStream& AStream) const override;

  const std::string& Bytes() const { return FBytes; }

private:
  const TPvImageFormat* FFormat;
  std::string FBytes;
};

template <class TSelf>
class TPvEncodedImage : public TPvEncodedGraphic {
public:
  using TPvEncodedGraphic::TPvEncodedGraphic;
  std::unique_ptr<TPvGraphic> Clone() const override {
    return std::make_unique<TSelf>(static_cast<const TSelf&>(*this));
  }
};

// One class per format.
class TPvJPEGImage : public TPvEncodedImage<TPvJPEGImage> {
public:
  TPvJPEGImage() : TPvEncodedImage(PvJPEGFormat) {}
};
class TPvPNGImage : public TPvEncodedImage<TPvPNGImage> {
public:
  TPvPNGImage() : TPvEncodedImage(PvPNGFormat) {}
};
class TPvGIFImage : public TPvEncodedImage<TPvGIFImage> {
public:
  TPvGIFImage() : TPvEncodedImage(PvGIFFormat) {}
};
class TPvBitmap : public TPvEncodedImage<TPvBitmap> {
public:
  TPvBitmap() : TPvEncodedImage(PvBitmapFormat) {}
};

// Graphic classes by file extension (".jpg"; letter case does not matter). Registering an
// extension again replaces its class. The plain classes stand for .jpg, .jpeg, .jpe, .png,
// .gif and .bmp until something else is registered.
using TPvGraphicFactory = std::function<std::unique_ptr<TPvGraphic>()>;
void RegisterGraphicFormat(std::string_view AExtension, TPvGraphicFactory AFactory);
// Empty when no class stands for the extension.
std::unique_ptr<TPvGraphic> CreateGraphicFor(std::string_view AExtension);
// Puts the plain classes back for their extensions and forgets every other registration.
void ResetGraphicFormats();

// Picture formats. The file extension of a MIME type: the part after the first "/" (the whole
// text without one), lower-cased, with the usual aliases ("image/jpeg" and "JPG" give ".jpg").
std::string MIMETypeToExtension(std::string_view AMIMEType);
// The 3-character image format of ID3v2.2 picture frames and a MIME type, both ways, so that a
// 2.2 frame comes back with the format it was read with: "JPG" <-> "image/jpeg", "PNG" <->
// "image/png", an unknown "XYZ" <-> "image/xyz". The link marker "-->" stays as it is; an
// empty MIME type gives three spaces and back.
std::string ImageFormatToMIMEType(std::string_view AFormat);
std::string MIMETypeToImageFormat(std::string_view AMIMEType);
inline constexpr std::string_view PvLinkedPictureMIMEType = "-->";

// Holds one graphic (or none). Every change of the graphic runs OnChange.
class TPvPicture : public TPvPersistent {
public:
  TPvPicture() = default;
  TPvPicture(const TPvPicture&) = delete;
  TPvPicture& operator=(const TPvPicture&) = delete;

  TPvGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TPvGraphic> AGraphic);
  bool Empty() const { return !FGraphic || FGraphic->Empty(); }
  void Clear() { SetGraphic(nullptr); }

  // A picture or a graphic: a copy of its graphic (an empty one or nothing clears the
  // picture); other sources as TPvPersistent, which lets a picture frame hand its bytes over.
  void Assign(const TPvPersistent* ASource) override;

  // The class registered for the extension loads the bytes. An unknown extension or bytes
  // the class cannot take raise EPvInvalidGraphic and leave the picture as it was.
  void LoadFromBytes(std::string ABytes, std::string_view AExtension);
  void LoadFromFile(const std::string& AFileName);

  std::function<void(TPvPicture&)> OnChange;

private:
  static std::unique_ptr<TPvGraphic> NewGraphicFor(std::string_view AExtension);
  void Changed();

  std::unique_ptr<TPvGraphic> FGraphic;
};
