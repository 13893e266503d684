#pragma once
// `info`: what the tag component holds for each file, readable or as JSON.
#include <string>

class TPvID3Controller;
class TPvID3v1;
struct TPvCliOptions;
struct TPvCliOutput;

// The JSON object of one file, appended to AOut, from a controller active on it and the
// file's ID3v1 tag (null when it has none).
void AppendJsonReport(std::string& AOut, const std::string& AFileName, const TPvID3Controller& ATag,
                      const TPvID3v1* AId3v1);

// Writes the array element by element, so memory stays flat over many files.
void RunInfo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
