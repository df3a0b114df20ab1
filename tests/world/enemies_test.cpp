/*
 * Drives the enemy table frame by frame and checks how the enemy types behave from spawn to exit:
 * starting values, slot choice, fire, movement, animation and the age at which they leave. The
 * tests spawn into the fixture's world, place the player where aim or steering depends on it, run
 * UpdateEnemies a counted number of times and read the tables directly. At normal speed a spawned
 * enemy's age rises by one per update, so loop counts stand for ages. RunAndLogFire reduces a run
 * to a list of volleys, which the firing and slow-motion tests compare.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world_fixture.h"

namespace {

using world_test::CountBullets;
using world_test::CountEffects;
using world_test::CountSound;
using world_test::MakeEnemy;

class EnemiesTest : public world_test::WorldTest {
 public:
  // What one enemy fires, frame by frame: bullets by type, spawned in the
  // frame of that age. The bullet table is emptied before every frame so
  // that it never fills.
  struct Volley {
    // The age is read after the update, so {45, 10, 9} says that the update which brought the
    // enemy to age 45 left nine bullets of type 10.
    int age, type, count;
    // Lets EXPECT_EQ compare whole logs, so a missing, extra or reordered volley makes them
    // differ.
    bool operator==(const Volley&) const = default;
  };
  // With slow, slow motion is on and each processed frame comes with four
  // skipped ones.
  static std::vector<Volley> RunAndLogFire(world::World& w, int slot, int frames, bool slow = false) {
    // The counts cover the whole bullet table, so the world must hold a single firing enemy for
    // the log to be its own. The run ends early once the slot is freed.
    std::vector<Volley> log;
    const int steps = slow ? frames * 5 : frames;
    for (int f = 0; f < steps && w.enemies[slot].type != 0; ++f) {
      // Divider 0 is the processed step of each five, so the age grows at steps 0, 5, 10 and so
      // on. A skipped step leaves the emptied table empty and so adds nothing to the log.
      if (slow) w.slow = {.on = true, .divider = f % 5};
      world::ClearBullets(w);
      world::UpdateEnemies(w);
      std::array<int, 100> by_type{};
      for (const world::Bullet& b : w.bullets) {
        // Type 0 marks a free slot, and the upper bound keeps the index inside by_type.
        if (b.type > 0 && b.type < 100) by_type[b.type] += 1;
      }
      // Walking the types in ascending order gives two types fired in one frame a fixed order in
      // the log.
      for (int t = 0; t < 100; ++t) {
        if (by_type[t] > 0) log.push_back({w.enemies[slot].age, t, by_type[t]});
      }
    }
    return log;
  }
};

// Writes a log as age:typexcount, so a single round bullet at 60 reads "60:3x1", which makes a
// failed comparison readable.
std::string Describe(const std::vector<EnemiesTest::Volley>& log) {
  std::string s;
  for (const auto& v : log) s += std::to_string(v.age) + ":" + std::to_string(v.type) + "x" + std::to_string(v.count) + " ";
  return s;
}

TEST_F(EnemiesTest, SpawnSetsUpEachType) {
  struct Case {
    const char* what;
    int type;
    // The arguments handed to SpawnEnemy; the four values below are what the slot must hold
    // afterwards, before any update has run.
    float x, y, vx, vy;
    float ex, ey, evx, evy;
    int hp, score, radius;
  };
  // With no velocity given, most rows replace the start position or the velocity; a given one,
  // even vy alone for HANIWA_2, keeps both as passed. The types split the height 240 differently:
  // DOWNPAGE_1 at exactly 240 still enters from the top at -48, while DAIKON_1 at 240 enters from
  // the bottom at 504 and needs 239 to come from the top.
  const Case cases[] = {
      {"TOHU_1 high, no velocity", 1, 500, 100, 0, 0, 664, 100, -9, 2, 1, 10, 16},
      {"TOHU_1 low", 1, 500, 300, 0, 0, 664, 300, -9, -2, 1, 10, 16},
      {"TOHU_1 at the middle", 1, 500, 240, 0, 0, 664, 240, -9, 2, 1, 10, 16},
      {"TOHU_1 with a velocity", 1, 500, 100, -3, 0, 500, 100, -3, 0, 1, 10, 16},
      {"TOHU_2", 2, 500, 300, 0, 0, 664, 300, -9, -2, 1, 10, 16},
      {"HANIWA_1 keeps it all", 3, 600, 100, 0, 0, 600, 100, 0, 0, 4, 20, 16},
      {"HANIWA_2 no velocity", 4, 600, 100, 0, 0, -32, 100, 2, 0, 5, 20, 16},
      {"HANIWA_2 only vy given", 4, 600, 100, 0, 1, 600, 100, 0, 1, 5, 20, 16},
      {"DOWNPAGE_1 low", 5, 100, 300, 0, 0, 100, 528, 6, -12, 40, 200, 32},
      {"DOWNPAGE_1 high", 5, 100, 240, 0, 0, 100, -48, 6, 12, 40, 200, 32},
      {"DOWNPAGE_2", 6, 100, 100, 0, 0, 100, -48, 6, 12, 40, 300, 32},
      {"DAIKON_1 at the middle", 7, 300, 240, 0, 0, 300, 504, 0, -1, 6, 50, 16},
      {"DAIKON_1 just above", 7, 300, 239, 0, 0, 300, -24, 0, 1, 6, 50, 16},
      {"DAIKON_2 keeps vx, never vy", 8, 300, 100, 3, -5, 300, -24, 3, 1, 6, 50, 16},
      {"PANDA_1 right half", 9, 400, 100, 0, 0, 400, 100, -4, 0, 4, 20, 16},
      {"PANDA_1 left half", 9, 100, 100, 0, 0, 100, 100, 4, 0, 4, 20, 16},
      {"PANDA_1 on the middle", 9, 320, 100, 0, 0, 320, 100, 0, 0, 4, 20, 16},
  };
  for (const Case& c : cases) {
    Reset();
    // Dirties slot 0 with an earlier enemy's age, frame and dying before freeing it. The spawn
    // reuses that slot, so the zeros expected below prove that nothing is carried over.
    w().enemies[0] = MakeEnemy(1, 2, 5, 99, 40, 7);
    w().enemies[0].age = 12;
    w().enemies[0].frame = 3;
    w().enemies[0].dying = 1;
    world::FreeEnemy(w(), 0);
    const int slot = world::SpawnEnemy(w(), c.x, c.y, c.vx, c.vy, c.type);
    ASSERT_EQ(slot, 0) << c.what;
    const world::Enemy& e = w().enemies[0];
    EXPECT_EQ(e.type, c.type) << c.what;
    EXPECT_EQ(e.x, c.ex) << c.what;
    EXPECT_EQ(e.y, c.ey) << c.what;
    EXPECT_EQ(e.vx, c.evx) << c.what;
    EXPECT_EQ(e.vy, c.evy) << c.what;
    EXPECT_EQ(e.hp, c.hp) << c.what;
    EXPECT_EQ(e.score, c.score) << c.what;
    EXPECT_EQ(e.radius, c.radius) << c.what;
    EXPECT_EQ(e.age, 0) << c.what;
    EXPECT_EQ(e.frame, 0) << c.what;
    EXPECT_EQ(e.dying, 0) << c.what;
  }
}

// The 63 spawns fill slots 0 to 62, so the next takes 63. With the table full, a further spawn
// overwrites slot 63 and leaves 62 alone.
TEST_F(EnemiesTest, SpawnTakesTheFirstFreeSlotElseTheLast) {
  for (int i = 0; i < 63; ++i) world::SpawnEnemy(w(), 100, 100, -1, 0, world::kHaniwa1);
  EXPECT_EQ(world::CountEnemies(w()), 63);
  EXPECT_EQ(world::SpawnEnemy(w(), 100, 100, -1, 0, world::kPanda1), 63);
  EXPECT_EQ(world::SpawnEnemy(w(), 200, 100, -1, 0, world::kTohu2), 63);
  EXPECT_EQ(w().enemies[63].type, world::kTohu2);
  EXPECT_EQ(w().enemies[62].type, world::kHaniwa1);
  // Freed in the order 6, 5 but refilled as 5, 6: the lowest index wins, not the slot freed last.
  world::FreeEnemy(w(), 6);
  world::FreeEnemy(w(), 5);
  EXPECT_EQ(world::SpawnEnemy(w(), 1, 1, -1, 0, world::kDaikon1), 5);
  EXPECT_EQ(world::SpawnEnemy(w(), 1, 1, -1, 0, world::kDaikon1), 6);
  EXPECT_EQ(world::CountEnemies(w()), 64);
}

// Spawns during a play frame go through the frame's slot index; they must
// choose exactly the slots a scan of the table would.
class SpawnThreeEachStep final : public world::StageScript {
 public:
  void Load(world::World&, const char*) override {}
  void Step(world::World& w) override {
    // Keeps the returned slots in spawn order, three per step, so index 6 is the first spawn of
    // the third frame.
    for (int k = 0; k < 3; ++k) spawned.push_back(world::SpawnEnemy(w, 300, 100, -0.5f, 0, world::kHaniwa1));
  }
  std::vector<int> spawned;
};

TEST_F(EnemiesTest, SpawnsInsideAFrameChooseTheSameSlots) {
  SpawnThreeEachStep script;
  // Takes slots 0, 3, 6 up to 63, which leaves gaps of two. Slot 10 is filled as well, and frees
  // itself in the first frame because -63 - 5 = -68 lies beyond the left limit of -64.
  for (int i = 0; i < 64; i += 3) w().enemies[i] = MakeEnemy(300, 100, world::kHaniwa1, 4);
  w().enemies[10] = MakeEnemy(-63, 100, world::kHaniwa1, 4);
  w().enemies[10].vx = -5;  // leaves in the frame's enemy update, before the script step
  std::vector<int> expected;
  // The 90 spawns outnumber the 42 slots open after slot 10 is freed, so the run goes on into a
  // full table, where a spawn lands in 63.
  for (int f = 0; f < 30; ++f) {
    // The scan the index must agree with, taken on a copy at the script step.
    auto copy = std::make_unique<world::World>(w());
    // These three updates must run in the order the play frame uses before its script step, and
    // the copy must be taken before UpdatePlay advances the real world. Otherwise the copy's free
    // slots would not be those the script meets.
    world::UpdateEnemies(*copy);
    world::UpdateBullets(*copy);
    world::UpdateEffects(*copy);
    for (int k = 0; k < 3; ++k) expected.push_back(world::SpawnEnemy(*copy, 300, 100, -0.5f, 0, world::kHaniwa1));
    (void)world::UpdatePlay(w(), controller_.Next({}), &script);
  }
  EXPECT_EQ(script.spawned, expected);
  // The first two frames take 1, 2, 4 and then 5, 7, 8. The seventh spawn therefore gets slot 10,
  // which it can do only if the index noticed the enemy leaving.
  EXPECT_EQ(script.spawned[0], 1);
  EXPECT_EQ(script.spawned[6], 10);  // freed by leaving the area in the first frame
  EXPECT_EQ(script.spawned.back(), 63);
  // The index belongs to the frame and must be closed when UpdatePlay returns; the invariant check
  // reports a live one between frames.
  EXPECT_FALSE(w().slots.live);
}

TEST_F(EnemiesTest, FiringPatternsByType) {
  struct Case {
    const char* what;
    int type;
    float x, y, vx, vy;
    int stage;
    // An upper limit on the updates, since the run stops sooner if the enemy leaves.
    int frames;
    // The complete log, so an empty list demands that nothing is fired at all.
    std::vector<Volley> expected;
  };
  // Many rows repeat at a fixed distance: HANIWA_1 after 90, DAIKON after 120, PANDA_1 after 150.
  // DOWNPAGE_1 repeats a group after 240, so 45 returns as 285 and, from stage 2, 90 returns as
  // 330. Its runs stop at 300 or 340, before 135 would return as 375.
  const Case cases[] = {
      {"TOHU_1 fires once at 60", 1, 600, 100, -1, 0, 1, 400, {{60, 3, 1}}},
      {"TOHU_2 never fires", 2, 600, 100, -1, 0, 1, 400, {}},
      {"HANIWA_1 sideways pairs", 3, 600, 100, 0, 0, 1, 400, {{91, 11, 2}, {181, 11, 2}, {271, 11, 2}}},
      {"HANIWA_2 sideways pairs every 30 after 135",
       4,
       100,
       240,
       0.01f,
       0,
       1,
       260,
       {{150, 11, 2}, {180, 11, 2}, {210, 11, 2}, {240, 11, 2}}},
      {"DOWNPAGE_1 stage 1: fans left only",
       5,
       300,
       100,
       0,
       0,
       1,
       300,
       {{45, 10, 9}, {135, 10, 9}, {285, 10, 9}}},
      {"DOWNPAGE_1 stage 2: and aimed double fans",
       5,
       300,
       100,
       0,
       0,
       2,
       340,
       {{45, 10, 9}, {90, 4, 10}, {135, 10, 9}, {285, 10, 9}, {330, 4, 10}}},
      {"DOWNPAGE_1 stage 3: as from stage 2",
       5,
       300,
       100,
       0,
       0,
       3,
       340,
       {{45, 10, 9}, {90, 4, 10}, {135, 10, 9}, {285, 10, 9}, {330, 4, 10}}},
      {"DAIKON_1 aimed double fans", 7, 300, 100, 0, 0, 1, 500, {{120, 4, 8}, {240, 4, 8}, {360, 4, 8}, {480, 4, 8}}},
      {"DAIKON_2 turning triples", 8, 300, 100, 0, 0, 1, 500, {{120, 6, 3}, {240, 6, 3}, {360, 6, 3}, {480, 6, 3}}},
      {"PANDA_1 every 150 from 60", 9, 400, 400, 0, 0, 1, 370, {{60, 3, 1}, {210, 3, 1}, {360, 3, 1}}},
  };
  for (const Case& c : cases) {
    Reset();
    w().play.stage = c.stage;
    // Set again after each Reset, because aimed fire and the steering of some types depend on
    // where the player stands.
    w().player.x = 320;
    w().player.y = 240;
    const int slot = world::SpawnEnemy(w(), c.x, c.y, c.vx, c.vy, c.type);
    const std::vector<Volley> log = RunAndLogFire(w(), slot, c.frames);
    EXPECT_EQ(log, c.expected) << c.what << ": " << Describe(log);
    // One shot sound per volley, a double fan included.
    EXPECT_EQ(CountSound(platform::kSoundShot2), static_cast<int>(c.expected.size())) << c.what;
  }
}

TEST_F(EnemiesTest, AimedShotsGoAtThePlayerAtTheirSpeed) {
  w().player.x = 100;
  w().player.y = 400;
  const int slot = world::SpawnEnemy(w(), 600, 100, 0, 0, world::kPanda1);
  // Stops at age 59, one update before the first PANDA_1 shot, so that after the clearing that
  // shot is alone in slot 0.
  for (int f = 0; f < 59; ++f) world::UpdateEnemies(w());
  world::ClearBullets(w());
  world::UpdateEnemies(w());
  ASSERT_EQ(CountBullets(w(), world::kBulletRound), 1);
  const world::Enemy& e = w().enemies[slot];
  const world::Bullet& b = w().bullets[0];
  EXPECT_EQ(b.x, e.x);
  EXPECT_EQ(b.y, e.y);
  EXPECT_NEAR(std::hypot(b.vx, b.vy), 5.0, 1e-5);
  // The direction is taken from where the enemy stands now, not from its spawn point. Both atan2
  // calls use dy, dx with y growing downward, and the tolerance covers float rounding in the
  // bullet's velocity.
  EXPECT_NEAR(std::atan2(b.vy, b.vx), std::atan2(400.0 - e.y, 100.0 - e.x), 1e-5);
}

TEST_F(EnemiesTest, DownpageFanLeftAndBeamCharge) {
  w().player.x = 320;
  w().player.y = 240;
  const int slot = world::SpawnEnemy(w(), 400, 100, 0, 0, world::kDownpage2);
  // Ends at age 44. Emptying both tables then lets the volley start at bullet slot 0 and the rings
  // at effect slot 0, which the indexes below rely on.
  for (int f = 0; f < 44; ++f) world::UpdateEnemies(w());
  world::ClearBullets(w());
  world::ClearEffects(w());
  world::UpdateEnemies(w());  // age 45
  ASSERT_EQ(CountBullets(w(), world::kBulletSmall), 9);
  // 4 bullets at 6 around pi (pi/8 and 3pi/8 either side), then 5 at 4.
  const double pi = world::kPi;
  // Listed in firing order, since bullet i must sit in slot i. An even fan straddles the centre,
  // hence the half steps, while an odd one has a bullet exactly on it.
  const double angles[9] = {pi - 1.5 * pi / 4, pi - 0.5 * pi / 4, pi + 0.5 * pi / 4, pi + 1.5 * pi / 4,
                            pi - pi / 2,       pi - pi / 4,       pi,                pi + pi / 4,
                            pi + pi / 2};
  for (int i = 0; i < 9; ++i) {
    const double speed = i < 4 ? 6.0 : 4.0;
    EXPECT_NEAR(w().bullets[i].vx, std::cos(angles[i]) * speed, 1e-4) << i;
    EXPECT_NEAR(w().bullets[i].vy, std::sin(angles[i]) * speed, 1e-4) << i;
  }
  EXPECT_EQ(CountEffects(w(), world::kEffectRing), 2);
  EXPECT_EQ(w().effects[0].size, 128);
  // A life of 60 beginning at age 45 runs out at age 105, the frame in which the beam fires.
  EXPECT_EQ(w().effects[0].life, 60);
  EXPECT_EQ(w().effects[0].x, w().enemies[slot].x - 24.0f);
  EXPECT_EQ(CountSound(platform::kSoundBcharge), 1);

  // Ages 46 to 89: one particle each, which reaches the muzzle as it expires.
  for (int f = 46; f <= 89; ++f) world::UpdateEnemies(w());
  // 89 - 46 + 1 = 44. UpdateEffects is not called here, so the particles neither move nor expire
  // and still hold their starting values.
  EXPECT_EQ(CountEffects(w(), world::kEffectParticle), 44);
  const world::Enemy& e = w().enemies[slot];
  for (const world::Effect& p : w().effects) {
    if (p.type != world::kEffectParticle) continue;
    EXPECT_EQ(p.life, 15);
    EXPECT_GE(p.size, 16);
    EXPECT_LE(p.size, 48);
    const double speed = std::hypot(p.vx, p.vy);
    // With a life of 15, speeds of 4 to 12 mean that a particle starts 60 to 180 pixels from the
    // muzzle.
    EXPECT_GE(speed, 4.0 - 1e-4);
    EXPECT_LE(speed, 12.0 + 1e-4);
  }
  // The rings hold slots 0 and 1 and the particles follow, so the 44th is in slot 45. The last one
  // is used because the enemy has not moved since it was spawned, so e still gives the muzzle it
  // aims at.
  const world::Effect& last = w().effects[2 + 43];
  EXPECT_NEAR(last.x + 15 * last.vx, e.x - 32, 1e-3);
  EXPECT_NEAR(last.y + 15 * last.vy, e.y, 1e-3);

  // Runs ages 90 to 104 and then clears, so that the beam pieces alone are counted at 105.
  for (int f = 90; f < 105; ++f) world::UpdateEnemies(w());
  world::ClearBullets(w());
  world::UpdateEnemies(w());  // age 105: the beam to the left edge
  // One piece per 32 pixels from the enemy to just past the left edge, rounded up: an x of 400
  // would give 432 / 32 = 13.5, so 14 pieces.
  EXPECT_EQ(CountBullets(w(), world::kBulletBeam), static_cast<int>(std::ceil((e.x + 32) / 32)));
  EXPECT_EQ(CountSound(platform::kSoundBeam), 1);
  EXPECT_NEAR(w().bullets[0].y, e.y, 1e-3);
  EXPECT_LT(w().bullets[0].vx, 0.0f);
}

TEST_F(EnemiesTest, MovementByType) {
  struct Case {
    const char* what;
    int type;
    float x, y, vx, vy;
    int frames;
    float ex, ey, evx, evy;
    // Chooses what is compared. 0 demands exact velocity and position, a positive value compares
    // the velocity within that margin, and -1 demands exact velocity. In the last two cases ex and
    // ey are not read and stand at 0.
    float tolerance;
  };
  const Case cases[] = {
      // Moves before its first step: 49 pixels from the edge, then holds its height.
      {"DAIKON_1 from the top stops at 25", 7, 300, 100, 0, 0, 60, 300, 25, 0, 0, 0},
      {"DAIKON_1 from the bottom stops at 455", 7, 300, 300, 0, 0, 60, 300, 455, 0, 0, 0},
      {"HANIWA_1 turns down-right at 90", 3, 600, 100, 0, 0, 90, 0, 0, 2, 2, -1},
      {"HANIWA_1 below the middle turns up-right", 3, 600, 300, 0, 0, 90, 0, 0, 2, -2, -1},
      {"HANIWA_2 at 135", 4, 0, 100, 0, 0, 135, 0, 0, 2, 0.05f, -1},
      {"HANIWA_2 curves away", 4, 0, 300, 0, 0, 137, 0, 0, 2, -0.05f - 0.04f - 0.04f, 1e-6f},
      {"DOWNPAGE_1 settles at 60", 5, 300, 100, 0, 0, 60, 0, 0, 0, 0.4f, -1},
      {"DOWNPAGE_1 leaves at 400", 5, 300, 100, 0, 0, 400, 0, 0, -1, 2, -1},
      {"DOWNPAGE_1 low leaves upward", 5, 300, 300, 0, 0, 400, 0, 0, -1, -2, -1},
      {"PANDA_1 on the middle waits for its first turn", 9, 320, 100, 0, 0, 63, 320, 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Reset();
    // For the DAIKON_1 rows at x 300 the player is 20 pixels away, inside the dead zone of 24, so
    // they get no sideways speed. The PANDA_1 row has the player straight below.
    w().player.x = 320;
    w().player.y = 400;
    const int slot = world::SpawnEnemy(w(), c.x, c.y, c.vx, c.vy, c.type);
    for (int f = 0; f < c.frames; ++f) world::UpdateEnemies(w());
    const world::Enemy& e = w().enemies[slot];
    // A freed slot could still hold plausible numbers, so type and age are checked first to show
    // that the enemy lived through the whole run.
    ASSERT_EQ(e.type, c.type) << c.what;
    ASSERT_EQ(e.age, c.frames) << c.what;
    if (c.tolerance >= 0) {
      EXPECT_NEAR(e.vx, c.evx, c.tolerance) << c.what;
      EXPECT_NEAR(e.vy, c.evy, c.tolerance) << c.what;
    } else {
      EXPECT_EQ(e.vx, c.evx) << c.what;
      EXPECT_EQ(e.vy, c.evy) << c.what;
    }
    if (c.tolerance == 0) {
      EXPECT_EQ(e.x, c.ex) << c.what;
      EXPECT_EQ(e.y, c.ey) << c.what;
    }
  }
}

// The speed is (120 - age) * 7 / 120 to the left: 119 * 7 / 120, about 6.9, at age 1 and 31 * 7 /
// 120, about 1.8, at age 89, the last update before the turn at 90.
TEST_F(EnemiesTest, HaniwaSlideSlowsFromAboutSevenToAboutTwo) {
  const int slot = world::SpawnEnemy(w(), 600, 100, 0, 0, world::kHaniwa1);
  world::UpdateEnemies(w());
  EXPECT_FLOAT_EQ(w().enemies[slot].vx, -119.0f * 7 / 120);
  for (int f = 1; f < 89; ++f) world::UpdateEnemies(w());
  EXPECT_FLOAT_EQ(w().enemies[slot].vx, -31.0f * 7 / 120);
}

TEST_F(EnemiesTest, PandaTurnsTowardThePlayerAtSpeedFour) {
  w().player.x = 320;
  w().player.y = 300;
  const int slot = world::SpawnEnemy(w(), 320, 100, 0, 0, world::kPanda1);
  // The enemy spawns on the middle line and so has no velocity until its first turn, which comes
  // at age 64.
  for (int f = 0; f < 64; ++f) world::UpdateEnemies(w());
  world::Enemy& e = w().enemies[slot];
  // Heading 0 (no velocity yet), the player straight below: a turn of pi/32 clockwise.
  EXPECT_NEAR(std::atan2(e.vy, e.vx), world::kPi / 32, 1e-6);
  EXPECT_NEAR(std::hypot(e.vx, e.vy), 4.0, 1e-5);
  // Each fourth step turns a further pi/32 toward the player, never past it
  // by more than one turn, and nothing changes in between.
  float before = static_cast<float>(std::atan2(e.vy, e.vx));
  for (int f = 65; f < 320; ++f) {
    world::UpdateEnemies(w());
    const float now = static_cast<float>(std::atan2(e.vy, e.vx));
    if (f % 4 == 0) {
      // The remainder folds the difference into -pi to pi. A heading going from 3.1 to -3.1 would
      // otherwise look like a turn of 6.2 instead of about 0.08. The absolute value accepts turns
      // to either side.
      EXPECT_NEAR(std::fabs(std::remainder(now - before, 2 * M_PI)), world::kPi / 32, 1e-4) << f;
    } else {
      EXPECT_NEAR(now, before, 1e-6) << f;
    }
    before = now;
  }
  // From 320 on it flies straight.
  const float vx = e.vx, vy = e.vy;
  // The loop above ended at age 319, so the first update here reaches 320, a multiple of four
  // where a steering enemy would turn again. If it has left the area meanwhile, there is nothing
  // to compare.
  for (int f = 0; f < 3 && e.type != 0; ++f) world::UpdateEnemies(w());
  if (e.type != 0) {
    EXPECT_EQ(e.vx, vx);
    EXPECT_EQ(e.vy, vy);
  }
}

TEST_F(EnemiesTest, DaikonFollowsThePlayerSidewaysThenLeavesLeft) {
  w().player.x = 500;
  const int slot = world::SpawnEnemy(w(), 300, 100, 0, 0, world::kDaikon1);
  world::Enemy& e = w().enemies[slot];
  world::UpdateEnemies(w());
  EXPECT_EQ(e.vx, 1.5f);
  w().player.x = e.x + 24;  // inside the dead zone: keeps going
  world::UpdateEnemies(w());
  EXPECT_EQ(e.vx, 1.5f);
  // 25 is one pixel outside the dead zone of 24, and the sideways speed flips at once, without
  // passing through slower values.
  w().player.x = e.x - 25;
  world::UpdateEnemies(w());
  EXPECT_EQ(e.vx, -1.5f);
  // With the player standing still it patrols either side of the dead zone.
  w().player.x = 320;
  float lo = 1000, hi = -1000;
  while (e.age < 480) {
    world::UpdateEnemies(w());
    // The first hundred ages are left out, so that what came before the patrol settled does not
    // count toward its limits.
    if (e.age > 100) {
      lo = std::min(lo, e.x);
      hi = std::max(hi, e.x);
    }
  }
  // The turn comes in the step that finds the player outside the dead zone, so the enemy may
  // overshoot the zone by one step of 1.5.
  EXPECT_GE(lo, 320 - 24 - 1.5f);
  EXPECT_LE(hi, 320 + 24 + 1.5f);
  EXPECT_EQ(std::fabs(e.vx), 1.5f);
  // From 481 on it no longer follows and speeds off to the left.
  w().player.x = 0;
  // Were it still following, the player at 0 would set vx to -1.5, which at480 - 0.1 cannot equal
  // whether at480 is 1.5 or -1.5.
  const float at480 = e.vx;
  world::UpdateEnemies(w());
  EXPECT_EQ(e.vx, at480 - 0.1f);
  // From 1.5 at worst, reaching -4 takes 55 steps of 0.1, so 60 are enough. The speeding up stops
  // once -4 is reached, which allows an overshoot of less than one step.
  for (int f = 0; f < 60; ++f) world::UpdateEnemies(w());
  EXPECT_LE(e.vx, -4.0f);
  EXPECT_GT(e.vx, -4.1f);
  const float settled = e.vx;
  world::UpdateEnemies(w());
  EXPECT_EQ(e.vx, settled);
  int frames = 0;
  // The limit of 1000 makes an enemy that never leaves fail the test instead of hanging it.
  while (w().enemies[slot].type != 0 && frames < 1000) {
    world::UpdateEnemies(w());
    ++frames;
  }
  EXPECT_EQ(w().enemies[slot].type, 0);
  // Freeing clears the type but leaves the position, so the slot still tells where the enemy went
  // out.
  EXPECT_LT(e.x, -64.0f);
}

TEST_F(EnemiesTest, DownpageScoreDropsAtAge140AndTohuSpeedsOffAfter180) {
  const int big = world::SpawnEnemy(w(), 300, 100, 0, 0, world::kDownpage1);
  const int small = world::SpawnEnemy(w(), 300, 200, -0.5f, 0.5f, world::kTohu2);
  // Both enemies were spawned before the first update and so share their age; this loop stops at
  // 139, one short of the score drop.
  for (int f = 0; f < 139; ++f) world::UpdateEnemies(w());
  EXPECT_EQ(w().enemies[big].score, 200);
  world::UpdateEnemies(w());
  EXPECT_EQ(w().enemies[big].score, 100);
  const float v140 = w().enemies[small].vx;
  for (int f = 140; f < 180; ++f) world::UpdateEnemies(w());
  EXPECT_EQ(w().enemies[small].vx, v140);  // 40 to 180: no change
  // This update reaches age 181, the first to multiply the speed by 1.05.
  world::UpdateEnemies(w());
  EXPECT_FLOAT_EQ(w().enemies[small].vx, v140 * 1.05f);
}

TEST_F(EnemiesTest, WhereEachTypeLeaves) {
  enum Edge { kLeft, kRight, kTop, kBottom };
  struct Case {
    const char* what;
    int type;
    float x, y;
    Edge edge;
    // The update that frees an enemy does not raise its age, so 224 means it went out in its 225th
    // update.
    int age;  // the age it had when the move took it out
  };
  const Case cases[] = {
      {"TOHU_1 speeds off left", 1, 600, 100, kLeft, 224},
      {"TOHU_2 from below", 2, 600, 300, kLeft, 224},
      {"HANIWA_1 down", 3, 600, 100, kBottom, 310},
      {"HANIWA_1 up", 3, 600, 300, kTop, 272},
      {"HANIWA_2 curves down", 4, 600, 100, kBottom, 282},
      {"HANIWA_2 curves up", 4, 600, 300, kTop, 269},
      {"DOWNPAGE_1 on through the bottom", 5, 300, 100, kBottom, 475},
      {"DOWNPAGE_1 on through the top", 5, 300, 300, kTop, 476},
      {"DOWNPAGE_2 as DOWNPAGE_1", 6, 300, 100, kBottom, 475},
      {"DAIKON_1 left at its height", 7, 300, 100, kLeft, 558},
      {"DAIKON_2 from below", 8, 300, 300, kLeft, 558},
      {"PANDA_1 through the player's spot", 9, 600, 100, kLeft, 180},
  };
  for (const Case& c : cases) {
    SetUp();
    w().player.x = 120;
    w().player.y = 240;
    const int slot = world::SpawnEnemy(w(), c.x, c.y, 0, 0, c.type);
    for (int f = 0; f < 2000 && w().enemies[slot].type != 0; ++f) {
      // Bullets and effects are dropped each frame so that long lives do not fill their tables;
      // the path is all that matters here.
      world::ClearBullets(w());
      world::ClearEffects(w());
      world::UpdateEnemies(w());
    }
    const world::Enemy& e = w().enemies[slot];
    // Must come before the edge is worked out, because the chain below calls whatever passes its
    // first three tests kBottom, including an enemy still inside.
    ASSERT_EQ(e.type, 0) << c.what;
    EXPECT_EQ(e.age, c.age) << c.what;
    const Edge edge = e.x < -64 ? kLeft : e.x > 780 ? kRight : e.y < -64 ? kTop : kBottom;
    EXPECT_EQ(edge, c.edge) << c.what << " at " << e.x << "," << e.y;
  }
}

TEST_F(EnemiesTest, LeavingTheAreaFreesWithoutScoreAndDoesNothingMore) {
  struct Case {
    float x, y, vx, vy;
    bool gone;
  };
  // The limits are -64 and 780 across, -64 and 540 down, tested after the move: 779.5 + 1 = 780.5
  // is out, while 779 + 1 = 780 is still in.
  const Case cases[] = {
      // Just past an edge, and exactly on it (still in).
      {779.5f, 100, 1, 0, true},  {779, 100, 1, 0, false},  {-63.5f, 100, -1, 0, true}, {-63, 100, -1, 0, false},
      {300, 539.5f, 0, 1, true},  {300, 539, 0, 1, false},  {300, -63.5f, 0, -1, true}, {300, -63, 0, -1, false},
  };
  for (const Case& c : cases) {
    Reset();
    w().enemies[7] = MakeEnemy(c.x, c.y, world::kHaniwa1, 4);
    w().enemies[7].vx = c.vx;
    w().enemies[7].vy = c.vy;
    // Age 100 lies between the HANIWA_1 volleys at 91 and 181, so a survivor makes no shot sound
    // that would upset the check for silence.
    w().enemies[7].age = 100;
    w().enemies[7].frame_tick = 5;
    world::UpdateEnemies(w());
    EXPECT_EQ(w().enemies[7].type == 0, c.gone) << c.x << "," << c.y;
    if (c.gone) {
      // The unchanged age and frame_tick show that the update stopped for this enemy right after
      // the move, before its behaviour and animation.
      EXPECT_EQ(w().enemies[7].age, 100);
      EXPECT_EQ(w().enemies[7].frame_tick, 5);
    } else {
      EXPECT_EQ(w().enemies[7].age, 101);
    }
    EXPECT_EQ(w().player.score, 0);
    EXPECT_EQ(CountEffects(w(), world::kEffectSpark), 0);
    EXPECT_TRUE(world_test::Sounds().empty());
  }
}

TEST_F(EnemiesTest, AnimationFramesByType) {
  struct Case {
    int type;
    int frames, ticks;  // pictures, processed frames each
  };
  // Type 15 is outside the range 1 to 9 and animates just as types 1 and 9 do. MakeEnemy puts it
  // into the table without a spawn.
  const Case cases[] = {{3, 4, 16}, {4, 4, 16}, {1, 2, 31}, {9, 2, 31}, {15, 2, 31}};
  for (const Case& c : cases) {
    Reset();
    w().enemies[0] = MakeEnemy(300, 240, c.type, 1000, 16);
    std::vector<int> seen;
    // Long enough to run through the pictures once and see the return to picture 0.
    for (int f = 0; f < c.frames * c.ticks + 1; ++f) {
      world::UpdateEnemies(w());
      w().enemies[0].x = 300;  // stay put whatever the behaviour does
      w().enemies[0].y = 240;
      w().enemies[0].vx = w().enemies[0].vy = 0;
      seen.push_back(w().enemies[0].frame);
    }
    for (int f = 0; f < static_cast<int>(seen.size()); ++f) {
      // Entry f was taken after f + 1 updates. With 16 ticks, f = 14 gives 15 / 16 = 0 and f = 15
      // gives 16 / 16 = 1, so the picture changes on the 16th update.
      EXPECT_EQ(seen[static_cast<size_t>(f)], ((f + 1) / c.ticks) % c.frames) << c.type << " frame " << f;
    }
  }
}

TEST_F(EnemiesTest, SlowMotionKeepsEveryPatternsShape) {
  // Type 2 is left out because it never fires, and the test demands a log that is not empty.
  const int types[] = {1, 3, 4, 5, 6, 7, 8, 9};
  for (int type : types) {
    Reset();
    w().player.x = 200;
    w().player.y = 300;
    w().play.stage = 2;
    const int slot = world::SpawnEnemy(w(), 500, 100, 0, 0, type);
    // Copied after the spawn, so both runs start from the same enemy, player and random state.
    auto slow = std::make_unique<world::World>(w());
    const float start_vx = w().enemies[slot].vx, start_vy = w().enemies[slot].vy;
    const std::vector<Volley> fast_log = RunAndLogFire(w(), slot, 300);
    // Runs 1500 steps, of which 300 are processed. The logs can be equal because they are keyed by
    // the enemy's age, not by steps.
    const std::vector<Volley> slow_log = RunAndLogFire(*slow, slot, 300, true);
    EXPECT_EQ(slow_log, fast_log) << type << ": " << Describe(slow_log) << "/ " << Describe(fast_log);
    EXPECT_FALSE(fast_log.empty()) << type;
    ASSERT_EQ(slow->enemies[slot].type, w().enemies[slot].type) << type;
    if (w().enemies[slot].type != 0) {
      // The same path, except that in slow motion a processed frame comes
      // first among its five, so each change of velocity lands a fifth of
      // a frame earlier: 0.8 of the whole change of velocity behind.
      const world::Enemy& f = w().enemies[slot];
      const world::Enemy& s = slow->enemies[slot];
      // (The radishes turn where the player's dead zone ends, so that shift
      // moves their patrol; only their height is compared.)
      const bool patrols = type == world::kDaikon1 || type == world::kDaikon2;
      if (!patrols) {
        // For example, an enemy whose vx went from -4 to -2 has changed by 2, so the slow copy is
        // expected 1.6 pixels further right.
        EXPECT_NEAR(s.x, f.x + 0.8f * (f.vx - start_vx), 0.05) << type;
      }
      EXPECT_NEAR(s.y, f.y + 0.8f * (f.vy - start_vy), 0.05) << type;
      EXPECT_EQ(s.age, f.age) << type;
      EXPECT_EQ(s.frame, f.frame) << type;
    }
  }
}

}  // namespace
