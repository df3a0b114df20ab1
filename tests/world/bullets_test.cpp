/*
 * Checks how bullets are made, moved and removed in the world's fixed table of slots, where type 0
 * means a free slot. Most tests fire into an empty table, so the bullet under test sits in slot 0,
 * then call UpdateBullets once per frame and read the slot back. Timers and targets are sometimes
 * written directly to reach a late frame quickly. The slow-motion divider is not moved on by
 * UpdateBullets, so a test that needs it sets or advances it itself.
 */
#include <cmath>

#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using world_test::CountBullets;
using world_test::MakeEnemy;

class BulletsTest : public world_test::WorldTest {};

TEST_F(BulletsTest, FullTableGivesSlot255ToEveryNewBullet) {
  for (int i = 0; i < 255; ++i) world::FireBullet(w(), 100, static_cast<float>(i), 0, 0, world::kBulletRound);
  const auto before = w().bullets;
  // Takes the last free slot, 255. The homing shot after it finds the table full and replaces it,
  // while slots 0 to 254 stay as they were.
  world::FireBullet(w(), 1, 2, 0, 0, world::kBulletSmall);
  world::SpawnHomingShot(w(), 3, 4, 0);
  EXPECT_EQ(w().bullets[255].type, world::kBulletHoming);
  EXPECT_FLOAT_EQ(w().bullets[255].x, 3.0f);
  for (int i = 0; i < 255; ++i) EXPECT_EQ(w().bullets[i], before[i]);
  // A freed slot is taken first again.
  world::RemoveBullet(w(), 17);
  world::FireBullet(w(), 9, 9, 0, 0, world::kBulletBeam);
  EXPECT_EQ(w().bullets[17].type, world::kBulletBeam);
}

TEST_F(BulletsTest, SpawnSetsRadiusByType) {
  struct Case {
    int type, radius;
  };
  const Case cases[] = {{1, 4}, {3, 6}, {4, 6}, {6, 6}, {10, 4}, {11, 4}, {98, 24}, {99, 12}};
  for (const Case& c : cases) {
    world::ClearBullets(w());
    world::SpawnBullet(w(), 0, 0, 0, 0, c.type, 3);
    EXPECT_EQ(w().bullets[0].radius, c.radius) << c.type;
    EXPECT_EQ(w().bullets[0].damage, 3);
  }
}

TEST_F(BulletsTest, FanAnglesStraddleOrHitTheBaseAngle) {
  struct Case {
    int n;
    std::vector<double> ks;
  };
  // The ks are multiples of the spread, counted from the base angle. With n = 2, spread 0.2 and
  // base 1.0 the angles are 0.9 and 1.1; an odd n sends one bullet along the base itself. Zero or
  // a negative n fires nothing.
  const Case cases[] = {
      {1, {0}}, {2, {-0.5, 0.5}}, {4, {-1.5, -0.5, 0.5, 1.5}}, {5, {-2, -1, 0, 1, 2}}, {0, {}}, {-3, {}},
  };
  const float spread = 0.2f, base = 1.0f, speed = 3.0f;
  for (const Case& c : cases) {
    world::ClearBullets(w());
    world::FireFan(w(), 50, 60, c.n, spread, speed, world::kBulletRound, base);
    ASSERT_EQ(CountBullets(w(), world::kBulletRound), static_cast<int>(c.ks.size())) << c.n;
    for (size_t i = 0; i < c.ks.size(); ++i) {
      const double angle = spread * c.ks[i] + base;
      EXPECT_NEAR(w().bullets[i].vx, std::cos(angle) * speed, 1e-5) << c.n << " " << i;
      EXPECT_NEAR(w().bullets[i].vy, std::sin(angle) * speed, 1e-5) << c.n << " " << i;
      EXPECT_EQ(w().bullets[i].damage, 1);
    }
  }
}

TEST_F(BulletsTest, AimAngleFromThePlayersOwnSpotPointsDown) {
  // With no distance there is no direction, and the angle falls back to pi / 2, which is down
  // because y grows downwards. From 10 to the right of the player the aim is pi, straight left.
  EXPECT_NEAR(world::AimAngle(w(), w().player.x, w().player.y), 3.141592653589793 / 2, 1e-6);
  EXPECT_NEAR(world::AimAngle(w(), w().player.x + 10, w().player.y), 3.141592653589793, 1e-6);
  world::FireAimedFan(w(), w().player.x + 100, w().player.y, 1, 0.3f, 4.0f, world::kBulletSmall);
  EXPECT_NEAR(w().bullets[0].vx, -4.0f, 1e-5);
  EXPECT_NEAR(w().bullets[0].vy, 0.0f, 1e-5);
}

