/*
 * Runs the collision pass on hand-placed objects and checks what it does to the player, the
 * companion, enemies, shots and score. A test sets positions, calls RunCollisions one or more
 * times and reads the world; nothing else is updated between passes. The expected numbers depend
 * on order inside the pass: the player is checked against a bullet before the companion, and a
 * shot meets enemies in slot order. Tests that loop over cases call Reset for each, so that a
 * death or a used-up bullet does not reach the next.
 */
#include "platform/sound.h"
#include "world/bullets.h"
#include "world/collisions.h"
#include "world/companion.h"
#include "world/effects.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using world_test::CountBullets;
using world_test::CountEffects;
using world_test::CountSound;
using world_test::MakeEnemy;

class CollisionsTest : public world_test::WorldTest {
 protected:
  // The base reset runs first, because the lines below overwrite what it sets. The companion ends
  // up 40 pixels to the right, close to the bullets that several tests fire at 330, so those tests
  // rely on it being held.
  void Reset() override {
    WorldTest::Reset();
    w().player.x = 300;
    w().player.y = 240;
    w().companion.x = 340;
    w().companion.y = 240;
    w().graze_cadence = 4;  // the next contact grazes
  }
  void FreeCompanionAt(float x, float y) {
    w().companion.held = false;
    w().companion.x = x;
    w().companion.y = y;
  }
};

// The distance on each axis is cut to a whole number and must be less than the sum of the radii.
// With radii 6 and 40 the limit is 46: 45.9 becomes 45 and touches, 46.0 does not. Two zero radii
// on one point give 0 < 0, so they do not touch.
TEST_F(CollisionsTest, ContactIsStrictOnTruncatedDistance) {
  struct Case {
    float a, b;
    int ra, rb;
    bool touch;
  };
  const Case cases[] = {
      {0, 46.0f, 6, 40, false}, {0, 45.9f, 6, 40, true}, {0, -45.9f, 6, 40, true},
      {0, 14.0f, 6, 8, false},  {0, 13.9f, 6, 8, true},  {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world::Touches(100 + c.a, 100, c.ra, 100 + c.b, 100, c.rb), c.touch) << c.b;
    EXPECT_EQ(world::Touches(100, 100 + c.a, c.ra, 100, 100 + c.b, c.rb), c.touch) << c.b;
  }
  // Boxes, not circles: the corner of the square touches.
  EXPECT_TRUE(world::Touches(0, 0, 6, 45, 45, 40));
}

TEST_F(CollisionsTest, GrazeBoxEdgeAndHitBoxEdge) {
  struct Case {
    float dx;
    bool grazes, kills;
  };
  const Case cases[] = {{46.0f, false, false}, {45.9f, true, false}, {14.0f, true, false}, {13.9f, true, true}};
  for (const Case& c : cases) {
    Reset();
    world::FireBullet(w(), 300 + c.dx, 240, 0, 0, world::kBulletRound);
    world::RunCollisions(w());
    EXPECT_EQ(w().player.score, c.grazes ? 1 : 0) << c.dx;
    EXPECT_FLOAT_EQ(w().player.charge, c.grazes && !c.kills ? 4.0f : 0.0f);  // a death empties it
    EXPECT_EQ(w().player.lives, c.kills ? 1 : 2) << c.dx;
    EXPECT_EQ(CountBullets(w(), world::kBulletRound), c.kills ? 0 : 1);
    EXPECT_EQ(CountEffects(w(), world::kEffectGrazeSpark), c.grazes ? 2 : 0);
  }
}

TEST_F(CollisionsTest, GrazeCadenceIsSharedByEveryBullet) {
  // The fifth contact pays, so ten passes with one bullet give 10 / 5 = 2 points and leave the
  // counter at 0 again. Ten passes with five bullets then make 50 contacts and 10 more points, 12
  // in all.
  w().graze_cadence = 0;
  // One bullet resting in the box grazes on every fifth processed frame.
  world::FireBullet(w(), 330, 240, 0, 0, world::kBulletSmall);
  for (int f = 0; f < 10; ++f) world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 2);
  // Five bullets together: one graze per frame between them.
  for (int i = 0; i < 4; ++i) world::FireBullet(w(), 330, 250, 0, 0, world::kBulletSmall);
  for (int f = 0; f < 10; ++f) world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 12);
}

