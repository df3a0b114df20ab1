// The bosses and escorts, driven step by step: entries, time limits, rage and
// phases, the choice of attacks, each attack's first volley, the summons and
// the death sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sound.h"
#include "world/bosses.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world_fixture.h"

namespace {

using world_test::CountBullets;
using world_test::CountEffects;
using world_test::CountSound;
using world_test::Sounds;

// A bullet slot of type 0 is free, so the count is of occupied slots that do not hold one of the
// player's own shots.
int CountEnemyBullets(const world::World& w) {
  int n = 0;
  for (const world::Bullet& b : w.bullets) n += (b.type != 0 && !world::IsPlayerShot(b.type)) ? 1 : 0;
  return n;
}

// Free slots have type 0, so asking for type 0 would count the empty slots.
int CountType(const world::World& w, int type) {
  int n = 0;
  for (const world::Enemy& e : w.enemies) n += e.type == type ? 1 : 0;
  return n;
}

// Drives one enemy slot by hand. Nothing else in the world is updated between steps: bullets, the
// player and the other enemies stay as a test left them, so counts taken after a step come from
// that boss or escort alone.
class BossTest : public world_test::WorldTest {
 protected:
  // The set-up call is what gives the slot its fighting values. The bosses can be spawned at 0, 0
  // because the set-up moves them to their own entry point (x 704 for the first, -64 for the
  // second); escorts are given a position.
  int Spawn(int type, float x = 0.0f, float y = 0.0f) {
    const int slot = world::SpawnEnemy(w(), x, y, 0.0f, 0.0f, type);
    world::SetUpBoss(w(), slot);
    return slot;
  }
  // One processed frame of the boss's own logic, as the enemy update runs it:
  // the behaviour step, then the death step of a boss brought to 0.
  void Step(int slot, int times = 1) {
    for (int i = 0; i < times; ++i) {
      // The type is read before the step because the step itself may free the slot. A freed slot
      // ends the loop, so asking for more steps than the enemy lives does no harm.
      const int type = w().enemies[slot].type;
      if (type == 0) return;
      world::StepBoss(w(), slot);
      // The type is compared again so that the death step never runs on a slot the behaviour step
      // has just freed. Escorts have no death step here.
      if ((type == world::kBossFirst || type == world::kBossSecond) && w().enemies[slot].type == type &&
          w().enemies[slot].hp < 1)
        world::StepBossDeath(w(), slot);
    }
  }
  // A boss past its entry, choosing.
  int Fighting(int type) {
    const int slot = Spawn(type);
    // These are the exact entry lengths: after the 351st or 181st step the boss drops its
    // protection and stands in state 0, ready to choose an attack.
    Step(slot, type == world::kBossFirst ? 351 : 181);
    return slot;
  }
  world::Enemy& E(int slot) { return w().enemies[slot]; }
};

// The set-up gives each boss and escort the hit points, radius and score
// of its type, also over a slot that held other values.
TEST_F(BossTest, SetUpGivesTheTypesStartingValues) {
  struct Case {
    int type, hp, radius, score;
  } cases[] = {
      {world::kBossFirst, 600, 48, 1600},
      {world::kBossSecond, 1000, 48, 3200},
      {world::kEscortFirst, 6, 16, 10},
      {world::kEscortSecond, 10, 16, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int slot = world::SpawnEnemy(w(), 300, 200, 0.0f, 0.0f, c.type);
    // Values no type starts with, so a field the set-up forgot would show up as 1, 2 or 3.
    E(slot).hp = 1;
    E(slot).radius = 2;
    E(slot).score = 3;
    world::SetUpBoss(w(), slot);
    EXPECT_EQ(E(slot).hp, c.hp);
    EXPECT_EQ(E(slot).radius, c.radius);
    EXPECT_EQ(E(slot).score, c.score);
    // Empties the slot so that the next type is not set up beside this one.
    world::FreeEnemy(w(), slot);
  }
}

// The entry is checked from both sides of its last step. The first boss still has dying at 1 after
// 350 steps and 0 after 351; the second changes between 180 and 181. During an entry dying is 1
// although the hit points are full.
TEST_F(BossTest, EntriesAreProtectedFor351And181Steps) {
  struct Case {
    int type;
    int steps;
    float x;
  };
  for (const Case& c : {Case{world::kBossFirst, 351, 704.0f}, Case{world::kBossSecond, 181, -64.0f}}) {
    Reset();
    const int slot = Spawn(c.type);
    EXPECT_EQ(E(slot).x, c.x);
    EXPECT_EQ(E(slot).dying, 1);
    Step(slot, c.steps - 1);
    EXPECT_EQ(E(slot).dying, 1) << c.type;
    Step(slot);
    EXPECT_EQ(E(slot).dying, 0) << c.type;
    EXPECT_EQ(c.type == world::kBossFirst ? w().boss1.state : w().boss2.state, 0);
  }
}

// Steps are counted from the end of the entry, so the first boss leaves on step 351 + 7202 = 7553
// after its spawn and the second on 181 + 9001 = 9182. Each step before that must leave dying at
// 0, which pins the limit to one exact step.
TEST_F(BossTest, TimeLimitSendsTheBossOffUnrewarded) {
  struct Case {
    int type;
    int flee_step;  // steps after the entry
  };
  for (const Case& c : {Case{world::kBossFirst, 7202}, Case{world::kBossSecond, 9001}}) {
    Reset();
    const int slot = Fighting(c.type);
    E(slot).hp = c.type == world::kBossFirst ? 600 : 1000;
    for (int i = 1; i < c.flee_step; ++i) {
      Step(slot);
      ASSERT_EQ(E(slot).dying, 0) << c.type << " step " << i;
    }
    // The speed is read just before the flight starts, because it depends on what the boss was
    // doing at that moment. Only the change of -0.1 a step is fixed.
    const float vx = E(slot).vx;
    const int score = w().player.score;
    Step(slot);
    EXPECT_EQ(E(slot).dying, 1) << c.type;
    EXPECT_FLOAT_EQ(E(slot).vx, vx - 0.1f);
    Step(slot);
    EXPECT_FLOAT_EQ(E(slot).vx, vx - 0.2f);  // it speeds off; the enemy update removes it off screen
    EXPECT_EQ(w().player.score, score);
  }
}

// At 399 hit points the first boss breaks off attack 2 in its 30th step, wipes the enemy bullets
// already in the table, starts a freeze flash and goes to attack 4, all within one step.
TEST_F(BossTest, FirstBossRagesFromTheMiddleOfAnAttack) {
  const int slot = Fighting(world::kBossFirst);
  w().boss1.state = 2;
  w().boss1.step = 30;
  world::FireBullet(w(), 300, 200, -1, 0, world::kBulletSmall);
  world::FireBullet(w(), 300, 220, -1, 0, world::kBulletBrake);
  E(slot).hp = 399;
  Step(slot);
  EXPECT_EQ(w().boss1.rage, 1);
  EXPECT_TRUE(world::IsFreezeFlashActive(w()));
  EXPECT_EQ(CountSound(platform::kSoundFlash), 1);
  EXPECT_EQ(CountEnemyBullets(w()), 0);
  EXPECT_EQ(w().boss1.state, 4);  // attack 4 at once; its cadence counted this step
  // Rage comes once.
  world::ClearFreezeFlash(w());
  // The hit points are still 399 here, so only the rage mark keeps the flash from sounding again.
  // The old flash was cleared first, so it cannot be what holds a second one back.
  Step(slot);
  EXPECT_EQ(CountSound(platform::kSoundFlash), 1);
}

// Unlike the first boss's rage, a phase change leaves the running attack alone: state stays 4. The
// summon timer jumps to 9999, far past the 601 that brings escorts in the summon test. Phase 1 is
// reached at 799 hit points and phase 2 at 399, each with its own flash sound.
TEST_F(BossTest, SecondBossPhasesFlashButKeepTheAttackAndForceASummon) {
  const int slot = Fighting(world::kBossSecond);
  w().boss2.state = 4;
  w().boss2.step = 10;
  E(slot).hp = 799;
  Step(slot);
  EXPECT_EQ(w().boss2.phase, 1);
  EXPECT_TRUE(world::IsFreezeFlashActive(w()));
  EXPECT_EQ(w().boss2.state, 4);
  EXPECT_EQ(w().boss2.summon_timer, 9999);
  E(slot).hp = 399;
  Step(slot);
  EXPECT_EQ(w().boss2.phase, 2);
  EXPECT_EQ(CountSound(platform::kSoundFlash), 2);
}

TEST_F(BossTest, AnAttackOutOfPhaseIsDroppedWithoutADraw) {
  struct Case {
    int type, attack, hp;
  };
  // Each row pairs an attack with hit points at which it is not allowed, mostly right at a border.
  // The first boss drops attack 1 at 399 and attack 4 at 400; the second drops attack 2 at 799 but
  // attack 5 at 800.
  const Case cases[] = {
      {world::kBossFirst, 1, 399}, {world::kBossFirst, 4, 400}, {world::kBossFirst, 5, 399},
      {world::kBossFirst, 6, 400}, {world::kBossFirst, 7, 400}, {world::kBossSecond, 1, 399},
      {world::kBossSecond, 2, 799}, {world::kBossSecond, 5, 800}, {world::kBossSecond, 6, 400},
      {world::kBossSecond, 7, 400}, {world::kBossSecond, 8, 400},
  };
  for (const Case& c : cases) {
    Reset();
    const int slot = Fighting(c.type);
    const bool first = c.type == world::kBossFirst;
    if (first) {
      // The rage mark must already match the hit points. With 399 and no rage the step would start
      // the rage and force attack 4 instead of testing the drop.
      w().boss1.rage = c.hp < 400 ? 1 : 0;
      w().boss1.state = c.attack;
      w().boss1.last_attack = 3;
    } else {
      // Same rule for the second boss: 800 gives phase 0, 799 and 400 give phase 1, 399 gives
      // phase 2, so no phase change happens in the tested step.
      w().boss2.phase = c.hp < 400 ? 2 : c.hp < 800 ? 1 : 0;
      w().boss2.state = c.attack;
      w().boss2.last_attack = 3;
      // At 0 the timer cannot start a summon, which would also leave the boss without an attack
      // and hide what is tested.
      w().boss2.summon_timer = 0;
    }
    E(slot).hp = c.hp;
    // An unchanged generator state proves that no new attack was drawn in the same step. The boss
    // only falls back to state 0, and the choice is left to a later step.
    const uint32_t rng = w().random_state;
    Step(slot);
    const std::string what = std::to_string(c.type) + "/" + std::to_string(c.attack);
    EXPECT_EQ(first ? w().boss1.state : w().boss2.state, 0) << what;
    // The dropped attack is not recorded as the last one: 3 stays, a number that appears in none
    // of the rows.
    EXPECT_EQ(first ? w().boss1.last_attack : w().boss2.last_attack, 3) << what;
    EXPECT_EQ(w().random_state, rng) << what;
    EXPECT_EQ(CountEnemyBullets(w()), 0) << what;
  }
}

// Each round puts the boss back to state 0 with attack 2 as its last and lets it choose once from
// a new seed. Over 400 seeds every other attack must come up. The hit points stay full, so the
// draw also returns attacks meant for a weaker boss, such as the first boss's 4, which the step
// after would drop.
TEST_F(BossTest, ChoosingNeverRepeatsTheLastAttack) {
  for (int type : {world::kBossFirst, world::kBossSecond}) {
    Reset();
    const int slot = Fighting(type);
    // Indexed directly by attack number, so index 8 must exist for the second boss; index 0 stays
    // unused.
    std::array<int, 10> seen{};
    for (uint32_t seed = 0; seed < 400; ++seed) {
      world::SeedRandom(w(), seed * 7919u);
      int& state = type == world::kBossFirst ? w().boss1.state : w().boss2.state;
      int& last = type == world::kBossFirst ? w().boss1.last_attack : w().boss2.last_attack;
      state = 0;
      // Set again every round, since the choice just made may have replaced it.
      last = 2;
      if (type == world::kBossSecond) w().boss2.summon_timer = 0;
      Step(slot);
      ASSERT_NE(state, 2);
      ASSERT_GE(state, 1);
      ASSERT_LE(state, type == world::kBossFirst ? 7 : 8);
      seen[state] += 1;
    }
    for (int k = 1; k <= (type == world::kBossFirst ? 7 : 8); ++k) {
      if (k != 2) {
        EXPECT_GT(seen[k], 0) << type << " never chose " << k;
      }
    }
  }
}

// The first volley of each attack: how many bullets of which type at what speed.
TEST_F(BossTest, EachAttacksFirstVolley) {
  // A count of -1 marks a beam, whose bullets are only checked to be more than 5. A bullet type of
  // 0 marks an attack whose type and speed are not checked, only how many bullets it fires.
  struct Case {
    const char* name;
    int type, attack, hp;
    int steps;  // steps until the volley
    int count;
    int bullet_type;
    float speed;  // of the bullet in the lowest slot
  };
  // The count covers the whole bullet table, not one volley, so rows with a late step also include
  // what was fired earlier in the attack and is still there.
  const Case cases[] = {
      {"1/1 cross", world::kBossFirst, 1, 600, 1, 4, world::kBulletSmall2, 4.0f},
      {"1/2 burst", world::kBossFirst, 2, 600, 1, 42, world::kBulletSmall, 6.0f},
      {"1/2 raging second volley", world::kBossFirst, 2, 399, 61, 52, world::kBulletSmall, 6.0f},
      {"1/4 aimed fans", world::kBossFirst, 4, 399, 1, 5, world::kBulletSmall, 4.5f},
      {"1/5 ring", world::kBossFirst, 5, 600, 1, 16, world::kBulletBrake, 5.0f},
      {"1/6 fast pair", world::kBossFirst, 6, 399, 1, 2, world::kBulletBrake, 9.0f},
      {"1/6 closing fan", world::kBossFirst, 6, 399, 36, 6, world::kBulletBrake, 9.0f},
      {"1/7 beam", world::kBossFirst, 7, 399, 50, -1, world::kBulletBeamWide, 0.0f},
      {"2/1 sweeping fan", world::kBossSecond, 1, 900, 1, 6, world::kBulletSmall2, 5.0f},
      {"2/4 spray", world::kBossSecond, 4, 900, 1, 1, 0, 0.0f},
      {"2/5 hop fans", world::kBossSecond, 5, 700, 50, 34, world::kBulletSmall, 5.0f},
      {"2/6 beam", world::kBossSecond, 6, 900, 50, -1, world::kBulletBeamWide, 0.0f},
      {"2/7 pulse", world::kBossSecond, 7, 300, 1, 6, world::kBulletSmall2, 3.0f},
      {"2/8 hop ring", world::kBossSecond, 8, 300, 50, 16, world::kBulletBrake, 5.0f},
  };
  for (const Case& c : cases) {
    Reset();
    const int slot = Fighting(c.type);
    // A fixed spot on the screen, so that the volleys do not depend on where the entry left the
    // boss.
    E(slot).x = 500.0f;
    E(slot).y = 240.0f;
    E(slot).hp = c.hp;
    if (c.type == world::kBossFirst) {
      w().boss1.rage = c.hp < 400 ? 1 : 0;
      w().boss1.state = c.attack;
      // These counters survive from one fight to the next, so they are set by hand. The rows for
      // the cross and the aimed fans count on a volley at the very first step.
      w().boss1.cadence1 = 4;
      w().boss1.cadence4 = 5;
    } else {
      w().boss2.phase = c.hp < 400 ? 2 : c.hp < 800 ? 1 : 0;
      w().boss2.state = c.attack;
      w().boss2.summon_timer = 0;
      w().boss2.cadence1 = 0;
      w().boss2.parity = 0;
    }
    // Sounds made during the entry would otherwise be counted as the attack's.
    Sounds().clear();
    Step(slot, c.steps);
    // Had the attack been dropped or replaced, the bullet counts below would describe something
    // else, so this is checked first.
    ASSERT_EQ(c.type == world::kBossFirst ? w().boss1.state : w().boss2.state, c.attack) << c.name;
    if (c.count < 0) {
      EXPECT_GT(CountBullets(w(), c.bullet_type), 5) << c.name;
      EXPECT_EQ(CountSound(platform::kSoundBeam), 1) << c.name;
      continue;
    }
    EXPECT_EQ(CountEnemyBullets(w()), c.count) << c.name;
    if (c.bullet_type != 0) {
      // Reset emptied the table, so the lowest slot holds a bullet of this attack.
      EXPECT_EQ(w().bullets[0].type, c.bullet_type) << c.name;
      EXPECT_NEAR(std::hypot(w().bullets[0].vx, w().bullets[0].vy), c.speed, 1e-4) << c.name;
    }
    EXPECT_GE(CountSound(platform::kSoundShot2), 1) << c.name;
  }
}

TEST_F(BossTest, SummonsBringUpToTwoEscortsOfEachKind) {
  struct Case {
    int hp;
    int firsts_before;
    int firsts, seconds;
  };
  // At 700 hit points only the first kind comes, at 399 both kinds, at 900 none. The third row
  // starts with one escort already there and still ends with two: the summon fills up to two
  // instead of adding two.
  const Case cases[] = {{700, 0, 2, 0}, {399, 0, 2, 2}, {399, 1, 2, 2}, {900, 0, 0, 0}};
  for (const Case& c : cases) {
    Reset();
    const int slot = Fighting(world::kBossSecond);
    E(slot).hp = c.hp;
    w().boss2.phase = c.hp < 400 ? 2 : c.hp < 800 ? 1 : 0;
    for (int i = 0; i < c.firsts_before; ++i) Spawn(world::kEscortFirst, 300, 200);
    // The timer is set straight to the value at which the next step summons, saving 600 steps of
    // waiting.
    w().boss2.summon_timer = 601;
    Step(slot);
    EXPECT_EQ(CountType(w(), world::kEscortFirst), c.firsts) << c.hp;
    EXPECT_EQ(CountType(w(), world::kEscortSecond), c.seconds) << c.hp;
    if (c.hp <= 800) {
      // The summons take 21 steps, during which the boss attacks nothing.
      Step(slot, 20);
      EXPECT_EQ(w().boss2.state, 0);
      EXPECT_EQ(w().boss2.summon_timer, 0);
      EXPECT_EQ(CountType(w(), world::kEscortFirst), c.firsts);
    }
  }
}

TEST_F(BossTest, EscortsGoWithSparksAndNoScoreWhenTheBossDiesOrFlees) {
  for (bool dies : {true, false}) {
    Reset();
    const int slot = Fighting(world::kBossSecond);
    Spawn(world::kEscortFirst, 300, 200);
    Spawn(world::kEscortSecond, 300, 300);
    if (dies) {
      E(slot).hp = 0;
    } else {
      E(slot).age = 0;  // the next step takes it below 0
    }
    Step(slot);
    EXPECT_EQ(CountType(w(), world::kEscortFirst) + CountType(w(), world::kEscortSecond), 0) << dies;
    EXPECT_GT(CountEffects(w(), world::kEffectSpark), 0) << dies;
    // The two escorts would be worth 10 + 15 points, so any score paid for them would show here.
    EXPECT_EQ(w().player.score, 0) << dies;
  }
}

// The sequence is pinned at three points: nothing explodes through step 239, step 240 brings the
// explosion and the fade, and step 300 (240 + 59 + 1) frees the slot and pays the score.
TEST_F(BossTest, DeathTakes300StepsAndPaysAtTheEnd) {
  for (int type : {world::kBossFirst, world::kBossSecond}) {
    Reset();
    const int slot = Fighting(type);
    E(slot).hp = 0;
    Step(slot, 239);
    EXPECT_EQ(CountSound(platform::kSoundExplode2), 0);
    Step(slot);
    EXPECT_EQ(CountSound(platform::kSoundExplode2), 1);
    EXPECT_EQ(CountEffects(w(), world::kEffectFade), 1);
    Step(slot, 59);
    EXPECT_EQ(E(slot).type, type);
    EXPECT_EQ(w().player.score, 0);
    Step(slot);
    EXPECT_EQ(E(slot).type, 0);
    EXPECT_EQ(w().player.score, type == world::kBossFirst ? 1600 : 3200);
    EXPECT_EQ(CountSound(platform::kSoundExplode3), 1);
    EXPECT_EQ(CountEffects(w(), world::kEffectScorePopup), 1);
  }
}

// State, step, last attack and rage start fresh with each fight, while the cadences, spiral angle
// and rest carry over. A maintainer who clears the whole record at set-up would change how a
// second fight plays.
TEST_F(BossTest, ASecondFightStartsFromTheWorkingValuesTheFirstLeft) {
  const int slot = Fighting(world::kBossFirst);
  w().boss1.cadence1 = 3;
  w().boss1.cadence4 = 2;
  w().boss1.spiral_angle = 42.0f;
  w().boss1.rest = 150;
  w().boss1.rage = 1;
  w().boss1.last_attack = 5;
  world::FreeEnemy(w(), slot);
  Spawn(world::kBossFirst);
  EXPECT_EQ(w().boss1.state, -1);
  EXPECT_EQ(w().boss1.step, 0);
  EXPECT_EQ(w().boss1.last_attack, -1);
  EXPECT_EQ(w().boss1.rage, 0);
  EXPECT_EQ(w().boss1.cadence1, 3);
  EXPECT_EQ(w().boss1.cadence4, 2);
  EXPECT_EQ(w().boss1.spiral_angle, 42.0f);
  EXPECT_EQ(w().boss1.rest, 150);
}

TEST_F(BossTest, EscortTargetDrawEndsWhenNoPointCanPass) {
  // Far off the left edge, with the player in the middle: no point of the
  // field is within 384 of the escort and 256 from the player.
  w().player.x = 368.0f;
  w().player.y = 216.0f;
  const int slot = Spawn(world::kEscortFirst, -300.0f, 216.0f);
  world::SeedRandom(w(), 12345);
  // Copied after seeding, so both generators start level. Drawing 2 * 4096 = 8192 numbers on the
  // copy then shows exactly how many the step used before it gave up.
  world::World expected = w();
  for (int i = 0; i < 2 * 4096; ++i) world::Rand(expected);
  Step(slot);
  EXPECT_EQ(w().random_state, expected.random_state);
  // The step went on after the failed search: the escort's clock still moved from 0 to 1.
  EXPECT_EQ(E(slot).age, 1);
}

TEST_F(BossTest, EscortsAttackOnTheirOwnClock) {
  const int first = Spawn(world::kEscortFirst, 400.0f, 200.0f);
  // The age is set by hand to skip the wait. The first kind fires six round bullets and its clock
  // returns to 0.
  E(first).age = 180;
  Step(first);
  EXPECT_EQ(CountBullets(w(), world::kBulletRound), 6);
  EXPECT_EQ(E(first).age, 0);  // starts over

  const int second = Spawn(world::kEscortSecond, 400.0f, 300.0f);
  E(second).age = 150;
  Step(second);
  EXPECT_EQ(CountEffects(w(), world::kEffectRing), 2);
  EXPECT_EQ(CountSound(platform::kSoundBcharge), 1);
  E(second).age = 210;
  Step(second);
  // Either sound may come at this age, but exactly one of them, hence the sum.
  EXPECT_EQ(CountSound(platform::kSoundBeam) + CountSound(platform::kSoundFakeShot), 1);
}

}  // namespace
