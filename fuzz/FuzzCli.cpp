// parvolin-cli on fuzzed command lines (see FuzzCliCheck.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCliCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const std::string_view Input(reinterpret_cast<const char*>(AData), ASize);
  // Expect aborts with the reason when CheckCli returns a failure or throws. Every input uses this
  // process's scratch folder.
  pvfuzz::Expect([&] { return pvfuzz::CheckCli(Input, pvfuzz::ScratchFolder()); });
  return 0;
}
