#include <string>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/play.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using world_test::CountSound;
using world_test::Held;

// A stage script that only notes what the play asks of it.
class NotedScript final : public world::StageScript {
 public:
  void Load(world::World&, const char* name) override { loaded.emplace_back(name); }
  void Step(world::World&) override { ++steps; }
  std::vector<std::string> loaded;
  int steps = 0;
};

class PlayTest : public world_test::WorldTest {
 protected:
  void Reset() override {
    WorldTest::Reset();
    leaves_ = 0;
    script_ = NotedScript{};
  }
  void Frame(const Held& row0 = {}) {
    if (world::UpdatePlay(w(), controller_.Next(row0), &script_) == world::PlayRequest::kLeave) ++leaves_;
  }
  // The frame (1-based) on which the play first asked to leave, 0 for none.
  int FramesUntilSwitch(int max_frames, const Held& held, int press_b0_on = -1) {
    for (int f = 1; f <= max_frames; ++f) {
      Held h = held;
      if (f == press_b0_on) h.b0 = true;
      Frame(h);
      if (leaves_ > 0) return f;
    }
    return 0;
  }
  int leaves_ = 0;
  NotedScript script_;
};

TEST_F(PlayTest, StartPlayLoadsTheStageScriptAndSeedsFromTheClock) {
  struct Case {
    int stage;
    const char* file;
  };
  for (const Case& c : {Case{0, "stage0.txt"}, Case{1, "stage1.txt"}, Case{2, "stage2.txt"}}) {
    Reset();
    w().slow = {.on = true, .divider = 3};
    w().play.pause_hold = 7;
    w().play.two_controllers = true;
    w().play.state = world::kGameOver;
    w().play.end_timer = 300;
    w().graze_cadence = 2;
    world::FireBullet(w(), 1, 1, 1, 1, world::kBulletRound);
    w().enemies[3].type = 4;
    w().enemies[3].dying = 1;
    world::StartFreezeFlash(w());
    world::StartPlay(w(), c.stage, 1000 + 257, 3, &script_);
    ASSERT_EQ(script_.loaded.size(), 1u);
    EXPECT_EQ(script_.loaded[0], c.file);
    EXPECT_EQ(w().play.stage, c.stage);
    EXPECT_EQ(w().play.state, world::kPlaying);
    EXPECT_EQ(w().play.end_timer, 0);
    EXPECT_EQ(w().random_state, (1000u + 257u) % 256u);
    EXPECT_FALSE(w().slow.on);
    EXPECT_FALSE(w().flash.active);
    // Left as they were.
    EXPECT_EQ(w().slow.divider, 3);
    EXPECT_EQ(w().play.pause_hold, 7);
    EXPECT_TRUE(w().play.two_controllers);
    EXPECT_EQ(w().graze_cadence, 2);
    EXPECT_EQ(w().bullets[0].type, 0);
    EXPECT_EQ(w().enemies[3].type, 0);
    EXPECT_EQ(w().enemies[3].dying, 0);
    EXPECT_EQ(w().player.lives, 3);
    EXPECT_EQ(w().player.invuln, 120);
    EXPECT_TRUE(w().companion.held);
  }
}

TEST_F(PlayTest, PauseAfterThePlayerPhaseHoldsEverythingAndTheDivider) {
  world::FireBullet(w(), 500, 100, -1, 0, world::kBulletRound);
  Frame({.x = 1, .b4 = true});
  EXPECT_EQ(w().play.state, world::kPaused);
  EXPECT_FLOAT_EQ(w().player.x, 125);  // the player moved before the pause took hold
  EXPECT_FLOAT_EQ(w().bullets[0].x, 499);
  EXPECT_EQ(w().slow.divider, 1);
  for (int f = 0; f < 10; ++f) Frame({.x = 1});
  EXPECT_FLOAT_EQ(w().player.x, 125);
  EXPECT_FLOAT_EQ(w().bullets[0].x, 499);
  EXPECT_EQ(w().slow.divider, 1);
  Frame({.b4 = true});
  EXPECT_EQ(w().play.state, world::kPlaying);
  EXPECT_EQ(w().slow.divider, 1);  // the unpausing frame itself does nothing else
  Frame({});
  EXPECT_FLOAT_EQ(w().bullets[0].x, 498);
  EXPECT_EQ(w().slow.divider, 2);
}

