#pragma once
// The command line reads every file named on it afresh, even one named twice.
#include <string>

class TPvID3Controller;

void ActivateAfresh(TPvID3Controller& ATag, const std::string& AFileName);
