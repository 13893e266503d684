#pragma once
// `fix-encoding`: the 8-bit text of each file rewritten as Unicode frames.
struct TPvCliOptions;
struct TPvCliOutput;

void RunFixEncoding(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
