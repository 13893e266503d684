// Activation of the tag component on real files: what adding a folder costs per file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFiles.h"
#include "id3/PvId3v2.h"

namespace {

constexpr int CFilesPerKind = 64;  // distinct files, so that no read is served by the last one

// Each iteration opens the next file in turn, wrapping around, and counts as one item. Close comes
// before SetFileName so that no state of the previous file is carried over.
void ReadFiles(benchmark::State& AState, const std::vector<std::string>& APaths, bool APictures) {
  TPvID3v2 Tag(nullptr);
  Tag.SetProcessPictures(APictures);
  size_t Next = 0;
  for (auto _ : AState) {
    Tag.Close();
    Tag.SetFileName(APaths[Next]);
    Tag.Open();
    // Reading the title keeps the open from being optimised away.
    benchmark::DoNotOptimize(Tag.Texts().Title());
    Next = (Next + 1) % APaths.size();
  }
  AState.SetItemsProcessed(AState.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pvbench::TBenchFolder Root;
  std::vector<std::vector<std::string>> Sets;
  const std::vector<pvbench::TBenchKind> Kinds = pvbench::BenchMatrix();
  Sets.reserve(Kinds.size());
  for (size_t I = 0; I < Kinds.size(); ++I) {
    const std::string Folder = Root.Path() + "/" + std::to_string(I);
    std::filesystem::create_directory(Folder);
    Sets.push_back(pvbench::WriteBenchFiles(Folder, CFilesPerKind, {Kinds[I]}));
  }
  for (size_t I = 0; I < Kinds.size(); ++I) {
    const std::vector<std::string>& Paths = Sets[I];
    // The lambdas capture Paths by reference into Sets. Sets is not resized after the write loop,
    // so the references stay valid until RunSpecifiedBenchmarks returns.
    benchmark::RegisterBenchmark(("Activate/" + Kinds[I].Name()).c_str(),
                                 [&Paths](benchmark::State& S) { ReadFiles(S, Paths, true); });
    // Only cover kinds hold a picture, so only they get a run with picture processing off.
    if (Kinds[I].Cover)
      benchmark::RegisterBenchmark(("ActivateNoPictures/" + Kinds[I].Name()).c_str(),
                                   [&Paths](benchmark::State& S) { ReadFiles(S, Paths, false); });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
