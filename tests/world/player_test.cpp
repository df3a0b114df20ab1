#include <cmath>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using world_test::CountBullets;
using world_test::CountSound;
using world_test::Held;
using world_test::Sounds;

class PlayerTest : public world_test::WorldTest {};

TEST_F(PlayerTest, ExtendNeedsScoreAboveThresholdAndGivesOnePerFrame) {
  struct Case {
    int score;
    int extend_index;
    int lives_after_one_frame;
    int lives_after_two_frames;
  };
  const Case cases[] = {
      {1192, 0, 2, 2},   // exactly the threshold: no extend
      {1193, 0, 3, 3},   // just above: one
      {3000, 0, 3, 4},   // past two thresholds: one now, the next on the following frame
      {12346, 4, 3, 3},  // the last threshold
      {99999, 5, 2, 2},  // all five taken
  };
  for (const Case& c : cases) {
    Reset();
    w().player.score = c.score;
    w().player.extend_index = c.extend_index;
    Feed({});
    world::UpdatePlayer(w());
    EXPECT_EQ(w().player.lives, c.lives_after_one_frame) << c.score;
    world::UpdatePlayer(w());
    EXPECT_EQ(w().player.lives, c.lives_after_two_frames) << c.score;
    EXPECT_EQ(CountSound(platform::kSoundExtend), c.lives_after_two_frames - 2) << c.score;
  }
}

TEST_F(PlayerTest, HitChainBonusDoublesPerLevelAndStaysAtNine) {
  struct Case {
    int hits, level;
    int level_after, hits_after, bonus;
  };
  const Case cases[] = {
      {5, 0, 0, 5, 0},      // five absorbed shots: nothing yet
      {6, 0, 1, 6, 1},      // the sixth raises the level to 1 and gives 1 point
      {12, 1, 2, 12, 2},
      {54, 8, 9, 54, 256},
      {60, 9, 9, 54, 256},  // at level 9 every further six give 256
  };
  for (const Case& c : cases) {
    Reset();
    w().player.hit_count = c.hits;
    w().player.chain_level = c.level;
    Feed({});
    world::UpdatePlayer(w());
    EXPECT_EQ(w().player.chain_level, c.level_after) << c.hits;
    EXPECT_EQ(w().player.hit_count, c.hits_after) << c.hits;
    EXPECT_EQ(w().player.score, c.bonus) << c.hits;
    EXPECT_EQ(world_test::CountEffects(w(), world::kEffectScorePopup), c.bonus > 0 ? 1 : 0);
  }
}

TEST_F(PlayerTest, FireBurstLeavesOnTwoSixAndTenAndRepeatsEveryThirty) {
  std::vector<int> shot_frames;
  std::vector<int> shot_timers;
  for (int f = 0; f < 62; ++f) {
    const int before = CountBullets(w(), world::kBulletShot);
    Feed({.b0 = true});
    world::UpdatePlayer(w());
    if (CountBullets(w(), world::kBulletShot) > before) shot_frames.push_back(f);
    shot_timers.push_back(w().player.shot_timer);
  }
  EXPECT_EQ(shot_frames, (std::vector<int>{2, 6, 10, 32, 36, 40}));
  EXPECT_EQ(shot_timers[0], 1);
  EXPECT_EQ(shot_timers[29], 0);
  EXPECT_EQ(shot_timers[30], 1);
  EXPECT_EQ(CountBullets(w(), world::kBulletShot), 12);
  EXPECT_EQ(CountSound(platform::kSoundShot), 6);

  // The pairs: twin shots of damage 2 first, then the angled ones.
  const world::Bullet& upper = w().bullets[0];
  const world::Bullet& lower = w().bullets[1];
  EXPECT_FLOAT_EQ(upper.y, 240.0f - 8.0f);
  EXPECT_FLOAT_EQ(lower.y, 240.0f + 8.0f);
  EXPECT_EQ(upper.damage, 2);
  EXPECT_FLOAT_EQ(w().bullets[4].vy, -2.4f);
  EXPECT_FLOAT_EQ(w().bullets[5].vy, 2.4f);
  EXPECT_EQ(w().bullets[5].damage, 1);
}

TEST_F(PlayerTest, BurstStepWaitsOnSkippedFrames) {
  w().player.shot_timer = 2;
  SetDivider(true, 3);
  Feed({.b0 = true});
  world::UpdatePlayer(w());
  EXPECT_EQ(CountBullets(w(), world::kBulletShot), 0);
  EXPECT_EQ(w().player.shot_timer, 2);
  SetDivider(true, 0);
  world::UpdatePlayer(w());
  EXPECT_EQ(CountBullets(w(), world::kBulletShot), 2);
  EXPECT_EQ(w().player.shot_timer, 3);
}

