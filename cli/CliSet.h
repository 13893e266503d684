#pragma once
// `set`: each file activated, changed through the component's accessors, committed; or its
// ID3v2 tag erased.
struct TPvCliOptions;
struct TPvCliOutput;

void RunSet(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
