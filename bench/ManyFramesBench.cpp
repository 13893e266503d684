// Opening a tag of many small frames: the time per frame must stay flat from a thousand frames
// to fifty thousand (naming, listing and reading each frame cost the same however many came
// before). Run: build/bench/pv_bench_many_frames; compare the per-frame rate of the sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchFiles.h"
#include "id3/PvId3v2.h"
#include "tests/support/Mp3Fixture.h"

namespace {

// AFrames user texts (TXXX) of a few bytes each, then a short audio run.
std::string ManyFramesFile(int AFrames) {
  std::string Body;
  for (int I = 0; I < AFrames; ++I) Body += pvmp3::Id3Frame(3, "TXXX", pvmp3::TextBody("k" + std::to_string(I) + '\0' + "v"));
  return pvmp3::Id3Tag(3, Body, 0, 1024) + pvmp3::MpegFrames(4);
}

void OpenManyFrames(benchmark::State& AState) {
  pvbench::TBenchFolder Root;
  const std::string Path = Root.Path() + "/many.mp3";
  const auto Frames = static_cast<int>(AState.range(0));
  pvmp3::WriteFile(Path, ManyFramesFile(Frames));
  TPvID3v2 Tag(nullptr);
  Tag.SetFileName(Path);
  for (auto _ : AState) {
    Tag.Close();
    Tag.Open();
    benchmark::DoNotOptimize(Tag.FrameCount());
  }
  if (Tag.FrameCount() != Frames) AState.SkipWithError("frames lost");
  // Items are frames: the reported rate is frames per second, flat when the cost per frame is.
  AState.SetItemsProcessed(AState.iterations() * Frames);
}

}  // namespace

BENCHMARK(OpenManyFrames)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
