/*
 * Runs the command line on the standard streams, unsynchronized with C stdio.
 */
#include <iostream>

#include "cli/PvCli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return PvCliMain(argc, argv, std::cout, std::cerr);
}
