#pragma once
// One frame of the frame list as the JSON object `info --json` prints: its identifier, its
// encoding where the frame has an encoding byte, and the keys of its class.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "id3/PvId3Enums.h"

class TPvID3Frame;

// Keys stay in the order they are added, as the contract lists them.
using TPvCliJson = nlohmann::ordered_json;

TPvCliJson FrameToJson(const TPvID3Frame& AFrame);

// "2.2", "2.3", "2.4", or "lower" / "higher" outside them.
const char* CliVersionName(TPvID3Version AVersion);

// Engine texts as UTF-8; 8-bit fields go through the code page that ISO-8859-1 frames use.
std::string CliText(std::u16string_view AText);
std::string CliAnsiText(std::string_view ABytes);
