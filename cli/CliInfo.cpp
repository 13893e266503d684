#include "cli/CliInfo.h"

#include <exception>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CliInfoFields.h"
#include "cli/CliJsonWriter.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliReadable.h"
#include "cli/CliTag.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3FileInfo.h"
#include "id3/PvId3v1.h"
#include "id3/PvId3v2.h"
#include "platform/PvCodePage.h"
#include "platform/PvInOrder.h"

namespace {

// Output gathers here and goes to the stream in blocks: one write per file was a system call
// per file.
constexpr size_t COutputBlock = 64 * 1024;

class TJsonFields : public TPvCliFields {
public:
  explicit TJsonFields(TPvCliJsonWriter& AOut) : FOut(AOut) {}
  void Frame(std::string_view AId, const char* AEncoding) override {
    FOut.Key("id");
    FOut.Ansi(AId);
    if (AEncoding == nullptr) return;
    FOut.Key("encoding");
    FOut.String(AEncoding);
  }
  void Text(std::string_view AKey, std::u16string_view AText) override {
    FOut.Key(AKey);
    FOut.Text(AText);
  }
  void Ansi(std::string_view AKey, std::string_view ABytes) override {
    FOut.Key(AKey);
    FOut.Ansi(ABytes);
  }
  void Number(std::string_view AKey, int64_t AValue) override {
    FOut.Key(AKey);
    FOut.Number(AValue);
  }
  void List(std::string_view AKey, const std::vector<std::u16string>& AItems) override {
    FOut.Key(AKey);
    FOut.BeginArray();
    for (const std::u16string& Item : AItems) FOut.Text(Item);
    FOut.EndArray();
  }

private:
  TPvCliJsonWriter& FOut;
};

void WriteTag(TPvCliJsonWriter& AOut, const TPvID3Controller& ATag) {
  const TPvID3Header& Header = ATag.Header();
  if (!Header.HasTag()) return AOut.Null();
  TJsonFields Fields(AOut);
  AOut.BeginObject();
  Fields.Ansi("version", CliVersionName(ATag.Version()));
  Fields.Number("revision", Header.RevisionNumber());
  Fields.Number("size", Header.Size());
  AOut.Key("flags");
  AOut.BeginArray();
  for (const TPvCliFlagName& Name : CliFlagNames)
    if (Header.Flags().Contains(Name.Flag)) AOut.String(Name.Name);
  AOut.EndArray();
  AOut.EndObject();
}

void WriteFrames(TPvCliJsonWriter& AOut, const TPvID3Controller& ATag) {
  TJsonFields Fields(AOut);
  AOut.BeginArray();
  const TPvID3Frames& List = ATag.Frames();
  for (int I = 0; I < List.Count(); ++I) {
    AOut.BeginObject();
    ShowFrame(*List.Frames(I), Fields);
    AOut.EndObject();
  }
  AOut.EndArray();
}

void WriteAudio(TPvCliJsonWriter& AOut, const TPvID3FileInfo& AInfo) {
  TJsonFields Fields(AOut);
  const auto Bool = [&](std::string_view AKey, bool AValue) {
    AOut.Key(AKey);
    AOut.Bool(AValue);
  };
  AOut.BeginObject();
  if (AInfo.HeaderFoundAt() < 0) {
    Bool("valid", false);
    Fields.Number("headerAt", -1);
    return AOut.EndObject();
  }
  Bool("valid", AInfo.IsValid());
  Fields.Ansi("version", CliMpegVersionName(AInfo.Version()));
  Fields.Number("layer", CliLayerNumber(AInfo.Layer()));
  Fields.Number("bitrate", AInfo.Bitrate());
  Fields.Number("samplingRate", AInfo.SamplingRateFrequency());
  Fields.Ansi("channelMode", CliChannelModeName(AInfo.ChannelMode()));
  Fields.Number("frameCount", AInfo.FrameCount());
  Fields.Number("frameLength", AInfo.FrameLengthInBytes());
  Fields.Number("lengthSec", AInfo.LengthInSec());
  Bool("vbr", AInfo.IsVBR());
  Fields.Number("headerAt", AInfo.HeaderFoundAt());
  AOut.EndObject();
}

void WriteId3v1(TPvCliJsonWriter& AOut, const TPvID3v1* AId3v1) {
  if (AId3v1 == nullptr) return AOut.Null();
  TJsonFields Fields(AOut);
  AOut.BeginObject();
  ShowId3v1(*AId3v1, Fields);
  AOut.EndObject();
}

void AppendJsonError(std::string& AOut, const std::string& AFileName, const char* AMessage) {
  TPvCliJsonWriter Out(AOut);
  Out.BeginObject();
  Out.Key("file");
  Out.String(AFileName);
  Out.Key("error");
  Out.String(AMessage);
  Out.EndObject();
}

// The ID3v1 tag from the file's last 128 bytes as the audio information kept them; only a file
// whose end it did not look at is opened again. Null without a tag.
const TPvID3v1* ReadId3v1(const TPvID3FileInfo& AInfo, const std::string& AFileName, TPvID3v1& ATag) {
  TPvID3v1Buffer Bytes;
  if (AInfo.HasID3v1Tag())
    Bytes = AInfo.ID3v1Tag();
  else if (AInfo.ID3v1Checked() || !ReadID3v1Tag(AFileName, Bytes))
    return nullptr;
  ATag.SetFromBuffer(Bytes);
  return &ATag;
}

// The JSON array's brackets around its elements, one a line.
class TJsonArray {
public:
  TJsonArray(std::string& ABuffer, bool AEnabled) : FBuffer(ABuffer), FEnabled(AEnabled) {
    if (FEnabled) FBuffer += '[';
  }
  ~TJsonArray() {
    if (FEnabled) FBuffer += FFirst ? "]\n" : "\n]\n";
  }
  void Next() {
    if (FEnabled) FBuffer += FFirst ? "\n" : ",\n";
    FFirst = false;
  }

private:
  std::string& FBuffer;
  bool FEnabled;
  bool FFirst = true;
};

void Flush(std::string& ABuffer, std::ostream& AOut) {
  AOut.write(ABuffer.data(), static_cast<std::streamsize>(ABuffer.size()));
  ABuffer.clear();
}

}  // namespace

