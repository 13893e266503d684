#pragma once
// parvolin-cli as a function: the tests run it in process on streams of their own.
#include <ostream>

// Exit status: 0 every file succeeded, 1 at least one failed (the others were still
// processed), 2 usage error (the usage text follows the message on AErr).
int PvCliMain(int argc, char** argv, std::ostream& AOut, std::ostream& AErr);
