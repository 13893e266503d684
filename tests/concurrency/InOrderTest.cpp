// The pool that reads many files at once: results in order, a bounded window, stop and errors.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/PvInOrder.h"

namespace {

// A worker remembers the one thread that may use it.
struct TWorker {
  std::thread::id Owner = std::this_thread::get_id();
};

TEST(InOrderTest, ResultsComeInIndexOrderWithinTheWindow) {
  const struct {
    unsigned Threads;
    size_t Window;
    size_t Count;
  } Cases[] = {{1, 0, 50}, {4, 1, 50}, {4, 3, 200}, {12, 0, 500}, {12, 0, 1}, {8, 0, 0}, {16, 2, 7}};
  for (const auto& C : Cases) {
    TPvInOrderOptions Options;
    Options.StartAlone = false;  // the pool from the first file
    Options.Threads = C.Threads;
    Options.Window = C.Window;
    const size_t Window = C.Window != 0 ? C.Window : 4 * C.Threads;
    std::atomic<size_t> Taken{0};
    std::atomic<bool> BeyondWindow{false}, SharedWorker{false};
    std::vector<size_t> Order;
    const size_t Count = PvReadInOrder(
        C.Count, [] { return std::make_unique<TWorker>(); },
        [&](std::unique_ptr<TWorker>& AWorker, size_t AIndex) {
          if (AWorker->Owner != std::this_thread::get_id()) SharedWorker = true;
          if (C.Threads > 1 && AIndex >= Taken + Window) BeyondWindow = true;
          // Later files finish first now and then, so that order is the pool's doing.
          if (AIndex % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          return AIndex * 3;
        },
        [&](size_t AIndex, size_t&& AResult) {
          EXPECT_EQ(AResult, AIndex * 3);
          Order.push_back(AIndex);
          ++Taken;
        },
        Options);
    EXPECT_EQ(Count, C.Count);
    ASSERT_EQ(Order.size(), C.Count) << C.Threads << " " << C.Count;
    for (size_t I = 0; I < Order.size(); ++I) EXPECT_EQ(Order[I], I);
    EXPECT_FALSE(BeyondWindow) << C.Threads << " " << Window;
    EXPECT_FALSE(SharedWorker);
  }
}

TEST(InOrderTest, AStopKeepsTheResultsTakenSoFarInOrder) {
  for (const unsigned Threads : {1u, 6u}) {
    TPvInOrderOptions Options;
    Options.StartAlone = false;  // the pool from the first file
    Options.Threads = Threads;
    std::vector<size_t> Order;
    Options.Stop = [&] { return Order.size() == 17; };
    std::atomic<size_t> Read{0};
    const size_t Count = PvReadInOrder(
        1000, [] { return 0; },
        [&](int&, size_t AIndex) {
          ++Read;
          return AIndex;
        },
        [&](size_t AIndex, size_t&& AResult) {
          EXPECT_EQ(AResult, AIndex);
          Order.push_back(AIndex);
        },
        Options);
    EXPECT_EQ(Count, 17u);
    ASSERT_EQ(Order.size(), 17u);
    for (size_t I = 0; I < Order.size(); ++I) EXPECT_EQ(Order[I], I);
    // The window bounds what was read beyond the stop.
    EXPECT_LE(Read.load(), 17u + 4 * Threads);
  }
}

// An error reading one file surfaces at that file's turn, after the ones before it.
TEST(InOrderTest, AReadErrorIsThrownAtItsTurn) {
  for (const unsigned Threads : {1u, 5u}) {
    TPvInOrderOptions Options;
    Options.StartAlone = false;  // the pool from the first file
    Options.Threads = Threads;
    std::vector<size_t> Order;
    EXPECT_THROW(PvReadInOrder(
                     100, [] { return 0; },
                     [&](int&, size_t AIndex) {
                       if (AIndex == 9) throw std::runtime_error("bad file");
                       return AIndex;
                     },
                     [&](size_t AIndex, size_t&&) { Order.push_back(AIndex); }, Options),
                 std::runtime_error);
    EXPECT_EQ(Order.size(), 9u);
  }
}

TEST(InOrderTest, TheCallerHearsOfItsWaitOnASlowFile) {
  TPvInOrderOptions Options;
  Options.Threads = 3;
  int Waits = 0;
  Options.Waiting = [&] { ++Waits; };
  std::vector<size_t> Order;
  PvReadInOrder(
      4, [] { return 0; },
      [](int&, size_t AIndex) {
        if (AIndex == 0) std::this_thread::sleep_for(std::chrono::milliseconds(160));
        return AIndex;
      },
      [&](size_t AIndex, size_t&&) { Order.push_back(AIndex); }, Options);
  EXPECT_EQ(Order, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_GE(Waits, 1);
}

// Files that come slowly (not in the page cache) bring the pool in after a first batch read
// alone; the results still come in order, each file read once.
TEST(InOrderTest, SlowFilesReadAloneBringThePoolIn) {
  TPvInOrderOptions Options;
  Options.Threads = 4;
  Options.StartAlone = true;
  const std::thread::id Caller = std::this_thread::get_id();
  std::vector<std::thread::id> ReadBy(100);
  std::vector<size_t> Order;
  PvReadInOrder(
      ReadBy.size(), [] { return 0; },
      [&](int&, size_t AIndex) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ReadBy[AIndex] = std::this_thread::get_id();
        return AIndex;
      },
      [&](size_t AIndex, size_t&&) { Order.push_back(AIndex); }, Options);
  ASSERT_EQ(Order.size(), ReadBy.size());
  for (size_t I = 0; I < Order.size(); ++I) EXPECT_EQ(Order[I], I);
  EXPECT_EQ(ReadBy.front(), Caller);
  EXPECT_NE(ReadBy.back(), Caller);
}

}  // namespace
