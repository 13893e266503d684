#include "cli/CliInfo.h"

#include <exception>
#include <optional>
#include <utility>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliReadable.h"
#include "cli/CliTag.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3FileInfo.h"
#include "id3/PvId3v1.h"
#include "id3/PvId3v2.h"

using json = TPvCliJson;

namespace {

json TagJson(const TPvID3Controller& ATag) {
  const TPvID3Header& Header = ATag.Header();
  if (!Header.HasTag()) return nullptr;
  json Flags = json::array();
  const std::pair<TPvID3HeaderFlag, const char*> Names[] = {
      {hfUnsynchronisation, "unsynchronisation"},
      {hfExtendedHeader, "extendedHeader"},
      {hfExperimentalIndicator, "experimental"},
      {hfFooterPresent, "footer"}};
  for (const auto& [Flag, Name] : Names)
    if (Header.Flags().Contains(Flag)) Flags.push_back(Name);
  return {{"version", CliVersionName(ATag.Version())},
          {"revision", Header.RevisionNumber()},
          {"size", Header.Size()},
          {"flags", Flags}};
}

json FramesJson(const TPvID3Controller& ATag) {
  json Frames = json::array();
  const TPvID3Frames& List = ATag.Frames();
  for (int I = 0; I < List.Count(); ++I) Frames.push_back(FrameToJson(*List.Frames(I)));
  return Frames;
}

const char* MpegVersionName(TPvMPEGVersion AVersion) {
  switch (AVersion) {
    case mvVersion1: return "1";
    case mvVersion2: return "2";
    case mvVersion25: return "2.5";
    case mvReserved: break;
  }
  return "reserved";
}

int LayerNumber(TPvMPEGLayer ALayer) {
  switch (ALayer) {
    case mlLayerI: return 1;
    case mlLayerII: return 2;
    case mlLayerIII: return 3;
    case mlNotDefined: break;
  }
  return 0;
}

const char* ChannelModeName(TPvMPEGChannelMode AMode) {
  switch (AMode) {
    case mcStereo: return "stereo";
    case mcJointStereo: return "joint stereo";
    case mcDualChannel: return "dual channel";
    case mcSingleChannel: break;
  }
  return "single channel";
}

json AudioJson(const TPvID3FileInfo& AInfo) {
  if (AInfo.HeaderFoundAt() < 0) return {{"valid", false}, {"headerAt", -1}};
  return {{"valid", AInfo.IsValid()},
          {"version", MpegVersionName(AInfo.Version())},
          {"layer", LayerNumber(AInfo.Layer())},
          {"bitrate", AInfo.Bitrate()},
          {"samplingRate", AInfo.SamplingRateFrequency()},
          {"channelMode", ChannelModeName(AInfo.ChannelMode())},
          {"frameCount", AInfo.FrameCount()},
          {"frameLength", AInfo.FrameLengthInBytes()},
          {"lengthSec", AInfo.LengthInSec()},
          {"vbr", AInfo.IsVBR()},
          {"headerAt", AInfo.HeaderFoundAt()}};
}

json Id3v1Json(const std::string& AFileName, TPvID3v1& AId3v1) {
  AId3v1.Close();
  AId3v1.SetFileName(AFileName);
  AId3v1.Open();
  if (!AId3v1.HasTag()) return nullptr;
  return {{"songName", CliText(AId3v1.FieldText(v1fSongName))},
          {"artist", CliText(AId3v1.FieldText(v1fArtist))},
          {"album", CliText(AId3v1.FieldText(v1fAlbum))},
          {"year", CliText(AId3v1.FieldText(v1fYear))},
          {"comment", CliText(AId3v1.FieldText(v1fComment))},
          {"track", AId3v1.AlbumTrack()},
          {"genre", AId3v1.Genre()}};
}

// The array's elements go out one per line as they are made.
class TJsonArrayWriter {
public:
  explicit TJsonArrayWriter(std::ostream& AOut) : FOut(AOut) { FOut << '['; }
  ~TJsonArrayWriter() { FOut << (FFirst ? "]\n" : "\n]\n"); }
  void Add(const json& AValue) {
    FOut << (FFirst ? "\n" : ",\n") << AValue.dump(-1, ' ', false, json::error_handler_t::replace);
    FFirst = false;
  }

private:
  std::ostream& FOut;
  bool FFirst = true;
};

}  // namespace

json FileReport(const std::string& AFileName, const TPvID3Controller& ATag, TPvID3v1& AId3v1) {
  return {{"file", AFileName},
          {"tag", TagJson(ATag)},
          {"frames", FramesJson(ATag)},
          {"audio", AudioJson(ATag.FileInfo())},
          {"id3v1", Id3v1Json(AFileName, AId3v1)}};
}

void RunInfo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  TPvID3v2 Tag(nullptr);
  TPvID3v1 Id3v1;
  std::optional<TJsonArrayWriter> Array;
  if (AOptions.Json) Array.emplace(AOutput.Out);
  for (const std::string& File : AOptions.Files) {
    json Report;
    try {
      ActivateAfresh(Tag, File);
      Report = FileReport(File, Tag, Id3v1);
    } catch (const std::exception& E) {
      AOutput.FileError(File, E.what());
      Report = {{"file", File}, {"error", E.what()}};
    }
    if (Array)
      Array->Add(Report);
    else if (!Report.contains("error"))
      PrintReadable(AOutput.Out, Report);
  }
}
