// One frame of a play with every table full: 256 bullets of mixed types,
// 256 effects, 64 enemies of the nine ordinary types each about to fire, a
// full scenery table, the craft firing and steering, the companion free.
// Reports the time per frame (the median of the repetitions: nine unless
// --benchmark_repetitions says otherwise) and the number of allocations per
// frame, which must be zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/busy_world.h"
#include "support/counting_new.h"
#include "world/play.h"
#include "world/world.h"

namespace {

void BM_UpdatePlayFullTables(benchmark::State& state) {
  const std::unique_ptr<world::World> start = krv_bench::BusyWorld();
  auto w = std::make_unique<world::World>(*start);
  platform::InputState input;
  input.rows[0].x = 1;
  input.rows[0].y = -1;
  input.rows[0].held = {1, 0, 0, 0, 0};
  input.rows[0].previous = {1, 0, 0, 0, 0};
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    *w = *start;  // every frame starts from the full tables
    const long before = krv_test::g_allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    (void)world::UpdatePlay(*w, input);
    const auto t1 = std::chrono::steady_clock::now();
    allocations += krv_test::g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
    benchmark::DoNotOptimize(w->player.score);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UpdatePlayFullTables)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A run of frames from the same start, tables draining as bullets leave.
void BM_UpdatePlaySequence(benchmark::State& state) {
  const std::unique_ptr<world::World> start = krv_bench::BusyWorld();
  auto w = std::make_unique<world::World>(*start);
  platform::InputState input;
  input.rows[0].held = {1, 0, 0, 0, 0};
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const long before = krv_test::g_allocations.load(std::memory_order_relaxed);
    (void)world::UpdatePlay(*w, input);
    allocations += krv_test::g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
    if (frames % 120 == 0) {
      state.PauseTiming();
      *w = *start;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UpdatePlaySequence)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Nine repetitions by default, for a median that holds on a busy machine;
  // the flag, when given, rules.
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  for (int i = 1; i < argc; ++i) {
    repetitions_given = repetitions_given || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  }
  static char kNine[] = "--benchmark_repetitions=9";
  if (!repetitions_given) args.insert(args.begin() + 1, kNine);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