void AppendJsonReport(std::string& AOut, const std::string& AFileName, const TPvID3Controller& ATag,
                      const TPvID3v1* AId3v1) {
  TPvCliJsonWriter Out(AOut);
  Out.BeginObject();
  Out.Key("file");
  Out.String(AFileName);
  if (const auto& Page = ATag.CodePage()) {
    Out.Key("codepage");
    Out.String(CodePageName(Page->Page));
  }
  Out.Key("tag");
  WriteTag(Out, ATag);
  Out.Key("frames");
  WriteFrames(Out, ATag);
  // Only when there is something to say: what the reader worked around in this file.
  if (!ATag.Warnings().empty()) {
    Out.Key("warnings");
    Out.BeginArray();
    for (const std::string& W : ATag.Warnings()) Out.String(W);
    Out.EndArray();
  }
  Out.Key("audio");
  WriteAudio(Out, ATag.FileInfo());
  Out.Key("id3v1");
  WriteId3v1(Out, AId3v1);
  Out.EndObject();
}

namespace {

// Each reading thread's own components.
struct TInfoReader {
  TPvID3v2 Tag{nullptr};
  TPvID3v1 Id3v1;
  TInfoReader() {
    // The report shows the frames, read as the window reads them; mirroring the pictures as
    // well would copy every cover once more for nothing.
    Tag.SetProcessPictures(false);
  }
};

// One file's part of the output, made where it was read, and its error for the error stream.
struct TInfoPart {
  std::string Text;
  std::optional<std::string> Error;
};

TInfoPart ReadInfoPart(TInfoReader& AReader, const std::string& AFile, bool AJson) {
  TInfoPart Part;
  try {
    ActivateAfresh(AReader.Tag, AFile);
    // The ID3v1 fields are shown in the page of the file's frames.
    const TPvCodePageScope Page(AReader.Tag.TextCodePage());
    const TPvID3v1* V1 = ReadId3v1(AReader.Tag.FileInfo(), AFile, AReader.Id3v1);
    if (AJson)
      AppendJsonReport(Part.Text, AFile, AReader.Tag, V1);
    else
      AppendReadable(Part.Text, AFile, AReader.Tag, V1);
  } catch (const std::exception& E) {
    Part.Error = E.what();
    Part.Text.clear();
    if (AJson) AppendJsonError(Part.Text, AFile, E.what());
  }
  return Part;
}

}  // namespace

void RunInfo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput) {
  const std::vector<std::string>& Files = AOptions.Files;
  std::string Buffer;
  {
    TJsonArray Array(Buffer, AOptions.Json);
    PvReadInOrder(
        Files.size(), [] { return std::make_unique<TInfoReader>(); },
        [&](std::unique_ptr<TInfoReader>& AReader, size_t AIndex) {
          return ReadInfoPart(*AReader, Files[AIndex], AOptions.Json);
        },
        [&](size_t AIndex, TInfoPart&& APart) {
          Array.Next();
          if (APart.Error) AOutput.FileError(Files[AIndex], *APart.Error);
          Buffer += APart.Text;
          if (Buffer.size() >= COutputBlock) Flush(Buffer, AOutput.Out);
        });
  }
  Flush(Buffer, AOutput.Out);
}
