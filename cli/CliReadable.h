#pragma once
// The readable listing of `info`: made from the same object `--json` prints, so both always
// say the same.
#include <ostream>

#include "cli/CliFrameJson.h"

void PrintReadable(std::ostream& AOut, const TPvCliJson& AReport);
