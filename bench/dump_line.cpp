// One krv-sim dump line of a busy frame: every table full (256 bullets, 256
// effects, 64 enemies), both input rows, a few sounds and music commands.
// The line is built into a string that keeps its capacity from line to line,
// as the runner does; once warm, building it must allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "sim/sim.h"
#include "world/bullets.h"
#include "world/dump.h"
#include "world/effects.h"
#include "world/play.h"
#include "world/world.h"
#include "support/counting_new.h"

namespace {

constexpr int kTypes[] = {1, 2, 3, 4, 6, 10, 11, 98, 99};

std::unique_ptr<world::World> BusyWorld() {
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, 1, 1234, 2);
  w->companion.held = false;
  w->companion.x = 320.125f;
  w->companion.vx = -3.3f;
  for (int i = 0; i < world::kEnemySlots; ++i) {
    world::Enemy& e = w->enemies[i];
    e.type = 1 + i % 9;
    e.x = 360.3f + static_cast<float>(i % 8) * 34.7f;
    e.y = -40.1f + static_cast<float>(i / 8) * 52.9f;
    e.hp = 1000 + i;
    e.age = i * 7;
  }
  for (int i = 0; i < world::kBulletSlots; ++i) {
    const int type = kTypes[i % 9];
    const float x = 20.0f + static_cast<float>((i * 37) % 600) / 3.0f;
    const float y = 20.0f + static_cast<float>((i * 53) % 440) / 7.0f;
    world::SpawnBullet(*w, x, y, 0.01f * static_cast<float>(i % 5), -1.37f, type, 1);
    if (type == 2) w->bullets[i].target = i % 64;
  }
  for (int i = 0; i < world::kEffectSlots; ++i) {
    world::SpawnEffect(*w, static_cast<float>(i) * 2.3f, 100.7f, 0.1f, 0.1f, 8, 10000, 1 + i % 7);
  }
  return w;
}

void BM_DumpLineBusyFrame(benchmark::State& state) {
  const std::unique_ptr<world::World> w = BusyWorld();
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
