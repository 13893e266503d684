/*
 * Loads, holds and copies encoded pictures, and maps between file extensions, MIME types and
 * three-letter image formats. A process-wide table from lowercase extension to factory, guarded by
 * a shared mutex, decides which graphic class a file or byte string becomes. TPvPicture asks the
 * table before reading, loads the bytes into the new graphic, and only then swaps it in and
 * reports the change. Encoded graphics keep their bytes as loaded, after a signature check, and
 * write them back unchanged.
 */
#include "id3/PvId3Picture.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <typeinfo>

#include "id3/PvId3Errors.h"
#include "platform/PvFormat.h"

namespace {

std::string LowerCase(std::string_view AText) {
  std::string Result(AText);
  // Converts byte by byte through unsigned char, since std::tolower is undefined for negative char
  // values.
  for (char& C : Result) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Result;
}

// The extension of the last path component, with its dot; empty when there is none.
std::string_view ExtensionOf(std::string_view AFileName) {
  const size_t Dot = AFileName.rfind('.');
  const size_t Slash = AFileName.rfind('/');
  // A dot before the last '/' belongs to a folder: "a.b/cover" has no extension, and
  // "dir/cover.JPG" gives ".JPG".
  if (Dot == std::string_view::npos || (Slash != std::string_view::npos && Dot < Slash)) return {};
  return AFileName.substr(Dot);
}

template <class T>
TPvGraphicFactory Plain() {
  return [] { return std::make_unique<T>(); };
}

// The default table. ResetGraphicFormats restores it, dropping every registered class.
std::map<std::string, TPvGraphicFactory> PlainFormats() {
  return {{".jpg", Plain<TPvJPEGImage>()}, {".jpeg", Plain<TPvJPEGImage>()},
          {".jpe", Plain<TPvJPEGImage>()}, {".png", Plain<TPvPNGImage>()},
          {".gif", Plain<TPvGIFImage>()},  {".bmp", Plain<TPvBitmap>()}};
}

// Threads that read tags at once create graphics from here while the window may register its
// own classes.
struct TFormats {
  std::shared_mutex Lock;
  std::map<std::string, TPvGraphicFactory> Table = PlainFormats();
};

TFormats& Formats() {
  // A function-local static is built on first use, and C++ makes that first construction
  // thread-safe.
  static TFormats Registry;
  return Registry;
}

std::string ReadToEnd(TPvStream& AStream) {
  // Clamped at 0 when the position lies past the end, so the buffer never gets a negative size.
  const int64_t Count = std::max<int64_t>(AStream.Size() - AStream.Position(), 0);
  std::string Bytes(static_cast<size_t>(Count), '\0');
  AStream.ReadBuffer(Bytes.data(), Count);
  return Bytes;
}

std::string ReadFile(const std::string& AFileName) {
  TPvFileStream Stream(AFileName, TPvFileMode::fmOpenRead);
  return ReadToEnd(Stream);
}

}  // namespace

// --- TPvGraphic ------------------------------------------------------------------------------

void TPvGraphic::LoadFromStream(TPvStream& AStream) { LoadFromBytes(ReadToEnd(AStream)); }

void TPvGraphic::LoadFromFile(const std::string& AFileName) { LoadFromBytes(ReadFile(AFileName)); }

void TPvEncodedGraphic::Assign(const TPvPersistent* ASource) {
  // A null source clears the graphic. Bytes are copied only between graphics of the same dynamic
  // type; other sources go to the base Assign.
  if (ASource == nullptr)
    Clear();
  else if (typeid(*ASource) == typeid(*this))
    FBytes = static_cast<const TPvEncodedGraphic*>(ASource)->FBytes;
  else
    TPvGraphic::Assign(ASource);
}

std::string TPvEncodedGraphic::MIMEType() const {
  return FFormat->MIMEType.empty() ? TPvGraphic::MIMEType() : std::string(FFormat->MIMEType);
}

void TPvEncodedGraphic::LoadFromBytes(std::string ABytes) {
  // The signature is checked before FBytes changes, so rejected bytes leave the old image in
  // place.
  if (!FFormat->HasSignature(ABytes))
    throw EPvInvalidGraphic(PvFormat(PvID3Msg::InvalidImage, {FFormat->Name}));
  FBytes = std::move(ABytes);
}

void TPvEncodedGraphic::SaveToStream(TPvStream& AStream) const {
  // An empty graphic writes nothing.
  if (!FBytes.empty()) AStream.WriteBuffer(FBytes.data(), static_cast<int64_t>(FBytes.size()));
}

const TPvImageFormat PvJPEGFormat{
    "JPEG", [](std::string_view B) { return B.starts_with("\xFF\xD8\xFF"); }, "image/jpeg"};
const TPvImageFormat PvPNGFormat{
    "PNG", [](std::string_view B) { return B.starts_with("\x89PNG\r\n\x1A\n"); }, "image/png"};
const TPvImageFormat PvGIFFormat{
    "GIF", [](std::string_view B) { return B.starts_with("GIF87a") || B.starts_with("GIF89a"); }, "image/gif"};
// The file header (14 bytes) and the smallest information header (12 bytes).
const TPvImageFormat PvBitmapFormat{
    "Bitmap", [](std::string_view B) { return B.size() >= 26 && B.starts_with("BM"); }, "image/bitmap"};

// --- Registry --------------------------------------------------------------------------------

