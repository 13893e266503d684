#pragma once
// `rename`: the window's rename run over the files named, one line per file.
struct TPvCliOptions;
struct TPvCliOutput;

void RunRename(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
