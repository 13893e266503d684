// pv_bench_plan: the rename plan of 10,000 rows made again after one keystroke, as the window
// does while the user types. The folder's names come from memory (listed once in the window
// too), so this is the planning alone; pv_bench_window type adds the column's repaint.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "naming/run/RenamePlan.h"

namespace {

// One folder of ACount files, two of them colliding and one untagged in every hundred.
class TMemoryFolder : public TPvFolderProbe {
public:
  explicit TMemoryFolder(int ACount) {
    for (int I = 0; I < ACount; ++I) FEntries.push_back({"track" + std::to_string(I) + ".mp3", false, true});
  }
  TPvFileSystemRules Rules(const std::string&) override { return {}; }
  std::vector<TPvFolderEntry> Entries(const std::string&) override { return FEntries; }

private:
  std::vector<TPvFolderEntry> FEntries;
};

std::vector<TPvRenameRow> Rows(int ACount) {
  std::vector<TPvRenameRow> Result(static_cast<size_t>(ACount));
  for (int I = 0; I < ACount; ++I) {
    TPvRenameRow& Row = Result[static_cast<size_t>(I)];
    Row.Path = "/music/track" + std::to_string(I) + ".mp3";
    if (I % 100 == 99) continue;
    Row.Tags.Artist = u"Исполнитель " + std::u16string(1, static_cast<char16_t>(u'А' + I % 32));
    Row.Tags.Title = u"Песня номер " + std::u16string(1, static_cast<char16_t>(u'0' + (I / 2) % 10)) +
                     std::u16string(1, static_cast<char16_t>(u'а' + I % 32));
    Row.Tags.Album = u"Альбом";
    Row.Tags.Year = u"1998";
  }
  return Result;
}

void BM_ReplanAfterKeystroke(benchmark::State& AState) {
  const int Count = static_cast<int>(AState.range(0));
  TMemoryFolder Folder(Count);
  TPvRenamePlanner Planner(Folder);
  const std::vector<TPvRenameRow> Input = Rows(Count);
  TPvRenameSettings Settings;
  Settings.Pattern = u"%artist% - %title% (%year%)";
  Planner.Plan(Input, Settings);  // the folder is listed once, as when the rows were added
  bool Typed = false;
  for (auto _ : AState) {
    Settings.Pattern = Typed ? u"%artist% - %title% (%year%)" : u"%artist% - %title% (%year%) ";
    Typed = !Typed;
    benchmark::DoNotOptimize(Planner.Plan(Input, Settings));
  }
  AState.SetItemsProcessed(AState.iterations() * Count);
}
BENCHMARK(BM_ReplanAfterKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
