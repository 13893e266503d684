#pragma once
// Where a command writes, and whether a file has failed so far.
#include <ostream>
#include <string>
#include <string_view>

struct TPvCliOutput {
  std::ostream& Out;
  std::ostream& Err;
  bool Failed = false;

  // "parvolin-cli: FILE: MESSAGE" on the error stream; the run will exit with 1.
  void FileError(const std::string& AFileName, std::string_view AMessage);
  // A usage error: the message and the usage text.
  void UsageError(std::string_view AMessage);
};