void RegisterGraphicFormat(std::string_view AExtension, TPvGraphicFactory AFactory) {
  TFormats& F = Formats();
  const std::unique_lock Guard(F.Lock);
  // Keys are lowercased here and on lookup, so ".JPG" and ".jpg" share one entry. Registering
  // again replaces the factory.
  F.Table[LowerCase(AExtension)] = std::move(AFactory);
}

std::unique_ptr<TPvGraphic> CreateGraphicFor(std::string_view AExtension) {
  TFormats& F = Formats();
  TPvGraphicFactory Factory;
  {
    const std::shared_lock Guard(F.Lock);
    const auto It = F.Table.find(LowerCase(AExtension));
    if (It == F.Table.end() || !It->second) return nullptr;
    // The factory is copied under the shared lock and called after the lock is released. A factory
    // that registers a format itself therefore does not wait on a lock its own thread holds.
    Factory = It->second;
  }
  return Factory();
}

void ResetGraphicFormats() {
  TFormats& F = Formats();
  const std::unique_lock Guard(F.Lock);
  F.Table = PlainFormats();
}

// --- Formats ---------------------------------------------------------------------------------

std::string MIMETypeToExtension(std::string_view AMIMEType) {
  const size_t Slash = AMIMEType.find('/');
  // A text without '/' is taken whole: "image/jpeg" gives ".jpg", "image/webp" gives ".webp", and
  // "PNG" gives ".png".
  const std::string Sub = LowerCase(Slash == std::string_view::npos ? AMIMEType : AMIMEType.substr(Slash + 1));
  static const std::map<std::string, std::string_view, std::less<>> Aliases = {
      {"jpeg", ".jpg"}, {"x-png", ".png"}, {"bitmap", ".bmp"},
      {"x-ms-bmp", ".bmp"}, {"tiff", ".tif"}, {"x-pict", ".pic"}};
  const auto It = Aliases.find(Sub);
  return It != Aliases.end() ? std::string(It->second) : "." + Sub;
}

std::string ImageFormatToMIMEType(std::string_view AFormat) {
  // Only the text before the first NUL counts, without trailing spaces: "PNG " gives "image/png",
  // and "jpg" gives "image/jpeg".
  AFormat = AFormat.substr(0, AFormat.find('\0'));
  while (!AFormat.empty() && AFormat.back() == ' ') AFormat.remove_suffix(1);
  // Empty text and the linked-picture marker pass through unchanged.
  if (AFormat.empty() || AFormat == PvLinkedPictureMIMEType) return std::string(AFormat);
  const std::string Format = LowerCase(AFormat);
  static const std::map<std::string, std::string_view, std::less<>> Known = {
      {"jpg", "image/jpeg"}, {"tif", "image/tiff"}, {"pic", "image/x-pict"}};
  const auto It = Known.find(Format);
  return It != Known.end() ? std::string(It->second) : "image/" + Format;
}

std::string MIMETypeToImageFormat(std::string_view AMIMEType) {
  if (AMIMEType == PvLinkedPictureMIMEType) return std::string(AMIMEType);
  // The result always has three characters: "image/jpeg" gives "JPG", "image/x-ms-bmp" gives
  // "BMP", and "image/x" gives "X" padded with two spaces.
  std::string Format = MIMETypeToExtension(AMIMEType).substr(1, 3);
  for (char& C : Format) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  Format.resize(3, ' ');
  return Format;
}

// --- TPvPicture ------------------------------------------------------------------------------

void TPvPicture::SetGraphic(std::unique_ptr<TPvGraphic> AGraphic) {
  FGraphic = std::move(AGraphic);
  Changed();
}

void TPvPicture::Assign(const TPvPersistent* ASource) {
  const TPvGraphic* Source = nullptr;
  if (const auto* Picture = dynamic_cast<const TPvPicture*>(ASource))
    Source = Picture->Graphic();
  else if (const auto* Graphic = dynamic_cast<const TPvGraphic*>(ASource))
    Source = Graphic;
  else if (ASource != nullptr)
    return TPvPersistent::Assign(ASource);
  // Other non-null sources went to the base Assign above and left the graphic as it was. A null or
  // empty source leaves the picture without a graphic; a non-empty one has its clone stored.
  SetGraphic(Source && !Source->Empty() ? Source->Clone() : nullptr);
}

void TPvPicture::LoadFromBytes(std::string ABytes, std::string_view AExtension) {
  // The graphic is made and loaded before SetGraphic. An unknown extension or bad bytes therefore
  // throw with the old graphic kept and no change reported.
  std::unique_ptr<TPvGraphic> NewGraphic = NewGraphicFor(AExtension);
  NewGraphic->LoadFromBytes(std::move(ABytes));
  SetGraphic(std::move(NewGraphic));
}

void TPvPicture::LoadFromFile(const std::string& AFileName) {
  // The extension decides before the file is read, so an unknown one costs no reading.
  std::unique_ptr<TPvGraphic> NewGraphic = NewGraphicFor(ExtensionOf(AFileName));
  NewGraphic->LoadFromBytes(ReadFile(AFileName));
  SetGraphic(std::move(NewGraphic));
}

std::unique_ptr<TPvGraphic> TPvPicture::NewGraphicFor(std::string_view AExtension) {
  std::unique_ptr<TPvGraphic> Result = CreateGraphicFor(AExtension);
  // An extension without a factory throws instead of returning null.
  if (!Result) throw EPvInvalidGraphic(PvFormat(PvID3Msg::UnknownPictureExtension, {AExtension}));
  return Result;
}

void TPvPicture::Changed() {
  // Fires only when a handler is set.
  if (OnChange) OnChange(*this);
}
