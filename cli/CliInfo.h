#pragma once
// `info`: what the tag component holds for each file, readable or as JSON.
#include <string>

#include "cli/CliFrameJson.h"

class TPvID3Controller;
class TPvID3v1;
struct TPvCliOptions;
struct TPvCliOutput;

// The JSON object of one file from a controller active on it and the file's ID3v1 tag.
TPvCliJson FileReport(const std::string& AFileName, const TPvID3Controller& ATag, TPvID3v1& AId3v1);

// Streams the array element by element, so memory stays flat over many files.
void RunInfo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