TEST_F(PlayerTest, ChargedAttackFiresSevenOpeningPairsOverSixtyFiveFrames) {
  w().player.charge = 127.5f;
  Feed({.b0 = true});
  world::UpdatePlayer(w());
  // The frame that turns the charge into the attack also runs its first step:
  // the charge is set to 128 and drained at once, the counter goes 0 to 1 and
  // nothing is fired yet.
  ASSERT_TRUE(w().player.charged);
  EXPECT_FLOAT_EQ(w().player.charge, 126.0f);
  EXPECT_EQ(w().player.charged_shots, 1);
  EXPECT_EQ(CountBullets(w(), world::kBulletHoming), 0);
  EXPECT_EQ(CountSound(platform::kSoundPassive), 1);

  // The first pair leaves on the next frame.
  Feed({});
  world::UpdatePlayer(w());
  EXPECT_EQ(CountBullets(w(), world::kBulletHoming), 2);

  int frames = 1;
  while (w().player.charged && frames < 200) {
    Feed({});
    world::UpdatePlayer(w());
    ++frames;
  }
  EXPECT_EQ(frames, 64);  // 65 steps in all, counting the starting frame
  EXPECT_EQ(CountBullets(w(), world::kBulletHoming), 14);
  // Pairs open from 15 to 105 degrees either side of straight back; with no
  // enemy to chase the shots keep their launch velocity cos*6-3, sin*6.
  std::vector<float> vy;
  for (const world::Bullet& b : w().bullets) {
    if (b.type == world::kBulletHoming) vy.push_back(b.vy);
  }
  ASSERT_EQ(vy.size(), 14u);
  for (int k = 1; k <= 7; ++k) {
    const double a = k * 0.26179934;
    EXPECT_NEAR(vy[2 * (k - 1)], std::sin(3.141592 + a) * 6, 1e-4) << k;
    EXPECT_NEAR(vy[2 * (k - 1) + 1], std::sin(3.141592 - a) * 6, 1e-4) << k;
  }
  EXPECT_NEAR(w().player.charge, 128.0f - 2.0f * 65 + 0.4f * 0, 1e-3);  // may end below 0
  EXPECT_EQ(w().player.charged_shots, 0);
}

TEST_F(PlayerTest, ChargeDrainsWhileFiringAndRefillsWhenReleased) {
  w().player.charge = 10.0f;
  Feed({.b0 = true});
  world::UpdatePlayer(w());
  EXPECT_FLOAT_EQ(w().player.charge, 9.8f);

  w().player.charge = 0.0f;
  int frames = 0;
  while (w().player.charge < 128.0f && frames < 1000) {
    Feed({});
    world::UpdatePlayer(w());
    ++frames;
  }
  EXPECT_NEAR(frames, 320, 1);
  EXPECT_EQ(CountSound(platform::kSoundCharge2), 1);
  Feed({});
  world::UpdatePlayer(w());
  EXPECT_EQ(CountSound(platform::kSoundCharge2), 1);  // the full sound plays once
}

TEST_F(PlayerTest, SlowMotionNeedsGaugeCostsScoreAndEndsSixteenFramesAfterRelease) {
  w().player.gauge = 0.0f;
  Feed({.b1 = true});
  world::UpdatePlayer(w());
  EXPECT_FALSE(w().slow.on);  // an empty gauge cannot start it

  Reset();
  w().player.score = 100;
  Feed({.b1 = true});
  world::UpdatePlayer(w());
  EXPECT_TRUE(w().slow.on);
  EXPECT_FLOAT_EQ(w().player.gauge, 64.0f - 0.4f);
  EXPECT_EQ(w().player.score, 99);  // divider 0: a processed frame
  int frames_after_release = 0;
  while (w().slow.on && frames_after_release < 100) {
    Feed({});
    world::UpdatePlayer(w());
    w().slow.divider = (w().slow.divider + 1) % 5;
    ++frames_after_release;
  }
  EXPECT_EQ(frames_after_release, 16);
  // One point per processed frame: the divider was 0 on frames 5, 10 and 15.
  EXPECT_EQ(w().player.score, 99 - 3);
}

TEST_F(PlayerTest, SecondControllerHoldsSlowMotionInTwoControllerMode) {
  struct Case {
    bool two_controllers;
    bool on;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    Reset();
    w().play.two_controllers = c.two_controllers;
    Feed({}, {.b1 = true});
    world::UpdatePlayer(w());
    Feed({}, {.b1 = true});  // held, not newly pressed: still counts for row 1
    world::UpdatePlayer(w());
    EXPECT_EQ(w().slow.on, c.on);
    EXPECT_EQ(w().player.slow_release, c.on ? 0 : 2);
  }
}

TEST_F(PlayerTest, SlowMotionEndsAtOnceWhenTheGaugeRunsOut) {
  w().player.gauge = 1.0f;
  Feed({.b1 = true});
  world::UpdatePlayer(w());
  EXPECT_TRUE(w().slow.on);
  Feed({.b1 = true});
  world::UpdatePlayer(w());
  Feed({.b1 = true});
  world::UpdatePlayer(w());
  EXPECT_FALSE(w().slow.on);
  EXPECT_LE(w().player.gauge, 0.0f);
}

