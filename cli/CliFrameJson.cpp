/*
 * Turns a single frame into an ordered nlohmann JSON object and names versions and encodings for
 * the CLI output. FrameToJson writes the identifier, lets AddClassKeys fill a separate object with
 * the keys of the frame's class, and learns from its answer whether an encoding key belongs. Class
 * detection is a chain of dynamic casts whose first hit wins. Engine text goes to UTF-8 directly,
 * and 8-bit fields pass through AnsiToUnicode first.
 */
#include "cli/CliFrameJson.h"

#include <algorithm>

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
#include "platform/PvCodePage.h"
#include "platform/PvDate.h"
#include "platform/PvFormat.h"
#include "platform/PvUtf8.h"

using json = TPvCliJson;

std::string CliText(std::u16string_view AText) { return Utf16ToUtf8(AText); }

std::string CliAnsiText(std::string_view ABytes) { return Utf16ToUtf8(AnsiToUnicode(ABytes)); }

// Each known version has its own name; iveHigherThan2_4 and any value outside the enum both fall
// through to "higher".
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
  // Reached only for a value outside the four encodings.
  return "unknown";
}

json TextList(const TPvID3StringList& AList) {
  json Result = json::array();
  for (const std::u16string& Item : AList.Items()) Result.push_back(CliText(Item));
  return Result;
}

// As the frame writes it: eight digits, the year held to 0..9999.
std::string DateText(TPvDateTime ADate) {
  int Year, Month, Day;
  DecodeDate(ADate, Year, Month, Day);
  // %.4d pads to four digits, so 2003-07-09 gives "20030709"; a year of 12345 is clamped and gives
  // "9999" followed by month and day.
  return PvFormat("%.4d%.2d%.2d", {std::clamp(Year, 0, 9999), Month, Day});
}

template <class T>
const T* As(const TPvID3Frame& AFrame) {
  return dynamic_cast<const T*>(&AFrame);
}

// The class keys; answers whether the frame has an encoding byte. Subclasses come before
// their bases.
bool AddClassKeys(const TPvID3Frame& AFrame, json& AOut) {
  // An opaque body is reported only by its size, with no encoding key.
  if (AFrame.HasOpaqueBody()) {
    AOut["dataSize"] = AFrame.FrameSize();
    return false;
  }
  // The first successful cast wins and a cast to a base also succeeds, so a subclass placed after
  // its base would be reported with the base's keys.
  if (const auto* F = As<TPvID3SimpleListFrame>(AFrame)) {
    AOut["text"] = CliText(F->Text());
    AOut["list"] = TextList(F->List());
  } else if (const auto* F = As<TPvID3CustomTextFrame>(AFrame)) {
    AOut["text"] = CliText(F->Text());
  } else if (const auto* F = As<TPvID3UserFrame>(AFrame)) {
    AOut["description"] = CliText(F->Description());
    AOut["value"] = CliText(F->Value());
  } else if (const auto* F = As<TPvID3URLUserFrame>(AFrame)) {
    AOut["description"] = CliText(F->Description());
    AOut["url"] = CliAnsiText(F->URL());
  } else if (const auto* F = As<TPvID3URLFrame>(AFrame)) {
    AOut["url"] = CliAnsiText(F->URL());
    // URL frames carry no encoding byte, so the answer is false although keys were written.
    return false;
  } else if (const auto* F = As<TPvID3DoubleListFrame>(AFrame)) {
    AOut["list"] = TextList(F->List());
  } else if (const auto* F = As<TPvID3ContentFrame>(AFrame)) {
    AOut["language"] = CliAnsiText(F->Language());
    AOut["description"] = CliText(F->Description());
    AOut["text"] = CliText(F->Text());
  } else if (const auto* F = As<TPvID3PictureFrame>(AFrame)) {
    AOut["mime"] = CliAnsiText(F->MIMEType());
    AOut["pictureType"] = static_cast<int>(F->PictureType());
    AOut["description"] = CliText(F->Description());
    AOut["dataSize"] = F->DataSize();
    AOut["url"] = CliAnsiText(F->URL());
  } else if (const auto* F = As<TPvID3GeneralObjFrame>(AFrame)) {
    AOut["mime"] = CliAnsiText(F->MIMEType());
    AOut["fileName"] = CliText(F->FileName());
    AOut["description"] = CliText(F->ContentDescription());
    AOut["dataSize"] = F->DataSize();
  } else if (const auto* F = As<TPvID3AudioEncryptionFrame>(AFrame)) {
    AOut["owner"] = CliAnsiText(F->OwnerID());
    AOut["previewStart"] = F->PreviewStart();
    AOut["previewLength"] = F->PreviewLength();
    AOut["dataSize"] = F->DataSize();
    return false;
  } else if (const auto* F = As<TPvID3BinaryFrame>(AFrame)) {
    AOut["dataSize"] = F->DataSize();
    return false;
  } else if (const auto* F = As<TPvID3PlayCounterFrame>(AFrame)) {
    AOut["counter"] = F->Counter();
    return false;
  } else if (const auto* F = As<TPvID3PopularimeterFrame>(AFrame)) {
    AOut["email"] = CliAnsiText(F->EMailAddress());
    AOut["rating"] = F->Rating();
    AOut["counter"] = F->Counter();
    return false;
  } else if (const auto* F = As<TPvID3OwnershipFrame>(AFrame)) {
    AOut["price"] = CliAnsiText(F->PricePayed());
    AOut["date"] = DateText(F->DateOfPurch());
    AOut["seller"] = CliText(F->Seller());
  } else if (const auto* F = As<TPvID3TermsOfUseFrame>(AFrame)) {
    AOut["language"] = CliAnsiText(F->Language());
    AOut["text"] = CliText(F->Text());
  }
  // A frame matching no class gets only its identifier and encoding.
  return true;
}

}  // namespace

json FrameToJson(const TPvID3Frame& AFrame) {
  json Result = json::object();
  Result["id"] = CliAnsiText(AFrame.FrameName());
  json Keys = json::object();
  // Class keys are collected apart so that the encoding key, decided by that same call, still
  // lands before them in the ordered object.
  if (AddClassKeys(AFrame, Keys)) Result["encoding"] = EncodingName(AFrame.Encoding());
  Result.update(Keys);
  return Result;
}
