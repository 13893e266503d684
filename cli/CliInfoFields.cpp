/*
 * Describes frames, ID3v1 tags and MPEG audio values to a TPvCliFields sink, such as info's JSON
 * writer. ShowFrame finds the frame's shape once per dynamic type through a per-thread cache,
 * reports the identifier with an encoding name when that shape has an encoding byte, and then
 * emits the shape's own keys through static casts. ShowId3v1 emits the seven v1 fields in a fixed
 * order. The remaining helpers map header flags, MPEG version, layer and channel mode to the names
 * and numbers the output uses.
 */
#include "cli/CliInfoFields.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3DateFrames.h"
#include "id3/PvId3LinkFrames.h"
#include "id3/PvId3ListFrames.h"
#include "id3/PvId3PeopleFrames.h"
#include "id3/PvId3PictureFrame.h"
#include "id3/PvId3StructuredFrames.h"
#include "id3/PvId3TextFrames.h"
#include "id3/PvId3UserFrames.h"
#include "id3/PvId3v1.h"
#include "platform/PvDate.h"
#include "platform/PvFormat.h"

// iveHigherThan2_4 and any value outside the enum both fall through to "higher".
const char* CliVersionName(TPvID3Version AVersion) {
  switch (AVersion) {
    case ive2_2: return "2.2";
    case ive2_3: return "2.3";
    case ive2_4: return "2.4";
    case iveLowerThan2_2: return "lower";
    case iveHigherThan2_4: break;
  }
  return "higher";
}