// The play takes the frame's rows only where it polls: not during the freeze
// flash and never in the backdrop, so a pause pressed during the flash counts
// at the first poll after it, the frame the flash ends.
TEST_F(PlayTest, RowsAreTakenOnlyWhereThePlayPolls) {
  platform::InputHandOver input;
  input.read.rows[0].held[world::kButtonPause] = 1;
  world::StartFreezeFlash(w());
  const platform::InputState untaken = input.taken;
  int frames = 0;
  while (w().flash.active && frames < 100) {
    (void)world::UpdatePlay(w(), input);
    ++frames;
    if (w().flash.active) {
      EXPECT_EQ(input.taken, untaken) << frames;
      EXPECT_EQ(w().play.state, world::kPlaying) << frames;
    }
  }
  EXPECT_EQ(w().play.state, world::kPaused);
  EXPECT_EQ(w().input, input.taken);

  world::SetBackdrop(w());
  const platform::InputState before = input.taken;
  input.read = {};
  for (int f = 0; f < 5; ++f) (void)world::UpdatePlay(w(), input);
  EXPECT_EQ(input.taken, before);
  EXPECT_EQ(w().input, before);
}

// The first pass sees a gap of 16 and misses, so lives stay at 2. The craft then moves 5, and the
// second pass sees a gap of 11 and takes a life.
TEST_F(PlayTest, ContactsAreJudgedBeforeThePlayerMoves) {
  world::FireBullet(w(), 120 + 16, 240, 0, 0, world::kBulletRound);  // just outside the hit box
  Frame({.x = 1});
  EXPECT_EQ(w().player.lives, 2);  // the craft moved into it after the pass
  EXPECT_FLOAT_EQ(w().player.x, 125);
  Frame({.x = 1});
  EXPECT_EQ(w().player.lives, 1);
}

TEST_F(PlayTest, PausingKeepsSlowMotionOn) {
  w().slow.on = true;
  w().player.gauge = 100;
  Frame({.b1 = true, .b4 = true});
  EXPECT_EQ(w().play.state, world::kPaused);
  // Button 1 is up during the pause, yet slow motion stays on, since the player is not updated
  // while paused.
  for (int f = 0; f < 30; ++f) Frame({});
  EXPECT_TRUE(w().slow.on);
}

TEST_F(PlayTest, HoldingAButtonInThePauseFor61FramesAfterAReleaseLeavesThePlay) {
  struct Case {
    Held held;
    int switch_frame;
  };
  const Case cases[] = {
      {{.b0 = true}, 61}, {{.b3 = true}, 61}, {{.b4 = true}, 0},  // button 4 alone never counts
  };
  for (const Case& c : cases) {
    Reset();
    Frame({.b4 = true});
    ASSERT_EQ(w().play.state, world::kPaused);
    Frame({});  // every button up once
    EXPECT_EQ(FramesUntilSwitch(200, c.held), c.switch_frame);
  }
  // 60 held frames keep the pause; releasing for one frame restarts the count.
  Reset();
  Frame({.b4 = true});
  Frame({});
  for (int f = 0; f < 60; ++f) Frame({.b1 = true});
  EXPECT_EQ(leaves_, 0);
  EXPECT_EQ(w().play.state, world::kPaused);
  Frame({});
  EXPECT_EQ(FramesUntilSwitch(200, {.b2 = true}), 61);
}

TEST_F(PlayTest, AHoldCarriedIntoThePauseNeverEndsIt) {
  // Fire held through the pause press and long after: the pause stays.
  Frame({.b0 = true});
  Frame({.b0 = true, .b4 = true});
  ASSERT_EQ(w().play.state, world::kPaused);
  EXPECT_EQ(FramesUntilSwitch(300, {.b0 = true}), 0);
  // Fire and slow motion held in, fire let go while slow motion stays down:
  // slow motion has not been up yet, so fire's new hold does not count either.
  Reset();
  Frame({.b0 = true, .b1 = true, .b4 = true});
  ASSERT_EQ(w().play.state, world::kPaused);
  Frame({.b1 = true});
  EXPECT_EQ(FramesUntilSwitch(300, {.b0 = true, .b1 = true}), 0);
  // Once every button has been up, a new hold counts from its first frame.
  Frame({});
  EXPECT_EQ(FramesUntilSwitch(300, {.b0 = true}), 61);
  // A new pause asks for the release again.
  Reset();
  Frame({.b4 = true});
  Frame({});
  Frame({.b4 = true});
  ASSERT_EQ(w().play.state, world::kPlaying);
  Frame({.b0 = true});
  Frame({.b0 = true, .b4 = true});
  ASSERT_EQ(w().play.state, world::kPaused);
  EXPECT_EQ(FramesUntilSwitch(300, {.b0 = true}), 0);
}

// The hit takes lives from 0 to -1 and ends the game before the pause button is looked at, so the
// pause must not replace the game over state.
TEST_F(PlayTest, PauseOnTheFrameOfTheLastDeathLeavesGameOver) {
  w().player.lives = 0;
  world::FireBullet(w(), w().player.x, w().player.y, 0, 0, world::kBulletRound);
  Frame({.b4 = true});
  EXPECT_EQ(w().play.state, world::kGameOver);
  EXPECT_EQ(CountSound(platform::kSoundGameOver), 1);
  EXPECT_EQ(w().player.lives, -1);
}