TEST_F(PlayerTest, SteeringIsFiveInEveryDirectionAndClampedToTheScreen) {
  struct Case {
    Held held;
    float x0, y0, x1, y1;
  };
  const float d = 5.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{.x = 1}, 120, 240, 125, 240},
      {{.x = -1, .y = 1}, 120, 240, 120 - d, 240 + d},
      {{.x = 1}, 624, 100, 624, 100},  // at the right clamp
      {{.y = -1}, 300, 18, 300, 16},
  };
  for (const Case& c : cases) {
    Reset();
    w().player.x = c.x0;
    w().player.y = c.y0;
    Feed(c.held);
    world::UpdatePlayer(w());
    EXPECT_NEAR(w().player.x, c.x1, 1e-4);
    EXPECT_NEAR(w().player.y, c.y1, 1e-4);
  }
}

TEST_F(PlayerTest, PushDecaysByPointTwoAndCannotCarryPastTheClamp) {
  w().player.push_x = 1.0f;
  w().player.push_y = -0.3f;
  Feed({});
  world::UpdatePlayer(w());
  EXPECT_FLOAT_EQ(w().player.push_x, 0.8f);
  EXPECT_FLOAT_EQ(w().player.push_y, 0.0f);  // -0.1 squared is below 0.04
  EXPECT_FLOAT_EQ(w().player.x, 120.8f);

  w().player.x = 624.0f;
  w().player.push_x = 10.0f;
  world::UpdatePlayer(w());
  EXPECT_FLOAT_EQ(w().player.x, 624.0f);

  // Every push dies out, the ones that land on 0.2 exactly included.
  struct Case {
    float push;
    int frames;  // processed frames until both components are 0
  };
  const Case cases[] = {{0.4f, 2}, {-0.4f, 2}, {0.2f, 1}, {-0.2f, 1}, {1.0f, 5}, {2.0f, 9}, {0.21f, 1}};
  for (const Case& c : cases) {
    Reset();
    w().player.push_x = c.push;
    w().player.push_y = -c.push;
    int frames = 0;
    while ((w().player.push_x != 0.0f || w().player.push_y != 0.0f) && frames < 100) {
      Feed({});
      world::UpdatePlayer(w());
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.push;
  }
}

TEST_F(PlayerTest, FrozenAfterRespawnUntilTheTimerIsDownTo120) {
  // The death frame's own update already counts the timer down to 179, so
  // 59 updates pass with the craft frozen and the 60th moves it.
  world::RespawnPlayer(w());
  int frozen = 0;
  for (int f = 0; f < 100; ++f) {
    Feed({.x = 1, .b0 = true});
    const float x = w().player.x;
    world::UpdatePlayer(w());
    if (w().player.x != x) break;
    EXPECT_EQ(CountBullets(w(), world::kBulletShot), 0);
    ++frozen;
  }
  EXPECT_EQ(frozen, 59);
  EXPECT_EQ(w().player.invuln, 120);
}

TEST_F(PlayerTest, KillSpendsALifeAndSetsGameOverWithNoneLeft) {
  struct Case {
    int lives, invuln;
    int lives_after, state_after;
    bool died;
  };
  const Case cases[] = {
      {2, 0, 1, world::kPlaying, true},
      {0, 0, -1, world::kGameOver, true},
      {2, 5, 2, world::kPlaying, false},  // invulnerable: nothing happens
  };
  for (const Case& c : cases) {
    Reset();
    w().player.lives = c.lives;
    w().player.invuln = c.invuln;
    w().player.x = 300;
    w().player.charged = true;
    world::KillPlayer(w());
    EXPECT_EQ(w().player.lives, c.lives_after);
    EXPECT_EQ(w().play.state, c.state_after);
    EXPECT_EQ(CountSound(platform::kSoundExplode3), c.died ? 1 : 0);
    if (c.died) {
      EXPECT_EQ(w().player.invuln, 180);
      EXPECT_FLOAT_EQ(w().player.x, 120.0f);
      EXPECT_FALSE(w().player.charged);
      EXPECT_TRUE(w().companion.held);
      EXPECT_EQ(world_test::CountEffects(w(), world::kEffectSpark), 20);
      EXPECT_EQ(world_test::CountEffects(w(), world::kEffectBlast), 1);
    }
  }
}

TEST_F(PlayerTest, ResetForPlayStartsActiveAndInvulnerable) {
  w().player.score = 500;
  w().player.extend_index = 3;
  world::ResetPlayerForPlay(w(), 4);
  EXPECT_EQ(w().player.lives, 4);
  EXPECT_EQ(w().player.score, 0);
  EXPECT_EQ(w().player.extend_index, 0);
  EXPECT_EQ(w().player.invuln, 120);
  EXPECT_TRUE(world::IsPlayerActive(w()));
  EXPECT_TRUE(world::IsPlayerInvulnerable(w()));
  EXPECT_FLOAT_EQ(w().player.gauge, 64.0f);
}

}  // namespace