TEST_F(BulletsTest, LineOfBeamSegmentsEvery32PixelsToJustPastTheEdge) {
  world::FireLine(w(), 320, 240, 0.0f, world::kBulletBeam);
  // 352, 384, ... up to the first x at or beyond 672, tested before each step.
  const int n = CountBullets(w(), world::kBulletBeam);
  // (672 - 352) / 32 + 1 = 11 segments, the first one a full step away from the origin.
  EXPECT_EQ(n, 11);
  EXPECT_FLOAT_EQ(w().bullets[0].x, 352.0f);
  EXPECT_FLOAT_EQ(w().bullets[n - 1].x, 672.0f);
  EXPECT_FLOAT_EQ(w().bullets[0].vx, 1.0f);
  EXPECT_EQ(world_test::CountEffects(w(), world::kEffectParticle), 4 * n);
}

TEST_F(BulletsTest, HomingShotWithoutEnemiesCurvesToTheRightAtMidHeight) {
  w().player.y = 100;
  // Launched heading left, so the shot has to turn round before it can leave on the right.
  world::SpawnHomingShot(w(), 100, 100, 3.141592f);
  ASSERT_EQ(w().bullets[0].target, -1);
  for (int f = 0; f < 120; ++f) world::UpdateBullets(w());
  const world::Bullet& b = w().bullets[0];
  ASSERT_EQ(b.type, 0) << "should have flown off the right edge";
}

TEST_F(BulletsTest, HomingShotLosesItsTargetDifferentlyBeforeAndAfterFrame30) {
  struct Case {
    int frames_before_death;
    int target_after;
  };
  // Frame 30 is the edge: a target lost on frame 29 gives -1, one lost on frame 30 gives -10.
  const Case cases[] = {{5, -1}, {29, -1}, {30, -10}};
  for (const Case& c : cases) {
    Reset();
    w().enemies[7] = MakeEnemy(600, 400, 1, 100);
    world::SpawnHomingShot(w(), 100, 100, 0.0f);
    ASSERT_EQ(w().bullets[0].target, 7);
    // One update fewer than the row says, because the update that notices the dying enemy is
    // itself the last frame. For 30 that is 29 updates, then the mark, then the 30th.
    for (int f = 0; f < c.frames_before_death - 1; ++f) world::UpdateBullets(w());
    w().enemies[7].dying = 1;
    world::UpdateBullets(w());
    EXPECT_EQ(w().bullets[0].timer, c.frames_before_death);
    EXPECT_EQ(w().bullets[0].target, c.target_after) << c.frames_before_death;
  }
}

TEST_F(BulletsTest, HomingShotTopsOutNearTwentyFive) {
  w().bullets[0] = {.x = 0, .y = 240, .vx = 0, .vy = 0, .damage = 2, .radius = 6, .type = 2, .timer = 0, .target = -10};
  w().bullets[0].vx = 1;  // heading right: the aim is always straight ahead
  w().bullets[0].x = -90;
  float speed = 0;
  for (int f = 0; f < 200 && w().bullets[0].type != 0; ++f) {
    world::UpdateBullets(w());
    // Putting x back after each update lets the speed build up for 200 frames; at up to 25 pixels
    // a frame the shot would otherwise be gone long before it settled.
    w().bullets[0].x = -90;  // keep it on screen
    speed = w().bullets[0].vx;
  }
  EXPECT_NEAR(speed, 25.0f, 0.5f);
}

TEST_F(BulletsTest, PickRandomTargetOnlyChoosesLiveEnemies) {
  w().enemies[3] = MakeEnemy(0, 0, 1, 1);
  w().enemies[40] = MakeEnemy(0, 0, 1, 1);
  w().enemies[41] = MakeEnemy(0, 0, 1, 1);
  w().enemies[41].dying = 1;
  world::Bullet b;
  bool seen3 = false, seen40 = false;
  // With an even draw between two enemies, the chance that 50 draws miss one of them is about 2 in
  // 2^50. The dying enemy in slot 41 must never come up.
  for (int i = 0; i < 50; ++i) {
    world::PickRandomTarget(w(), b);
    ASSERT_TRUE(b.target == 3 || b.target == 40) << b.target;
    seen3 = seen3 || b.target == 3;
    seen40 = seen40 || b.target == 40;
  }
  EXPECT_TRUE(seen3 && seen40);
  // No candidate: no target rather than an endless draw.
  world::ClearEnemies(w());
  world::PickRandomTarget(w(), b);
  EXPECT_EQ(b.target, -1);
}

TEST_F(BulletsTest, BrakingBulletTurnsTowardThePlayerAtFrame90) {
  w().player.x = 100;
  w().player.y = 100;
  world::FireBullet(w(), 500, 350, 0, 3, world::kBulletBrake);
  for (int f = 0; f < 89; ++f) world::UpdateBullets(w());
  const world::Bullet& b = w().bullets[0];
  // 89 frames at 0.97 bring the speed from 3 down to about 0.2. Frame 90 discards that and sets a
  // speed of 2 towards the player.
  EXPECT_NEAR(b.vy, 3 * std::pow(0.97, 89), 1e-3);
  w().player.x = b.x;
  w().player.y = b.y - 50;  // straight up from the bullet
  world::UpdateBullets(w());
  EXPECT_NEAR(b.vx, 0.0f, 1e-5);
  EXPECT_NEAR(b.vy, -2.0f, 1e-5);
  for (int f = 0; f < 59; ++f) world::UpdateBullets(w());  // frames 91..149
  // Another 59 frames at 1.03 raise 2 to about 11.4, after which the speed stays. Starting at y =
  // 350 leaves room for the run: roughly 90 pixels down, then some 330 up, still on the screen.
  EXPECT_NEAR(b.vy, -2.0 * std::pow(1.03, 59), 1e-3);
  const float v = b.vy;
  world::UpdateBullets(w());
  EXPECT_FLOAT_EQ(b.vy, v);
}

