// Practice plays: each start point of each stage's route is the route's
// world at its frame with the player's part as a fresh play's, and a
// practice play recorded from there plays back as it was played.
#include "replay/practice.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "render/game_scene.h"
#include "replay/play_source.h"
#include "replay/record_check.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "shell/archive.h"
#include "support/files.h"
#include "support/run_dir.h"
#include "world/enemy_types.h"
#include "world/play.h"
#include "world/player.h"

namespace replay {
namespace {

using screens::PracticePoint;

// Goes by the type field alone, and either of the two boss types is enough.
bool HasBoss(const world::World& w) {
  for (const world::Enemy& e : w.enemies)
    if (e.type == world::kBossFirst || e.type == world::kBossSecond) return true;
  return false;
}

// Each test gets its own temporary directory and a fresh unpacking of the run archive. The
// headless backend is chosen before anything is unpacked or played.
class PracticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    ASSERT_TRUE(shell::UnpackArchive(krv_test::kRunArchive.c_str(), unpacked_).Ok());
  }
  void TearDown() override { shell::RemoveUnpackedFiles(unpacked_); }

  // The route of `stage` played back to `frame`, on its own.
  void RouteAt(int stage, uint32_t frame, world::World& w, script::PlayScript& script) {
    // A route file that can't be read becomes an empty string, which ParseReplay refuses, so a
    // missing file fails here under its own name.
    std::string bytes = krv_test::ReadFile(RouteFile(stage)).value_or("");
    ASSERT_TRUE(ParseReplay(bytes, route_).Ok()) << RouteFile(stage);
    ReplayPlayback playback(route_);
    render::SceneCounters counters;
    // Frame 0 takes no step and leaves the world as Start made it. A kLeave on the way fails the
    // assertion instead of looping on, but a fatal assertion returns only from this helper: the
    // calling test goes on.
    playback.Start(w, script);
    while (playback.Frame() < frame) ASSERT_NE(playback.Step(w, script, counters), world::PlayRequest::kLeave);
  }

  // Declared first, so it is destroyed last; TearDown has removed the unpacked files before that.
  krv_test::InTempDir here_;
  shell::ArchiveTable unpacked_;
  Replay route_;
};

TEST_F(PracticeTest, EachPointIsTheRoutesWorldWithAFreshPlayersPart) {
  for (int stage = 1; stage <= world::kLastStage; ++stage) {
    // Kept outside the loop over the points because the spawn check after that loop needs it.
    uint32_t boss_frame = 0;
    for (const PracticePoint point : {PracticePoint::kStart, PracticePoint::kMiddle, PracticePoint::kBoss}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + ", point " + std::to_string(int(point)));
      auto start = std::make_unique<PracticeStart>();
      const platform::Status s = PreparePractice(stage, point, 5, false, *start);
      ASSERT_TRUE(s.Ok()) << s.Why();
      boss_frame = start->boss_frame;
      EXPECT_EQ(start->route_frame, PracticeFrame(boss_frame, point));

      auto route = std::make_unique<world::World>();
      auto script = std::make_unique<script::PlayScript>();
      // A second, independent playback to the same frame gives the world to compare with. It is
      // compared part by part, since player and companion are meant to differ.
      RouteAt(stage, start->route_frame, *route, *script);
      const world::World& first = start->from.world;
      // The route's own world at that frame...
      EXPECT_TRUE(first.enemies == route->enemies);
      EXPECT_TRUE(first.bullets == route->bullets);
      EXPECT_TRUE(first.effects == route->effects);
      EXPECT_TRUE(first.scenery == route->scenery);
      EXPECT_TRUE(first.script == route->script);
      EXPECT_TRUE(first.scroll == route->scroll);
      EXPECT_TRUE(first.boss1 == route->boss1);
      EXPECT_TRUE(first.boss2 == route->boss2);
      EXPECT_EQ(first.random_state, route->random_state);
      EXPECT_EQ(first.play.stage, stage);
      EXPECT_TRUE(start->from.table == script->table);
      // ... with the player's part as a fresh play of 5 lives has it.
      world::World fresh;
      // Only player and companion are taken from this world, so it needs no script table.
      world::StartPlay(fresh, stage, 0, 5, nullptr);
      EXPECT_TRUE(first.player == fresh.player);
      EXPECT_TRUE(first.companion == fresh.companion);
      EXPECT_EQ(first.player.lives, 5);
      EXPECT_EQ(first.player.score, 0);
      EXPECT_FALSE(first.slow.on);
      EXPECT_EQ(first.play.state, world::kPlaying);
    }
    // The points stand where they should: the boss's spawn line has just run.
    auto at_boss = std::make_unique<world::World>();
    auto script = std::make_unique<script::PlayScript>();
    // Frames count updates done: no boss after boss_frame - 1 of them and a boss after one more
    // means that very update spawns it.
    RouteAt(stage, boss_frame - 1, *at_boss, *script);
    EXPECT_FALSE(HasBoss(*at_boss)) << stage;
    // Plays the route again from its start into the same world, rather than one step further.
    RouteAt(stage, boss_frame, *at_boss, *script);
    EXPECT_TRUE(HasBoss(*at_boss)) << stage;
    // Even one lead before the boss, more than a full lead of the route has gone by.
    EXPECT_GT(boss_frame, 2 * kBossLeadFrames) << stage;
  }
}

TEST_F(PracticeTest, APracticePlayIsRecordedFromItsWorldAndPlaysBack) {
  auto start = std::make_unique<PracticeStart>();
  ASSERT_TRUE(PreparePractice(2, PracticePoint::kBoss, 3, false, *start).Ok());
  auto w = std::make_unique<world::World>();
  script::PlayScript script;
  render::SceneCounters counters;
  LivePlay live;
  // Set before StartFrom, so that the recorder knows its file when the play begins.
  live.recorder.SetSaving(ReplaySaving::kFile, "practice.krvr");
  live.StartFrom(*w, script, start->from, 3, 1, true);
  // No update has run yet, so the world must still equal the prepared one exactly.
  EXPECT_TRUE(*w == start->from.world);
  platform::InputState rows;
  for (int f = 0; f < 900; ++f) {
    // Copied before held is set: in frame 0 the key goes from 0 to 1, a new press, and from frame
    // 1 on both are 1, a key kept down.
    rows.rows[0].previous = rows.rows[0].held;
    rows.rows[0].held[0] = 1;
    // Changes sign every 40 frames: -1 for frames 0 to 39, 1 for 40 to 79, and so on.
    rows.rows[0].y = (f / 40) % 2 ? 1 : -1;
    platform::InputHandOver hand = platform::HandOverOf(rows);
    (void)live.Update(*w, script, hand, counters);
  }
  // The recording is read back from disk only after the play has been left.
  live.Leave(*w);
  Replay recorded;
  ASSERT_TRUE(ParseReplay(krv_test::ReadFile("practice.krvr").value_or(""), recorded).Ok());
  EXPECT_TRUE(recorded.from_world);
  EXPECT_EQ(recorded.stage, 2);
  // One recorded frame for each Update call of the loop above.
  EXPECT_EQ(recorded.frames, 900u);
  // Written again it is the same bytes; checked as a record's replay it matches.
  EXPECT_EQ(EncodeReplay(recorded), krv_test::ReadFile("practice.krvr").value_or(""));
  RecordCheck check;
  check.Begin("practice.krvr");
  while (!check.Done()) check.Step(kRecordCheckSlice);
  EXPECT_EQ(check.State(), RecordCheckState::kPassed);
}

}  // namespace
}  // namespace replay
