// The tag engine on fuzzed file contents: read, commit, read back (see FuzzTagCheck.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/FuzzTagCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const std::string_view Input(reinterpret_cast<const char*>(AData), ASize);
  pvfuzz::Expect([&] { return pvfuzz::CheckTagRoundTrip(Input, pvfuzz::ScratchFolder()); });
  return 0;
}