TEST_F(CollisionsTest, GrazeWhileChargedGivesMoreAndCapsTheCharge) {
  w().player.charged = true;
  // Three below the cap of 128, so the usual gain of 4 would end at 129 without the limit.
  w().player.charge = 125;
  world::FireBullet(w(), 330, 240, 0, 0, world::kBulletRound);
  world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 2);
  EXPECT_FLOAT_EQ(w().player.charge, 128);
  EXPECT_EQ(CountSound(platform::kSoundHit1), 0);  // a graze is silent
}

TEST_F(CollisionsTest, InvulnerabilityAndSkippedFramesGateGrazeAndHit) {
  struct Case {
    int invuln;
    bool slow_skipped;
    bool grazes, kills;
  };
  const Case cases[] = {
      {0, false, true, true},
      {60, false, true, false},    // invulnerable but active: grazes only
      {121, false, false, false},  // frozen: neither
      {0, true, false, true},      // a skipped frame: no graze, but the hit still counts
  };
  for (const Case& c : cases) {
    Reset();
    w().player.invuln = c.invuln;
    if (c.slow_skipped) SetDivider(true, 1);
    world::FireBullet(w(), 305, 240, 0, 0, world::kBulletRound);
    world::RunCollisions(w());
    EXPECT_EQ(CountEffects(w(), world::kEffectGrazeSpark) > 0, c.grazes) << c.invuln;
    EXPECT_EQ(w().player.lives == 1, c.kills) << c.invuln;
  }
}

TEST_F(CollisionsTest, BeamSegmentGrazesEveryFrameAndKillsWithoutBeingUsedUp) {
  // Starting the counter at 0 shows that beams bypass it: a round bullet would pay nothing before
  // its fifth contact, while three passes here give 3 points.
  w().graze_cadence = 0;
  w().player.invuln = 10;
  world::FireBullet(w(), 330, 240, 0, 0, world::kBulletBeam);
  for (int f = 0; f < 3; ++f) world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 3);
  w().player.invuln = 0;
  w().bullets[0].x = 300;
  world::RunCollisions(w());
  EXPECT_EQ(w().player.lives, 1);
  EXPECT_EQ(CountBullets(w(), world::kBulletBeam), 1);
}

// A free companion with fewer than three bounces destroys the bullet and scores 2^(chain - 1), so
// chain 4 gives 8. The gauge starts at 64 and gains 1, except in slow motion.
TEST_F(CollisionsTest, CompanionDeflectsForChainValueAndGauge) {
  struct Case {
    int chain, bounces;
    bool held, slow;
    bool deflects;
    int score;
    float gauge;
  };
  const Case cases[] = {
      {1, 0, false, false, true, 1, 65},
      {4, 2, false, false, true, 8, 65},
      {4, 0, false, true, true, 8, 64},  // no gauge in slow motion
      {4, 3, false, false, false, 0, 64},  // spent
      {4, 0, true, false, false, 0, 64},   // held
  };
  for (const Case& c : cases) {
    Reset();
    w().player.y = 100;  // out of the graze box
    FreeCompanionAt(500, 300);
    w().companion.held = c.held;
    w().companion.chain = c.chain;
    w().companion.bounces = c.bounces;
    w().slow.on = c.slow;
    // Divider 0 makes this a processed frame, so the missing gauge in the slow row comes from slow
    // motion itself and not from a skipped frame.
    w().slow.divider = 0;
    world::FireBullet(w(), 510, 300, 0, 0, world::kBulletRound);
    world::RunCollisions(w());
    EXPECT_EQ(w().player.score, c.score) << c.chain << c.held;
    EXPECT_FLOAT_EQ(w().player.gauge, c.gauge);
    EXPECT_EQ(CountBullets(w(), world::kBulletRound), c.deflects ? 0 : 1);
    if (c.deflects) {
      EXPECT_FLOAT_EQ(w().companion.vx, -1.0f);  // pushed straight away from the bullet
      EXPECT_EQ(CountEffects(w(), world::kEffectScorePopup), 1);
      EXPECT_EQ(w().effects[0].size, c.score * 10);
      EXPECT_EQ(CountSound(platform::kSoundHit1), 1);
    }
  }
}