namespace {

const char* EncodingName(TPvID3Encoding AEncoding) {
  switch (AEncoding) {
    case ienISO_8859_1: return "ISO-8859-1";
    case ienUTF_16: return "UTF-16";
    case ienUTF_16BE: return "UTF-16BE";
    case ienUTF_8: return "UTF-8";
  }
  return "unknown";
}

// As the frame writes it: eight digits, the year held to 0..9999.
std::string DateText(TPvDateTime ADate) {
  int Year, Month, Day;
  DecodeDate(ADate, Year, Month, Day);
  // Eight digits whatever the year: 2003-07-09 gives "20030709", and a negative year gives "0000"
  // before month and day.
  return PvFormat("%.4d%.2d%.2d", {std::clamp(Year, 0, 9999), Month, Day});
}

// The frame classes `info` tells apart; subclasses come before their bases.
enum TPvCliShape : uint8_t {
  // csOpaque is decided per frame before the class is looked at, and csOther covers every class
  // none of the casts match.
  csOpaque, csSimpleList, csCustomText, csUser, csURLUser, csURL, csDoubleList, csContent,
  csPicture, csGeneralObj, csAudioEncryption, csBinary, csPlayCounter, csPopularimeter,
  csOwnership, csTermsOfUse, csOther
};

template <class T>
bool Is(const TPvID3Frame& AFrame) {
  return dynamic_cast<const T*>(&AFrame) != nullptr;
}

// Order matters: a cast to a base succeeds for its subclasses, so each subclass is tested before
// its base and the first hit is the answer.
TPvCliShape ShapeOfClass(const TPvID3Frame& AFrame) {
  if (Is<TPvID3SimpleListFrame>(AFrame)) return csSimpleList;
  if (Is<TPvID3CustomTextFrame>(AFrame)) return csCustomText;
  if (Is<TPvID3UserFrame>(AFrame)) return csUser;
  if (Is<TPvID3URLUserFrame>(AFrame)) return csURLUser;
  if (Is<TPvID3URLFrame>(AFrame)) return csURL;
  if (Is<TPvID3DoubleListFrame>(AFrame)) return csDoubleList;
  if (Is<TPvID3ContentFrame>(AFrame)) return csContent;
  if (Is<TPvID3PictureFrame>(AFrame)) return csPicture;
  if (Is<TPvID3GeneralObjFrame>(AFrame)) return csGeneralObj;
  if (Is<TPvID3AudioEncryptionFrame>(AFrame)) return csAudioEncryption;
  if (Is<TPvID3BinaryFrame>(AFrame)) return csBinary;
  if (Is<TPvID3PlayCounterFrame>(AFrame)) return csPlayCounter;
  if (Is<TPvID3PopularimeterFrame>(AFrame)) return csPopularimeter;
  if (Is<TPvID3OwnershipFrame>(AFrame)) return csOwnership;
  if (Is<TPvID3TermsOfUseFrame>(AFrame)) return csTermsOfUse;
  return csOther;
}

// The casts above cost more than the keys they choose; the answer depends on the dynamic type
// alone, and a program meets a few dozen of them. Types are told apart by their type_info's
// address, which compares without the string comparison that type_info's equality may make;
// a type with two such objects would only be cached twice.
TPvCliShape ShapeOf(const TPvID3Frame& AFrame) {
  // An opaque body is a property of this frame, not of its type, so it is checked before the cache
  // and never stored in it.
  if (AFrame.HasOpaqueBody()) return csOpaque;
  // One cache per thread: info reads many files at once.
  thread_local std::vector<std::pair<const std::type_info*, TPvCliShape>> Known;
  const std::type_info* Type = &typeid(AFrame);
  for (const auto& [KnownType, Shape] : Known)
    if (KnownType == Type) return Shape;
  // emplace_back returns the new element, so a miss computes the shape once, stores it and answers
  // with it.
  return Known.emplace_back(Type, ShapeOfClass(AFrame)).second;
}

// Shapes without an encoding byte; csOther is counted as having one.
bool HasEncodingByte(TPvCliShape AShape) {
  switch (AShape) {
    case csOpaque:
    case csURL:
    case csAudioEncryption:
    case csBinary:
    case csPlayCounter:
    case csPopularimeter: return false;
    default: return true;
  }
}

template <class T>
const T& As(const TPvID3Frame& AFrame) {
  // Unchecked cast: valid only because the shape passed in came from a successful dynamic cast on
  // this same frame's type.
  return static_cast<const T&>(AFrame);
}

void ClassKeys(const TPvID3Frame& AFrame, TPvCliShape AShape, TPvCliFields& AOut) {
  switch (AShape) {
    case csOpaque:
      // Opaque frames report FrameSize, the other shapes their DataSize.
      AOut.Number("dataSize", AFrame.FrameSize());
      break;
    case csSimpleList: {
      const auto& F = As<TPvID3SimpleListFrame>(AFrame);
      AOut.Text("text", F.Text());
      AOut.List("list", F.List().Items());
      break;
    }
    case csCustomText:
      AOut.Text("text", As<TPvID3CustomTextFrame>(AFrame).Text());
      break;
    case csUser: {
      const auto& F = As<TPvID3UserFrame>(AFrame);
      AOut.Text("description", F.Description());
      AOut.Text("value", F.Value());
      break;
    }
    case csURLUser: {
      const auto& F = As<TPvID3URLUserFrame>(AFrame);
      AOut.Text("description", F.Description());
      AOut.Ansi("url", F.URL());
      break;
    }
    case csURL:
      AOut.Ansi("url", As<TPvID3URLFrame>(AFrame).URL());
      break;
    case csDoubleList:
      // A double list has no single text, only its items.
      AOut.List("list", As<TPvID3DoubleListFrame>(AFrame).List().Items());
      break;
    case csContent: {
      const auto& F = As<TPvID3ContentFrame>(AFrame);
      AOut.Ansi("language", F.Language());
      AOut.Text("description", F.Description());
      AOut.Text("text", F.Text());
      break;
    }
    case csPicture: {
      const auto& F = As<TPvID3PictureFrame>(AFrame);
      AOut.Ansi("mime", F.MIMEType());
      // The picture type is given as its integer value.
      AOut.Number("pictureType", static_cast<int>(F.PictureType()));
      AOut.Text("description", F.Description());
      AOut.Number("dataSize", F.DataSize());
      AOut.Ansi("url", F.URL());
      break;
    }
    case csGeneralObj: {
      const auto& F = As<TPvID3GeneralObjFrame>(AFrame);
      AOut.Ansi("mime", F.MIMEType());
      AOut.Text("fileName", F.FileName());
      AOut.Text("description", F.ContentDescription());
      AOut.Number("dataSize", F.DataSize());
      break;
    }
    case csAudioEncryption: {
      const auto& F = As<TPvID3AudioEncryptionFrame>(AFrame);
      AOut.Ansi("owner", F.OwnerID());
      AOut.Number("previewStart", F.PreviewStart());
      AOut.Number("previewLength", F.PreviewLength());
      AOut.Number("dataSize", F.DataSize());
      break;
    }
    case csBinary:
      AOut.Number("dataSize", As<TPvID3BinaryFrame>(AFrame).DataSize());
      break;
    case csPlayCounter:
      AOut.Number("counter", As<TPvID3PlayCounterFrame>(AFrame).Counter());
      break;
    case csPopularimeter: {
      const auto& F = As<TPvID3PopularimeterFrame>(AFrame);
      AOut.Ansi("email", F.EMailAddress());
      AOut.Number("rating", F.Rating());
      AOut.Number("counter", F.Counter());
      break;
    }
    case csOwnership: {
      const auto& F = As<TPvID3OwnershipFrame>(AFrame);
      AOut.Ansi("price", F.PricePayed());
      // The purchase date goes out as eight ASCII digits from DateText.
      AOut.Ansi("date", DateText(F.DateOfPurch()));
      AOut.Text("seller", F.Seller());
      break;
    }
    case csTermsOfUse: {
      const auto& F = As<TPvID3TermsOfUseFrame>(AFrame);
      AOut.Ansi("language", F.Language());
      AOut.Text("text", F.Text());
      break;
    }
    // Unrecognised classes add no keys beyond the identifier and encoding.
    case csOther: break;
  }
}

}  // namespace

