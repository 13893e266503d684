#include "cli/CliReadable.h"

#include <string>

using json = TPvCliJson;

namespace {

std::string Value(const json& AValue) {
  return AValue.dump(-1, ' ', false, json::error_handler_t::replace);
}

// "key: value, key: value" for the keys of AObject not in ASkip; strings stay quoted so that
// empty texts and control characters remain visible.
std::string Fields(const json& AObject, std::initializer_list<const char*> ASkip = {}) {
  std::string Result;
  for (const auto& [Key, Item] : AObject.items()) {
    bool Skipped = false;
    for (const char* S : ASkip) Skipped = Skipped || Key == S;
    if (Skipped) continue;
    if (!Result.empty()) Result += ", ";
    Result += Key + ": " + Value(Item);
  }
  return Result;
}

std::string Join(const json& AArray) {
  std::string Result;
  for (const json& Item : AArray) Result += (Result.empty() ? "" : ", ") + Item.get<std::string>();
  return Result;
}

std::string TagLine(const json& ATag) {
  if (ATag.is_null()) return "ID3v2: none";
  std::string Line = "ID3v2 " + ATag["version"].get<std::string>() + " (revision " +
                     std::to_string(ATag["revision"].get<int>()) + "), " +
                     std::to_string(ATag["size"].get<uint32_t>()) + " bytes";
  if (!ATag["flags"].empty()) Line += ", flags: " + Join(ATag["flags"]);
  return Line;
}

std::string FrameLine(const json& AFrame) {
  std::string Line = AFrame["id"].get<std::string>();
  if (AFrame.contains("encoding")) Line += " [" + AFrame["encoding"].get<std::string>() + "]";
  return Line + " " + Fields(AFrame, {"id", "encoding"});
}

std::string AudioLine(const json& AAudio) {
  if (AAudio["headerAt"].get<int64_t>() < 0) return "audio: no MPEG frame header found";
  std::string Line = "audio: MPEG " + AAudio["version"].get<std::string>() + " layer " +
                     std::to_string(AAudio["layer"].get<int>()) + ", " +
                     std::to_string(AAudio["bitrate"].get<int>()) + " kbit/s, " +
                     std::to_string(AAudio["samplingRate"].get<int>()) + " Hz, " +
                     AAudio["channelMode"].get<std::string>() + ", " +
                     std::to_string(AAudio["frameCount"].get<int>()) + " frames of " +
                     std::to_string(AAudio["frameLength"].get<int>()) + " bytes, " +
                     std::to_string(AAudio["lengthSec"].get<int>()) + " s, " +
                     (AAudio["vbr"].get<bool>() ? "VBR" : "CBR") + ", header at " +
                     std::to_string(AAudio["headerAt"].get<int64_t>());
  if (!AAudio["valid"].get<bool>()) Line += " (not valid)";
  return Line;
}

}  // namespace

void PrintReadable(std::ostream& AOut, const json& AReport) {
  AOut << AReport["file"].get<std::string>() << '\n';
  AOut << "  " << TagLine(AReport["tag"]) << '\n';
  for (const json& Frame : AReport["frames"]) AOut << "    " << FrameLine(Frame) << '\n';
  AOut << "  " << AudioLine(AReport["audio"]) << '\n';
  const json& Id3v1 = AReport["id3v1"];
  AOut << "  ID3v1: " << (Id3v1.is_null() ? std::string("none") : Fields(Id3v1)) << '\n';
}
