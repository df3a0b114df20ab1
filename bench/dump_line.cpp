// One krv-sim dump line of a busy frame: every table full (256 bullets, 256
// effects, 64 enemies, the scenery), both input rows, a few sounds and music
// commands.
// The line is built into a string that keeps its capacity from line to line,
// as the runner does; once warm, building it must allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/busy_world.h"
#include "sim/sim.h"
#include "support/counting_new.h"
#include "world/dump.h"
#include "world/world.h"

namespace {

void BM_DumpLineBusyFrame(benchmark::State& state) {
  const std::unique_ptr<world::World> w = krv_bench::BusyWorld();
  platform::InputState input;
  input.rows[0] = {.x = 1, .y = -1, .held = {1, 0, 1, 0, 0}, .previous = {1, 0, 0, 0, 0}};
  const std::vector<int> sounds = {0, 2, 4, 14};
  const std::vector<std::string> music = {"open:stage1.ogg", "play"};
  std::string line;
  long allocations = 0;
  long lines = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    line.clear();
    const long before = krv_test::g_allocations.load(std::memory_order_relaxed);
    sim::AppendDumpLineStart(line, 1234, 1, sounds, music);
    sim::AppendInputJson(input, line);
    world::AppendWorldJson(*w, line, false);
    line += "}\n";
    if (lines > 0) allocations += krv_test::g_allocations.load(std::memory_order_relaxed) - before;
    ++lines;
    bytes = line.size();
    benchmark::DoNotOptimize(line.data());
  }
  state.counters["bytes_per_line"] = static_cast<double>(bytes);
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
}
BENCHMARK(BM_DumpLineBusyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
