#include "platform/PvInOrder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// Enough reads in flight to keep a disk's or a share's queue busy (cold, 16 did best of 8 to 32
// here over 2,000 and 20,000 files); more only adds threads.
constexpr unsigned CDefaultThreads = 16;
constexpr unsigned CMaxThreads = 64;
constexpr auto CWaitingInterval = std::chrono::milliseconds(50);

struct TShared {
  std::mutex Lock;
  std::condition_variable Free;  // a slot of the window came free, or the run ends
  std::condition_variable Read;  // an index was read
  size_t Next = 0;
  size_t HandedOver = 0;
  std::vector<char> Done;
  bool Ending = false;
  // The taker sleeps until the files [WaitFrom, WaitTo) are all read.
  bool Waiting = false;
  size_t WaitFrom = 0, WaitTo = 0;

  bool AllRead(size_t AFrom, size_t ATo) const {
    for (size_t I = AFrom; I < ATo; ++I)
      if (Done[I % Done.size()] == 0) return false;
    return true;
  }
};

// Each reading thread allocates from an arena of its own, and glibc gives an arena's top back to
// the system as soon as a file's buffers are freed, so the next file faults the same pages in
// again: warm, that made many threads slower than one. A megabyte kept at each arena's top ends it.
void KeepArenaTops() {
  static std::once_flag Once;
  std::call_once(Once, [] { ::mallopt(M_TOP_PAD, 1 << 20); });
}

// The count PARVOLIN_READ_THREADS chooses, when it holds one.
std::optional<unsigned> ChosenThreadCount() {
  if (const char* Value = std::getenv("PARVOLIN_READ_THREADS")) {
    char* End = nullptr;
    const unsigned long Count = std::strtoul(Value, &End, 10);
    if (End != Value && *End == '\0' && Count >= 1 && Count <= CMaxThreads) return static_cast<unsigned>(Count);
  }
  return std::nullopt;
}

// Warm, a file's tag reads in some 30 µs here; cold, in 120 µs on a fast virtual disk and in
// milliseconds on a USB disk or a share.
constexpr unsigned CPaceBatch = 32;
constexpr long long CColdNsPerFile = 80'000;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void TPvReadPace::Start() { FStarted = NowNs(); }

bool TPvReadPace::Stop() {
  FBatchNs += NowNs() - FStarted;
  if (++FInBatch < CPaceBatch) return true;
  const bool Quick = FBatchNs < CColdNsPerFile * CPaceBatch;
  FInBatch = 0;
  FBatchNs = 0;
  return Quick;
}

bool PvReadThreadCountChosen() { return ChosenThreadCount().has_value(); }

unsigned PvReadThreadCount() { return ChosenThreadCount().value_or(CDefaultThreads); }

size_t PvRunInOrder(size_t ACount, const TPvInOrderOptions& AOptions,
                    const std::function<void(unsigned AThread, size_t AIndex)>& ARead,
                    const std::function<void(size_t AIndex)>& AHandOver) {
  const size_t Window = AOptions.Window;
  const size_t Batch = std::max<size_t>(1, Window / 4);
  TShared S;
  S.Done.assign(Window, 0);
  std::vector<std::jthread> Pool;
  // Whatever way the run ends, the pool ends with it, before the state it reads goes away.
  struct TEnd {
    TShared& S;
    std::vector<std::jthread>& Pool;
    ~TEnd() {
      {
        const std::lock_guard Guard(S.Lock);
        S.Ending = true;
      }
      S.Free.notify_all();
      Pool.clear();
    }
  } End{S, Pool};
  const unsigned Threads = static_cast<unsigned>(std::min<size_t>(AOptions.Threads, ACount));
  KeepArenaTops();
  Pool.reserve(Threads);
  for (unsigned T = 0; T < Threads; ++T)
    Pool.emplace_back([&S, &ARead, ACount, Window, T] {
      for (;;) {
        size_t Index;
        {
          std::unique_lock Guard(S.Lock);
          S.Free.wait(Guard, [&] { return S.Ending || S.Next >= ACount || S.Next < S.HandedOver + Window; });
          if (S.Ending || S.Next >= ACount) return;
          Index = S.Next++;
        }
        ARead(T, Index);
        bool Wake;
        {
          const std::lock_guard Guard(S.Lock);
          S.Done[Index % Window] = 1;
          Wake = S.Waiting && Index >= S.WaitFrom && Index < S.WaitTo && S.AllRead(S.WaitFrom, S.WaitTo);
        }
        if (Wake) S.Read.notify_one();
      }
    });

  for (size_t I = 0; I < ACount; ++I) {
    if (AOptions.Stop && AOptions.Stop()) return I;
    {
      std::unique_lock Guard(S.Lock);
      if (S.Done[I % Window] == 0) {
        // Warm, the readers are the slower side: a taker that slept until each next file was
        // read would switch threads once per file, so it sleeps until a batch is read.
        S.Waiting = true;
        S.WaitFrom = I;
        S.WaitTo = std::min(ACount, I + Batch);
        const auto IsRead = [&] { return S.AllRead(S.WaitFrom, S.WaitTo); };
        // Readers sleeping on a full window are woken in batches (below): none may sleep on a
        // free slot while the taker waits.
        S.Free.notify_all();
        while (!IsRead()) {
          if (!AOptions.Waiting) {
            S.Read.wait(Guard, IsRead);
          } else if (!S.Read.wait_for(Guard, CWaitingInterval, IsRead)) {
            Guard.unlock();
            AOptions.Waiting();
            Guard.lock();
          }
        }
        S.Waiting = false;
      }
      S.Done[I % Window] = 0;
    }
    AHandOver(I);
    {
      const std::lock_guard Guard(S.Lock);
      S.HandedOver = I + 1;
    }
    // Warm, the readers fill the window long before it drains: waking one per file taken would
    // cost a switch of threads per file, so they are woken when a quarter of it is free.
    if ((I + 1) % Batch == 0) S.Free.notify_all();
  }
  return ACount;
}
