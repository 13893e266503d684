#pragma once
// parvolin-cli run in process with its output caught; the tests and the command-line fuzzer
// share it, so no test library is needed here.
#include <sstream>
#include <string>
#include <vector>

#include "cli/PvCli.h"

namespace pvclitest {

struct TCliResult {
  int Code = -1;
  std::string Out;
  std::string Err;
};

inline TCliResult RunCli(const std::vector<std::string>& AArgs) {
  std::vector<std::string> Args{"parvolin-cli"};
  Args.insert(Args.end(), AArgs.begin(), AArgs.end());
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  std::ostringstream Out, Err;
  TCliResult Result;
  Result.Code = PvCliMain(static_cast<int>(Args.size()), Argv.data(), Out, Err);
  Result.Out = Out.str();
  Result.Err = Err.str();
  return Result;
}

}  // namespace pvclitest