TEST_F(BulletsTest, BrakingBulletOnThePlayerLeavesToTheLeft) {
  world::FireBullet(w(), 300, 300, 0, 0, world::kBulletBrake);
  // The next update is frame 90, the one that aims. At zero distance this bullet goes left,
  // whereas AimAngle answers down, so the one cannot stand in for the other.
  w().bullets[0].timer = 89;
  w().player.x = 300;
  w().player.y = 300;
  world::UpdateBullets(w());
  EXPECT_FLOAT_EQ(w().bullets[0].vx, -2.0f);
  EXPECT_FLOAT_EQ(w().bullets[0].vy, 0.0f);
}

TEST_F(BulletsTest, BeamSegmentLives45ProcessedFrames) {
  for (bool slow : {false, true}) {
    Reset();
    world::FireBullet(w(), 300, 300, 0, 0, world::kBulletBeam);
    w().slow.on = slow;
    int frames = 0;
    while (w().bullets[0].type != 0 && frames < 1000) {
      world::UpdateBullets(w());
      w().slow.divider = (w().slow.divider + 1) % 5;
      ++frames;
    }
    // In slow motion one frame in five is processed, beginning with the first, so the 46th
    // processed frame is frame 45 * 5 + 1 = 226.
    EXPECT_EQ(frames, slow ? 226 : 46) << slow;  // removed on the 46th processed frame
  }
}

TEST_F(BulletsTest, LeavingTheScreenRemovesAndOnlyStraightShotsBreakTheChain) {
  struct Case {
    int type;
    float x, y;
    bool removed, chain_broken;
  };
  // The pairs close in on the borders: x = 657 is out and 655 in, -97 out and -95 in, y = 545 out
  // and 543 in.
  const Case cases[] = {
      {world::kBulletShot, 657, 0, true, true},   {world::kBulletHoming, 657, 0, true, false},
      {world::kBulletRound, -97, 0, true, false}, {world::kBulletRound, -95, -63, false, false},
      {world::kBulletRound, 655, 543, false, false}, {world::kBulletRound, 0, 545, true, false},
  };
  for (const Case& c : cases) {
    Reset();
    // Both start above 0 so that a broken chain shows as a reset of the two together.
    w().player.hit_count = 4;
    w().player.chain_level = 2;
    world::SpawnBullet(w(), c.x, c.y, 0, 0, c.type, 1);
    w().bullets[0].target = -10;
    w().bullets[0].vx = 0.0001f;
    world::UpdateBullets(w());
    EXPECT_EQ(w().bullets[0].type == 0, c.removed) << c.type << " " << c.x << " " << c.y;
    EXPECT_EQ(w().player.chain_level, c.chain_broken ? 0 : 2);
    EXPECT_EQ(w().player.hit_count, c.chain_broken ? 0 : 4);
  }
}

TEST_F(BulletsTest, SlowMotionMovesAFifthAndSkipsBehaviour) {
  world::FireBullet(w(), 300, 300, 5, 0, world::kBulletBrake);
  // Divider 2 is a frame between two processed ones: the bullet moves 5 / 5 = 1 pixel, but its
  // timer stands still and the brake does not bring vx down to 4.85.
  SetDivider(true, 2);
  world::UpdateBullets(w());
  EXPECT_FLOAT_EQ(w().bullets[0].x, 301.0f);
  EXPECT_EQ(w().bullets[0].timer, 0);
  EXPECT_FLOAT_EQ(w().bullets[0].vx, 5.0f);
}

TEST_F(BulletsTest, ClearEnemyBulletsKeepsPlayerShots) {
  world::FireBullet(w(), 1, 1, 0, 0, world::kBulletShot);
  world::FireBullet(w(), 1, 1, 0, 0, world::kBulletHoming);
  world::FireBullet(w(), 1, 1, 0, 0, world::kBulletRound);
  world::FireBullet(w(), 1, 1, 0, 0, world::kBulletBeamWide);
  world::ClearEnemyBullets(w());
  EXPECT_EQ(CountBullets(w(), world::kBulletShot), 1);
  EXPECT_EQ(CountBullets(w(), world::kBulletHoming), 1);
  EXPECT_EQ(CountBullets(w(), world::kBulletRound) + CountBullets(w(), world::kBulletBeamWide), 0);
  // Four sparks for each of the two enemy bullets removed; the player's shots add none.
  EXPECT_EQ(world_test::CountEffects(w(), world::kEffectSpark), 8);
}

}  // namespace