// The bullet is 5 pixels from the player and 15 from the free companion. A lost life with no hit
// sound and no popup shows that the player's check took the bullet first.
TEST_F(CollisionsTest, BulletThatKillsThePlayerIsGoneForTheCompanion) {
  FreeCompanionAt(320, 240);
  world::FireBullet(w(), 305, 240, 0, 0, world::kBulletRound);
  world::RunCollisions(w());
  EXPECT_EQ(w().player.lives, 1);
  EXPECT_EQ(CountSound(platform::kSoundHit1), 0);
  EXPECT_EQ(CountEffects(w(), world::kEffectScorePopup), 0);
}

// Damage beyond the enemy's hit points stays in the shot: 2 against 1 kills and leaves 1, while 2
// against 2 kills and uses the shot up. A hit pays 2 points whatever the damage, and a kill adds
// the enemy's score. In these rows kBulletShot raises hit_count and kBulletHoming does not.
TEST_F(CollisionsTest, ShotsDamageEnemiesAndFlyOnWithWhatIsLeft) {
  struct Case {
    int type, damage, hp;
    bool shot_left;
    int damage_left, hp_left, hits;
    bool killed;
  };
  const Case cases[] = {
      {world::kBulletHoming, 2, 1, true, 1, 0, 0, true},  // kills and flies on
      {world::kBulletShot, 2, 2, false, 0, 0, 1, true},   // used up, counts toward the chain
      {world::kBulletShot, 1, 4, false, 0, 3, 1, false},
      {world::kBulletHoming, 2, 5, false, 0, 3, 0, false},
  };
  for (const Case& c : cases) {
    Reset();
    w().enemies[5] = MakeEnemy(500, 100, 3, c.hp, 16, 20);
    world::SpawnBullet(w(), 505, 100, 0, 0, c.type, c.damage);
    world::RunCollisions(w());
    EXPECT_EQ(w().bullets[0].type != 0, c.shot_left);
    if (c.shot_left) {
      EXPECT_EQ(w().bullets[0].damage, c.damage_left);
    }
    EXPECT_EQ(w().player.hit_count, c.hits);
    EXPECT_EQ(w().enemies[5].type == 0, c.killed);
    if (!c.killed) {
      EXPECT_EQ(w().enemies[5].hp, c.hp_left);
    }
    EXPECT_EQ(w().player.score, 2 + (c.killed ? 20 : 0));
    EXPECT_EQ(CountSound(platform::kSoundExplode1), c.killed ? 1 : 0);
  }
}

TEST_F(CollisionsTest, ShotUsedUpOnTheFirstEnemyMissesTheNext) {
  w().enemies[1] = MakeEnemy(500, 100, 3, 5);
  w().enemies[2] = MakeEnemy(500, 100, 3, 5);
  world::SpawnBullet(w(), 500, 100, 0, 0, world::kBulletShot, 1);
  world::RunCollisions(w());
  EXPECT_EQ(w().enemies[1].hp, 4);
  EXPECT_EQ(w().enemies[2].hp, 5);
}

TEST_F(CollisionsTest, BigEnemyKillGivesABlastAndBossesGiveNoKillScore) {
  w().enemies[0] = MakeEnemy(500, 100, 5, 1, 32, 200);
  world::SpawnBullet(w(), 500, 100, 0, 0, world::kBulletShot, 2);
  world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 202);
  EXPECT_EQ(CountEffects(w(), world::kEffectBlast), 1);
  EXPECT_EQ(CountEffects(w(), world::kEffectSpark), 4 + 16);

  // A boss pays for the hit alone, 2 points and not 1602, and keeps its slot with dying set to 1
  // where an ordinary enemy would be freed.
  Reset();
  w().enemies[0] = MakeEnemy(500, 100, 20, 1, 48, 1600);
  world::SpawnBullet(w(), 500, 100, 0, 0, world::kBulletShot, 2);
  world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 2);
  EXPECT_EQ(w().enemies[0].type, 20);
  EXPECT_EQ(w().enemies[0].dying, 1);
  // A dying enemy is neither hit nor rammed.
  world::SpawnBullet(w(), 500, 100, 0, 0, world::kBulletShot, 2);
  world::RunCollisions(w());
  EXPECT_EQ(w().player.score, 2);
}

