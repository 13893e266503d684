#pragma once
// `undo`: takes a run of the undo journal back, or lists the journal's runs.
struct TPvCliOptions;
struct TPvCliOutput;

void RunUndo(const TPvCliOptions& AOptions, TPvCliOutput& AOutput);
