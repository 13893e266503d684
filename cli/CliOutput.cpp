/*
 * Writes error lines to Err; a file error marks the run failed, and a usage error adds the usage
 * text.
 */
#include "cli/CliOutput.h"

#include "cli/CliTexts.h"

void TPvCliOutput::FileError(const std::string& AFileName, std::string_view AMessage) {
  Failed = true;
  Err << SCliProgram << ": " << AFileName << ": " << AMessage << '\n';
}

void TPvCliOutput::UsageError(std::string_view AMessage) {
  Err << SCliProgram << ": " << AMessage << '\n' << SCliUsage;
}
