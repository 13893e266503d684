#pragma once
// `fill --from-name`: tags from the files' names.
struct TPvCliOptions;
struct TPvCliOutput;

void RunFill(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
