// Writes the seed corpora of the fuzz targets. Usage: pv_fuzz_seeds TAG_DIR NAMING_DIR CLI_DIR
#include <cstdio>
#include <filesystem>

#include "fuzz/FuzzCliCheck.h"
#include "fuzz/FuzzNamingCheck.h"
#include "fuzz/FuzzTagSeeds.h"

int main(int argc, char** argv) {
  // Any argument count other than three folders prints the usage and exits with 2.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TAG_DIR NAMING_DIR CLI_DIR\n", argv[0]);
    return 2;
  }
  // The sets follow the argument order: TAG_DIR gets the tag seeds, NAMING_DIR the naming seeds
  // and CLI_DIR the CLI seeds.
  const pvfuzz::TSeeds Sets[] = {pvfuzz::TagSeeds(), pvfuzz::NamingSeeds(), pvfuzz::CliSeeds()};
  size_t Count = 0;
  for (int I = 0; I < 3; ++I) {
    const std::filesystem::path Dir = argv[I + 1];
    // Creates missing parent folders too and accepts a folder that already exists.
    std::filesystem::create_directories(Dir);
    for (const auto& [Name, Bytes] : Sets[I]) pvmp3::WriteFile((Dir / Name).string(), Bytes);
    Count += Sets[I].size();
  }
  // The total is the sum of the three set sizes.
  std::printf("%zu seeds written\n", Count);
  return 0;
}
