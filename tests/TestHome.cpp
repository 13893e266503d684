// Every test program keeps what the program stores per user (the undo journal, the window's
// settings) below its build folder: a test that forgets to point them elsewhere must not write
// into the home folder of whoever runs it.
#include <cstdlib>
#include <string>

namespace {
const bool HomeSet = [] {
  const std::string Home = PV_TEST_HOME;
  ::setenv("XDG_STATE_HOME", (Home + "/state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (Home + "/config").c_str(), 1);
  return true;
}();
}  // namespace
