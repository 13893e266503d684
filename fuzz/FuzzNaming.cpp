// The naming pipeline on fuzzed tag values (see FuzzNamingCheck.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/FuzzNamingCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const std::string_view Input(reinterpret_cast<const char*>(AData), ASize);
  pvfuzz::Expect([&] { return pvfuzz::CheckNaming(Input); });
  return 0;
}
