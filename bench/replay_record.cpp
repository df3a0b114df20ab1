// What recording a play costs per frame: the frame's rows and picture flag
// stored, and every 60th frame the hash of each part of the world, taken
// over a world with every table full (the dearest case for the hash). Read
// it beside krv-bench-world_update's time for one frame of such a world.
// Reports the time per frame and the allocations per frame, which must be
// zero.
#include <benchmark/benchmark.h>

#include <memory>

#include "replay/replay_record.h"
#include "support/counting_new.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world/scenery.h"
#include "world/world.h"

namespace {

std::unique_ptr<world::World> FullWorld() {
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, 1, 1234, 2);
  for (int i = 0; i < world::kEnemySlots; ++i) world::SpawnEnemy(*w, 400.0f, float(i * 7), -0.5f, 0.1f, 1 + i % 9);
  for (int i = 0; i < world::kBulletSlots; ++i) world::SpawnBullet(*w, float(i * 2), 200.0f, -2.0f, 0.5f, 10, 1);
  for (int i = 0; i < world::kEffectSlots; ++i) world::SpawnEffect(*w, float(i), 100.0f, 1.0f, 0.0f, 8, 30, 1);
  return w;
}

void BM_RecordFrame(benchmark::State& state) {
  auto w = FullWorld();
  auto owned = std::make_unique<replay::Recorder>();  // holds a world: too big for the stack
  replay::Recorder& recorder = *owned;
  recorder.SetSaving(replay::ReplaySaving::kFile, "/dev/null");
  recorder.Begin(*w, 1, 1234, 2, 1);
  const auto table = std::make_unique<script::ScriptTable>();
  recorder.NoteStarted(*w, *table);
  krv_test::g_allocations_here = 0;
  krv_test::g_counting_here = true;
  int64_t frames = 0;
  for (auto _ : state) {
    w->input.rows[0].held[0] = static_cast<uint8_t>((frames / 30) & 1);  // keys change now and then
    recorder.NotePicture();
    recorder.NoteFrame(w->input, *w);
    benchmark::ClobberMemory();
    // An hour of frames at most, the room taken at the start.
    if (++frames == 216000) {
      state.PauseTiming();
      krv_test::g_counting_here = false;
      recorder.Begin(*w, 1, 1234, 2, 1);
      frames = 0;
      krv_test::g_counting_here = true;
      state.ResumeTiming();
    }
  }
  krv_test::g_counting_here = false;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(double(krv_test::g_allocations_here), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecordFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
