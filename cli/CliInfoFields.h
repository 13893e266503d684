#pragma once
// What `info` shows of a frame and of the ID3v1 tag, in the contract's order. The JSON report
// and the readable listing both take their keys from here, so both always say the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "id3/PvId3Enums.h"
#include "id3/PvId3FileInfo.h"

class TPvID3Frame;
class TPvID3v1;

// Where the keys go, one call per key.
class TPvCliFields {
public:
  virtual ~TPvCliFields() = default;
  // A frame's identifier (8-bit bytes) and its encoding's name, null where the frame has no
  // encoding byte; comes before the frame's other keys.
  virtual void Frame(std::string_view AId, const char* AEncoding) = 0;
  virtual void Text(std::string_view AKey, std::u16string_view AText) = 0;
  // 8-bit bytes, read through the code page that ISO-8859-1 frames use.
  virtual void Ansi(std::string_view AKey, std::string_view ABytes) = 0;
  virtual void Number(std::string_view AKey, int64_t AValue) = 0;
  virtual void List(std::string_view AKey, const std::vector<std::u16string>& AItems) = 0;
};

void ShowFrame(const TPvID3Frame& AFrame, TPvCliFields& AFields);
void ShowId3v1(const TPvID3v1& ATag, TPvCliFields& AFields);

// "2.2", "2.3", "2.4", or "lower" / "higher" outside them.
const char* CliVersionName(TPvID3Version AVersion);
// The names the tag header's flags are shown by, in the order shown.
struct TPvCliFlagName {
  TPvID3HeaderFlag Flag;
  const char* Name;
};
extern const TPvCliFlagName CliFlagNames[4];
// The audio's values as shown.
const char* CliMpegVersionName(TPvMPEGVersion AVersion);
int CliLayerNumber(TPvMPEGLayer ALayer);
const char* CliChannelModeName(TPvMPEGChannelMode AMode);