// Ramming is not a kill: an ordinary enemy disappears despite its 50 hit points, with no score and
// no explosion sound, while type 21 keeps its slot.
TEST_F(CollisionsTest, RammingKillsThePlayerAndRemovesOrdinaryEnemiesOnly) {
  struct Case {
    int type;
    bool stays;
  };
  for (const Case& c : {Case{3, false}, Case{21, true}}) {
    Reset();
    w().enemies[9] = MakeEnemy(310, 240, c.type, 50, 16, 20);
    world::RunCollisions(w());
    EXPECT_EQ(w().player.lives, 1);
    EXPECT_EQ(w().enemies[9].type != 0, c.stays);
    EXPECT_EQ(w().player.score, 0);
    EXPECT_EQ(CountSound(platform::kSoundExplode1), 0);
  }
}

TEST_F(CollisionsTest, CompanionRamsForTwoPerProcessedFrameAndBuildsTheChain) {
  w().player.y = 50;
  FreeCompanionAt(400, 300);
  w().companion.vx = 10;
  w().companion.chain = 3;
  w().enemies[4] = MakeEnemy(420, 300, 3, 3, 16, 20);
  world::RunCollisions(w());
  EXPECT_EQ(w().enemies[4].hp, 1);
  EXPECT_EQ(w().player.score, 2);
  EXPECT_FLOAT_EQ(w().player.gauge, 65);
  EXPECT_NEAR(w().companion.vx, 10 * 0.91f - 0.5f, 1e-5);
  EXPECT_EQ(CountSound(platform::kSoundHit2), 1);

  SetDivider(true, 2);  // skipped frame: no ram
  world::RunCollisions(w());
  EXPECT_EQ(w().enemies[4].hp, 1);

  SetDivider(false, 0);
  world::RunCollisions(w());
  EXPECT_EQ(w().enemies[4].type, 0);
  // The kill is valued with the chain as it stood before this ram: chain 3 multiplies 20 by 4, and
  // the gauge gets 3 * 0.5 + 2. The chain grows to 4 afterwards. The killing ram adds no 2 points
  // of its own.
  EXPECT_EQ(w().player.score, 2 + 20 * 4);
  EXPECT_FLOAT_EQ(w().player.gauge, 65 + 3 * 0.5f + 2);
  EXPECT_EQ(w().companion.chain, 4);
  EXPECT_EQ(CountSound(platform::kSoundExplode1), 1);
  EXPECT_EQ(CountSound(platform::kSoundHit2), 2);
}

// At chain 8 the factor is 128 and a further kill leaves the chain there. A boss brought to 0 by a
// ram starts dying, but pays nothing and does not lengthen the chain.
TEST_F(CollisionsTest, CompanionChainStopsAtEightAndBossKillGivesNothing) {
  w().player.y = 50;
  FreeCompanionAt(400, 300);
  w().companion.chain = 8;
  w().enemies[0] = MakeEnemy(400, 300, 1, 1, 16, 10);
  world::RunCollisions(w());
  EXPECT_EQ(w().companion.chain, 8);
  EXPECT_EQ(w().player.score, 10 * 128);

  Reset();
  w().player.y = 50;
  FreeCompanionAt(400, 300);
  w().enemies[0] = MakeEnemy(400, 300, 20, 2, 48, 1600);
  world::RunCollisions(w());
  EXPECT_EQ(w().enemies[0].type, 20);
  EXPECT_EQ(w().enemies[0].dying, 1);
  EXPECT_EQ(w().enemies[0].hp, 0);
  EXPECT_EQ(w().player.score, 0);
  EXPECT_EQ(w().companion.chain, 1);
}

}  // namespace
