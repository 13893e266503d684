// pv_bench_files FOLDER COUNT [KIND]: writes the benchmark's files for the scripts. Without
// KIND the files cycle through every kind in 2.3 and 2.4; KIND is an index into that list.
#include <cstdlib>
#include <exception>
#include <iostream>

#include "bench/BenchFiles.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pv_bench_files FOLDER COUNT [KIND]\n";
    return 2;
  }
  try {
    std::vector<pvbench::TBenchKind> Kinds = pvbench::MixedKinds();
    if (argc > 3) Kinds = {Kinds.at(static_cast<size_t>(std::atoi(argv[3])))};
    pvbench::WriteBenchFiles(argv[1], std::atoi(argv[2]), Kinds);
    if (argc > 3) std::cout << Kinds[0].Name() << '\n';
  } catch (const std::exception& E) {
    std::cerr << "pv_bench_files: " << E.what() << '\n';
    return 1;
  }
  return 0;
}
