#pragma once
// Many files read at once, their results taken in the files' order. A cold folder (after a
// restart, a USB disk, a network share) answers many reads in flight sooner than the same reads
// one after the other; so a small pool of threads reads ahead of the caller, each thread with
// worker state of its own (a tag component is never shared between threads), while the calling
// thread takes the results one by one in order. Only a window of files is in flight, so memory
// stays flat over any number of files.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Threads a read of many files uses: PARVOLIN_READ_THREADS (1 to 64; 1 reads on the calling
// thread, one file after the other), else 16.
unsigned PvReadThreadCount();
// True when PARVOLIN_READ_THREADS chose the count (holds one of 1 to 64).
bool PvReadThreadCountChosen();

struct TPvInOrderOptions {
  unsigned Threads = PvReadThreadCount();
  // Files in the page cache are read faster one after the other than by threads (every system
  // call and allocation of a process with threads pays for them). So the files are read on the
  // calling thread while they come quickly, and the pool starts at the first batch that does
  // not. Not when a count was chosen, nor for a caller that must hear of its waits (Waiting).
  bool StartAlone = !PvReadThreadCountChosen();
  // Files read ahead of the one taken next; 0: four for each thread.
  size_t Window = 0;
  // Asked on the calling thread before each result is taken; true ends the run there, the
  // files in flight are read to their end and their results dropped.
  std::function<bool()> Stop;
  // Called on the calling thread about every 50 ms while it waits for the next result (a
  // window lets its events through here).
  std::function<void()> Waiting;
};

// Times the reads made one after the other: Stop() is false once a batch of them took long
// enough on average that reads in flight would finish sooner (the files are not in the page cache).
class TPvReadPace {
public:
  void Start();
  bool Stop();

private:
  long long FStarted = 0, FBatchNs = 0;
  unsigned FInBatch = 0;
};

// The untyped core of PvReadInOrder: ARead(AThread, AIndex) on the pool's threads, AHandOver(AIndex)
// on the calling thread in index order, once that index is read. Returns how many were handed
// over. An exception from AHandOver ends the run (the pool is stopped first) and passes on.
size_t PvRunInOrder(size_t ACount, const TPvInOrderOptions& AOptions,
                    const std::function<void(unsigned AThread, size_t AIndex)>& ARead,
                    const std::function<void(size_t AIndex)>& AHandOver);

// Reads ACount items: AMakeWorker() once on each thread that reads (so it must be safe to call
// from several threads at once), ARead(Worker&, AIndex) -> TResult for each index, and
// ATake(AIndex, TResult&&) on the calling thread in index order. An exception escaping ARead
// is thrown on the calling thread when that index's turn comes. Returns how many were taken
// (ACount unless AOptions.Stop ended the run).
template <class TMake, class TRead, class TTake>
size_t PvReadInOrder(size_t ACount, TMake AMakeWorker, TRead ARead, TTake ATake, TPvInOrderOptions AOptions = {}) {
  using TWorker = std::invoke_result_t<TMake&>;
  using TResult = std::invoke_result_t<TRead&, TWorker&, size_t>;
  const bool Alone = AOptions.Threads <= 1 || ACount <= 1;
  size_t First = 0;
  if (Alone || (AOptions.StartAlone && !AOptions.Waiting)) {
    std::optional<TWorker> Worker;
    TPvReadPace Pace;
    for (; First < ACount; ++First) {
      if (AOptions.Stop && AOptions.Stop()) return First;
      if (!Worker) Worker.emplace(AMakeWorker());
      Pace.Start();
      TResult Result = ARead(*Worker, First);
      const bool Slow = !Pace.Stop();
      ATake(First, std::move(Result));
      if (Slow && !Alone) {
        ++First;
        break;
      }
    }
    if (First == ACount) return ACount;
  }
  if (AOptions.Window == 0) AOptions.Window = 4 * static_cast<size_t>(AOptions.Threads);
  struct TSlot {
    std::optional<TResult> Result;
    std::exception_ptr Error;
  };
  std::vector<TSlot> Slots(AOptions.Window);
  std::vector<std::optional<TWorker>> Workers(AOptions.Threads);
  return First + PvRunInOrder(
                     ACount - First, AOptions,
                     [&](unsigned AThread, size_t AIndex) {
                       TSlot& Slot = Slots[AIndex % Slots.size()];
                       try {
                         if (!Workers[AThread]) Workers[AThread].emplace(AMakeWorker());
                         Slot.Result.emplace(ARead(*Workers[AThread], First + AIndex));
                       } catch (...) {
                         Slot.Error = std::current_exception();
                       }
                     },
                     [&](size_t AIndex) {
                       TSlot& Slot = Slots[AIndex % Slots.size()];
                       if (Slot.Error) std::rethrow_exception(std::exchange(Slot.Error, nullptr));
                       TResult Result = std::move(*Slot.Result);
                       Slot.Result.reset();
                       ATake(First + AIndex, std::move(Result));
                     });
}