void ShowFrame(const TPvID3Frame& AFrame, TPvCliFields& AFields) {
  const TPvCliShape Shape = ShapeOf(AFrame);
  // A null encoding is passed for shapes without an encoding byte; the JSON sink then writes no
  // encoding key.
  AFields.Frame(AFrame.FrameName(), HasEncodingByte(Shape) ? EncodingName(AFrame.Encoding()) : nullptr);
  ClassKeys(AFrame, Shape, AFields);
}

void ShowId3v1(const TPvID3v1& ATag, TPvCliFields& AFields) {
  // The text fields go out as raw 8-bit bytes for the sink to convert; track and genre go out as
  // numbers.
  AFields.Ansi("songName", ATag.SongName());
  AFields.Ansi("artist", ATag.Artist());
  AFields.Ansi("album", ATag.Album());
  AFields.Ansi("year", ATag.Year());
  AFields.Ansi("comment", ATag.Comment());
  AFields.Number("track", ATag.AlbumTrack());
  AFields.Number("genre", ATag.Genre());
}

// Four flags with their output names; info lists the set ones in this order.
const TPvCliFlagName CliFlagNames[4] = {{hfUnsynchronisation, "unsynchronisation"},
                                         {hfExtendedHeader, "extendedHeader"},
                                         {hfExperimentalIndicator, "experimental"},
                                         {hfFooterPresent, "footer"}};

// mvReserved and any value outside the enum are both named "reserved".
const char* CliMpegVersionName(TPvMPEGVersion AVersion) {
  switch (AVersion) {
    case mvVersion1: return "1";
    case mvVersion2: return "2";
    case mvVersion25: return "2.5";
    case mvReserved: break;
  }
  return "reserved";
}

// 0 stands for an undefined layer or any value outside the enum.
int CliLayerNumber(TPvMPEGLayer ALayer) {
  switch (ALayer) {
    case mlLayerI: return 1;
    case mlLayerII: return 2;
    case mlLayerIII: return 3;
    case mlNotDefined: break;
  }
  return 0;
}

// mcSingleChannel shares the fallback, so a value outside the enum is also named "single channel".
const char* CliChannelModeName(TPvMPEGChannelMode AMode) {
  switch (AMode) {
    case mcStereo: return "stereo";
    case mcJointStereo: return "joint stereo";
    case mcDualChannel: return "dual channel";
    case mcSingleChannel: break;
  }
  return "single channel";
}
