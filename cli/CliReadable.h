#pragma once
// The readable listing of `info`: a line each for the file, its tag, every frame, the audio and
// the ID3v1 tag. Frames and the ID3v1 tag show the keys of the JSON report (CliInfoFields),
// their values written as JSON writes them, so that empty texts and control characters show.
#include <string>

class TPvID3Controller;
class TPvID3v1;

void AppendReadable(std::string& AOut, const std::string& AFileName, const TPvID3Controller& ATag,
                    const TPvID3v1* AId3v1);
