/*
 * Builds the readable `info` listing in a string: the file name, an optional 8-bit code page line,
 * the tag line, one indented line per frame, the audio line and the ID3v1 line. ShowFrame and
 * ShowId3v1 write frames and the ID3v1 tag through a TReadableFields as "key: value" pairs. The
 * values are formed by the JSON append functions, so quotes and escapes keep empty texts and
 * control characters visible.
 */
#include "cli/CliReadable.h"

#include "cli/CliInfoFields.h"
#include "cli/CliJsonWriter.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3v1.h"
#include "platform/PvCodePage.h"
#include "platform/PvUtf8.h"

namespace {

// "key: value, key: value".
class TReadableFields : public TPvCliFields {
public:
  explicit TReadableFields(std::string& AOut) : FOut(AOut) {}
  // "ID [ENCODING] " before the keys.
  void Frame(std::string_view AId, const char* AEncoding) override {
    // The identifier's bytes are read through the 8-bit code page and then converted to UTF-8,
    // because the output string is UTF-8.
    FOut += Utf16ToUtf8(AnsiToUnicode(AId));
    if (AEncoding != nullptr) {
      FOut += " [";
      FOut += AEncoding;
      FOut += ']';
    }
    FOut += ' ';
  }
  void Text(std::string_view AKey, std::u16string_view AText) override { AppendJsonText(Key(AKey), AText); }
  void Ansi(std::string_view AKey, std::string_view ABytes) override { AppendJsonAnsi(Key(AKey), ABytes); }
  void Number(std::string_view AKey, int64_t AValue) override { AppendJsonNumber(Key(AKey), AValue); }
  // A list goes out as a JSON array through a writer that shares the same string; two items give
  // ["a","b"].
  void List(std::string_view AKey, const std::vector<std::u16string>& AItems) override {
    TPvCliJsonWriter Out(Key(AKey));
    Out.BeginArray();
    for (const std::u16string& Item : AItems) Out.Text(Item);
    Out.EndArray();
  }

private:
  // Writes ", " before every key but the first and returns FOut, so the value lands right after ":
  // ". FFirst is kept per instance, which is why AppendReadable makes a new TReadableFields for
  // each frame.
  std::string& Key(std::string_view AKey) {
    if (!FFirst) FOut += ", ";
    FFirst = false;
    return (FOut += AKey) += ": ";
  }

  std::string& FOut;
  bool FFirst = true;
};

void AppendNumber(std::string& AOut, int64_t AValue) { AOut += std::to_string(AValue); }

void TagLine(std::string& AOut, const TPvID3Controller& ATag) {
  const TPvID3Header& Header = ATag.Header();
  // A file without an ID3v2 header gets "ID3v2: none", and no version, size or flags.
  if (!Header.HasTag()) {
    AOut += "ID3v2: none";
    return;
  }
  AOut += "ID3v2 ";
  AOut += CliVersionName(ATag.Version());
  AOut += " (revision ";
  AppendNumber(AOut, Header.RevisionNumber());
  AOut += "), ";
  AppendNumber(AOut, Header.Size());
  AOut += " bytes";
  const char* Separator = ", flags: ";
  // Only the flags that are set are shown, in CliFlagNames order. The first follows ", flags: "
  // and the rest follow ", "; with none set, nothing is added.
  for (const TPvCliFlagName& Name : CliFlagNames) {
    if (!Header.Flags().Contains(Name.Flag)) continue;
    (AOut += Separator) += Name.Name;
    Separator = ", ";
  }
}

void AudioLine(std::string& AOut, const TPvID3FileInfo& AInfo) {
  // A negative offset means no MPEG frame header was found, so no audio values are shown.
  if (AInfo.HeaderFoundAt() < 0) {
    AOut += "audio: no MPEG frame header found";
    return;
  }
  AOut += "audio: MPEG ";
  AOut += CliMpegVersionName(AInfo.Version());
  AOut += " layer ";
  AppendNumber(AOut, CliLayerNumber(AInfo.Layer()));
  AOut += ", ";
  AppendNumber(AOut, AInfo.Bitrate());
  AOut += " kbit/s, ";
  AppendNumber(AOut, AInfo.SamplingRateFrequency());
  AOut += " Hz, ";
  AOut += CliChannelModeName(AInfo.ChannelMode());
  AOut += ", ";
  AppendNumber(AOut, AInfo.FrameCount());
  AOut += " frames of ";
  AppendNumber(AOut, AInfo.FrameLengthInBytes());
  AOut += " bytes, ";
  AppendNumber(AOut, AInfo.LengthInSec());
  AOut += " s, ";
  AOut += AInfo.IsVBR() ? "VBR" : "CBR";
  AOut += ", header at ";
  AppendNumber(AOut, AInfo.HeaderFoundAt());
  // The values are shown even when the info is not valid, with a marker added.
  if (!AInfo.IsValid()) AOut += " (not valid)";
}

}  // namespace

void AppendReadable(std::string& AOut, const std::string& AFileName, const TPvID3Controller& ATag,
                    const TPvID3v1* AId3v1) {
  (AOut += AFileName) += "\n  ";
  // The 8-bit text line appears only when the controller has a code page.
  if (const auto& Page = ATag.CodePage()) ((AOut += "8-bit text: ") += CodePageName(Page->Page)) += "\n  ";
  TagLine(AOut, ATag);
  AOut += '\n';
  const TPvID3Frames& Frames = ATag.Frames();
  for (int I = 0; I < Frames.Count(); ++I) {
    AOut += "    ";
    TReadableFields Fields(AOut);
    ShowFrame(*Frames.Frames(I), Fields);
    AOut += '\n';
  }
  AOut += "  ";
  AudioLine(AOut, ATag.FileInfo());
  AOut += "\n  ID3v1: ";
  // A null AId3v1 means the file has no ID3v1 tag.
  if (AId3v1 == nullptr) {
    AOut += "none";
  } else {
    TReadableFields Fields(AOut);
    ShowId3v1(*AId3v1, Fields);
  }
  AOut += '\n';
}
