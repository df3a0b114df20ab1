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

#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world/scenery.h"
#include "world/world.h"
#include "support/counting_new.h"

namespace {

constexpr int kTypes[] = {1, 2, 3, 4, 6, 10, 11, 98, 99};

std::unique_ptr<world::World> FullWorld() {
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, 1, 1234, 2);
  w->player.invuln = 0;
  w->player.lives = 1000;
  w->companion.held = false;
  w->companion.x = 320;
  w->companion.y = 200;
  w->companion.vx = 3;
  w->companion.vy = -2;
  // Every enemy one step before it fires, so that in the timed frame all of
  // them fire together but the TOHU_2s, which never fire.
  constexpr int kAgeBeforeFire[10] = {0, 59, 59, 90, 149, 44, 104, 119, 119, 59};
  for (int i = 0; i < world::kEnemySlots; ++i) {
    const int type = 1 + i % 9;
    const int slot = world::SpawnEnemy(*w, 360.0f + static_cast<float>(i % 8) * 34.0f,
                                       40.0f + static_cast<float>(i / 8) * 52.0f, -0.01f, 0.01f, type);
    world::Enemy& e = w->enemies[slot];
    e.x = 360.0f + static_cast<float>(i % 8) * 34.0f;  // DAIKON starts at an edge otherwise
    e.y = 40.0f + static_cast<float>(i / 8) * 52.0f;
    e.age = kAgeBeforeFire[type];
    e.hp = 1000000;
  }
  // The scenery filled up to its last slot, with depths drawn the game's way.
  // In the timed frame the two pictures the layout puts at the left edge
  // wrap, about the rate at which a full table wraps in a steady scroll.
  for (int i = 74; i < world::kScenerySlots; ++i) {
    const float x = -39.0f + static_cast<float>((i * 29) % 79);
    const float z = world::RandomFraction(*w) * 30.0f + 5.0f;
    world::SpawnScenery(*w, x, static_cast<float>(i % 20), z, i % 2 == 0 ? -0.2f : 0.0f, 0.0f, 0.0f,
                        world::kSceneryUpright, i % 2 == 0 ? world::kSceneryHigh : world::kSceneryLow);
  }
  for (int i = 0; i < world::kBulletSlots; ++i) {
    const int type = kTypes[i % 9];
    const float x = 20.0f + static_cast<float>((i * 37) % 600);
    const float y = 20.0f + static_cast<float>((i * 53) % 440);
    world::SpawnBullet(*w, x, y, 0.01f, 0.01f, type, 1);
    if (type == 2) w->bullets[i].target = i % 64;
  }
  for (int i = 0; i < world::kEffectSlots; ++i) {
    world::SpawnEffect(*w, static_cast<float>(i * 2), 100, 0.1f, 0.1f, 8, 10000, 1 + i % 7);
  }
  return w;
}

void BM_UpdatePlayFullTables(benchmark::State& state) {
  const std::unique_ptr<world::World> start = FullWorld();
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
    (void)world::UpdatePlay(*w, &input);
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
  const std::unique_ptr<world::World> start = FullWorld();
  auto w = std::make_unique<world::World>(*start);
  platform::InputState input;
  input.rows[0].held = {1, 0, 0, 0, 0};
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const long before = krv_test::g_allocations.load(std::memory_order_relaxed);
    (void)world::UpdatePlay(*w, &input);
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