TEST_F(PlayTest, GameOverEndsOnAPressAfter90FramesOrBy601) {
  struct Case {
    int press_on;
    int switch_frame;
  };
  const Case cases[] = {{90, 0}, {91, 91}, {-1, 601}, {400, 400}};
  for (const Case& c : cases) {
    Reset();
    world::SetGameOver(w());
    // A press on frame 90 comes too early and is ignored. The limit of 100 stops well before the
    // leave at 601, so that case reads 0.
    const int limit = c.switch_frame == 0 ? 100 : 700;
    EXPECT_EQ(FramesUntilSwitch(limit, {}, c.press_on), c.switch_frame) << c.press_on;
  }
}

TEST_F(PlayTest, EndingStatesClearSlowMotionAndOnlyStageClearFlies) {
  struct Case {
    int state;
    bool flies;
  };
  for (const Case& c : {Case{world::kGameOver, false}, Case{world::kStageClear, true}}) {
    Reset();
    w().play.state = c.state;
    w().slow.on = true;
    w().player.gauge = 100;
    // Button 1 is held with gauge to spare, so slow motion goes off because of the state and not
    // for want of input.
    Frame({.x = 1, .b1 = true});
    EXPECT_FALSE(w().slow.on);
    EXPECT_EQ(w().player.x != 120.0f, c.flies);
    EXPECT_EQ(w().play.end_timer, 1);
  }
}

TEST_F(PlayTest, GameOverAndStageClearOnlyFromPlaying) {
  world::SetStageClear(w());
  EXPECT_EQ(w().play.state, world::kStageClear);
  world::SetGameOver(w());
  // The second ending is refused and stays silent, so whichever ending comes first stands.
  // SetBackdrop below does replace an ending.
  EXPECT_EQ(w().play.state, world::kStageClear);
  EXPECT_EQ(CountSound(platform::kSoundGameClear), 1);
  EXPECT_EQ(CountSound(platform::kSoundGameOver), 0);
  world::SetBackdrop(w());
  EXPECT_EQ(w().play.state, world::kBackdrop);
}

TEST_F(PlayTest, BackdropRunsBulletsButNotThePlayerNorTheScript) {
  w().play.state = world::kBackdrop;
  world::FireBullet(w(), 500, 100, -1, 0, world::kBulletRound);
  const platform::InputState before = w().input;
  for (int f = 0; f < 5; ++f) Frame({.x = 1});
  EXPECT_FLOAT_EQ(w().player.x, 120);
  EXPECT_FLOAT_EQ(w().bullets[0].x, 495);
  EXPECT_EQ(w().input, before);  // the menu polls, not the backdrop play
  EXPECT_EQ(script_.steps, 0);
}

TEST_F(PlayTest, ScriptStepsOnProcessedPlayingFramesOnly) {
  for (int f = 0; f < 10; ++f) Frame({});
  EXPECT_EQ(script_.steps, 10);
  w().slow.on = true;
  w().player.gauge = 128;
  w().player.slow_release = -1000;  // keep it on without button 1
  for (int f = 0; f < 10; ++f) Frame({});
  EXPECT_EQ(script_.steps, 12);
}

TEST_F(PlayTest, FreezeFlashHalts61UpdatesAndKeepsTheDivider) {
  for (bool slow : {false, true}) {
    Reset();
    w().slow = {.on = slow, .divider = 2};
    w().player.gauge = 128;
    w().player.slow_release = -1000;
    world::FireBullet(w(), 500, 100, -5, 0, world::kBulletRound);
    world::StartFreezeFlash(w());
    for (int f = 1; f <= 61; ++f) {
      Frame({.x = 1});
      EXPECT_NEAR(world::FreezeFlashProgress(w()), f / 60.0f, 1e-6);
    }
    EXPECT_TRUE(world::IsFreezeFlashActive(w()));
    EXPECT_FLOAT_EQ(w().bullets[0].x, 500);
    EXPECT_FLOAT_EQ(w().player.x, 120);
    EXPECT_EQ(w().slow.divider, 2);
    EXPECT_EQ(script_.steps, 0);
    Frame({.x = 1});
    EXPECT_FALSE(world::IsFreezeFlashActive(w()));
    EXPECT_LT(w().bullets[0].x, 500);
    EXPECT_EQ(w().slow.divider, 3);
  }
}

TEST_F(PlayTest, SlowMotionProcessesOneFrameInFive) {
  w().slow = {.on = true, .divider = 0};
  w().player.gauge = 128;
  w().player.slow_release = -1000;
  world::FireBullet(w(), 300, 100, 0, 0, world::kBulletBeam);
  for (int f = 0; f < 25; ++f) Frame({});
  EXPECT_EQ(w().bullets[0].timer, 5);
  EXPECT_EQ(script_.steps, 5);
  EXPECT_EQ(w().slow.divider, 0);
}

}  // namespace
