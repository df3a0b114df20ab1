/*
 * Plays a whole game twice from the same random input and demands the same world hash after every
 * frame, then tests the tools that comparison rests on. Seeded numbers become held buttons, the
 * controller turns them into input for the play update, and the resulting world is hashed once a
 * frame. The hash test shows that a change in any part of the world is noticed; without it, two
 * runs could differ unseen. The rest pins down the JSON dumps and the order in which the world's
 * fields are walked.
 */
#include <random>
#include <string>
#include <vector>

#include "world/bullets.h"
#include "world/dump.h"
#include "world/fields.h"
#include "world/play.h"
#include "world_fixture.h"

namespace {

using world_test::Held;
using world_test::MakeEnemy;

// One hash for each completed frame, plus tallies showing that the run really had throws, slow
// motion, deaths and score in it.
struct RunSummary {
  std::vector<uint64_t> hashes;
  int throws = 0, slow_frames = 0, deaths = 0, max_score = 0;
};

// A play with random input and no stage script: the enemies are put in the
// table by hand, and the test fires at the player from fixed points.
RunSummary RunRandomPlay(uint32_t input_seed, int frames) {
  auto w = std::make_unique<world::World>();
  // The start values are the same in every run, so two runs of equal length can differ only
  // through input_seed.
  world::StartPlay(*w, 1, 4242, 3);
  // The enemies go in slots 0, 7, 14 and so on up to 35, so the table has gaps as it would in a
  // real play.
  for (int i = 0; i < 6; ++i) w->enemies[i * 7] = MakeEnemy(420.0f + 30 * i, 60.0f + 70 * i, 3, 400, 16, 20);
  w->enemies[50] = MakeEnemy(560, 240, 20, 100000, 48, 1600);

  // The standard fixes this generator's output for a given seed. The numbers are reduced with %
  // rather than a library distribution, whose results may differ between implementations.
  std::mt19937 rng(input_seed);
  world_test::Controller controller;
  Held held;
  RunSummary out;
  int lives = w->player.lives;
  for (int f = 0; f < frames; ++f) {
    // Change the held buttons now and then, as a player would.
    if (rng() % 6 == 0) {
      // The cast comes before the subtraction: in unsigned arithmetic 0 - 1 would wrap instead of
      // giving -1. The result is -1, 0 or 1.
      held.x = static_cast<int>(rng() % 3) - 1;
      held.y = static_cast<int>(rng() % 3) - 1;
      held.b0 = rng() % 3 != 0;
      held.b1 = rng() % 9 == 0;
      held.b2 = rng() % 4 == 0;
    }
    if (f % 11 == 0) world::FireAimedFan(*w, 560, 240, 3, 0.3f, 3.0f, world::kBulletRound);
    if (f % 37 == 0) world::FireBullet(*w, 600, 100 + (f % 300), -2, 0.5f, world::kBulletBrake);
    if (f % 400 == 0) world::FireLine(*w, 630, 20, 2.4f, world::kBulletBeam);
    // In a run of 6000 frames this happens at frames 700, 2200, 3700 and 5200.
    if (f % 1500 == 700) world::StartFreezeFlash(*w);
    // Must be read before the update, since a throw is recognised by held going from true to false
    // within one frame.
    const bool was_held = w->companion.held;
    (void)world::UpdatePlay(*w, controller.Next(held));
    // The random buttons never include b4, so an extra update with it pressed takes the play out
    // of a pause.
    if (w->play.state == world::kPaused) (void)world::UpdatePlay(*w, controller.Next({.b4 = true}));
    // Leaving early makes the list of hashes too short, which the size check in the test below
    // reports.
    if (w->play.state != world::kPlaying) break;
    if (was_held && !w->companion.held) ++out.throws;
    if (w->slow.on) ++out.slow_frames;
    if (w->player.lives < lives) ++out.deaths;
    lives = w->player.lives;
    // Done before the hash is taken, so the refill is part of the compared state.
    if (w->player.lives < 1) w->player.lives = 3;  // keep the play going
    out.max_score = std::max(out.max_score, w->player.score);
    out.hashes.push_back(world::HashWorld(*w));
  }
  return out;
}

TEST(DeterminismTest, TwoRunsOfTheSameRandomPlayAgreeFrameByFrame) {
  const RunSummary a = RunRandomPlay(7, 6000);
  const RunSummary b = RunRandomPlay(7, 6000);
  ASSERT_EQ(a.hashes.size(), 6000u);
  ASSERT_EQ(b.hashes.size(), a.hashes.size());
  for (size_t f = 0; f < a.hashes.size(); ++f) {
    // Stops at the first frame that differs, which is where the two runs parted.
    ASSERT_EQ(a.hashes[f], b.hashes[f]) << "frame " << f;
  }
  // The play really did the things the hash is meant to cover.
  EXPECT_GT(a.throws, 10);
  // If the play never reached these things, equal hashes would prove little about them.
  EXPECT_GT(a.slow_frames, 50);
  EXPECT_GT(a.deaths, 0);
  EXPECT_GT(a.max_score, 50);

  // A run with other input must end in another world, or the hash would be telling nothing apart.
  const RunSummary c = RunRandomPlay(8, 6000);
  EXPECT_NE(c.hashes.back(), a.hashes.back());
}

TEST(WorldHashTest, EqualWorldsHashEqualAndAnyFieldChangesIt) {
  auto a = std::make_unique<world::World>();
  auto b = std::make_unique<world::World>(*a);
  EXPECT_EQ(world::HashWorld(*a), world::HashWorld(*b));
  b->bullets[5].vx = -0.0f;  // equal to +0 under ==, so the hash agrees too
  ASSERT_TRUE(*a == *b);
  // A hash over raw bytes would fail here, since the two zeros differ in their sign bit.
  EXPECT_EQ(world::HashWorld(*a), world::HashWorld(*b));
  const uint64_t base = world::HashWorld(*a);
  struct Case {
    const char* what;
    void (*change)(world::World&);
  };
  // Each change touches a single field and gives it a value other than its starting one. A new
  // part of the world needs a row here, or nothing shows that the hash covers it.
  const Case cases[] = {
      {"bullet", [](world::World& w) { w.bullets[200].timer = 1; }},
      {"effect", [](world::World& w) { w.effects[3].initial_life = 1; }},
      {"enemy", [](world::World& w) { w.enemies[63].dying = 1; }},
      {"scenery", [](world::World& w) { w.scenery[9].z = 1; }},
      {"player", [](world::World& w) { w.player.charge_full = true; }},
      {"companion", [](world::World& w) { w.companion.idle = 1; }},
      {"random", [](world::World& w) { world::Rand(w); }},
      {"graze", [](world::World& w) { w.graze_cadence = 1; }},
      {"slow", [](world::World& w) { w.slow.divider = 1; }},
      {"flash", [](world::World& w) { w.flash.timer = 1; }},
      {"play", [](world::World& w) { w.play.two_controllers = true; }},
      {"scroll", [](world::World& w) { w.scroll.ease_divider = 1; }},
      {"script", [](world::World& w) { w.script.line_wait = 1; }},
      {"boss 1", [](world::World& w) { w.boss1.aim7 = 0.5f; }},
      {"boss 2", [](world::World& w) { w.boss2.summon_timer = 1; }},
      {"input", [](world::World& w) { w.input.rows[1].previous[4] = 1; }},
  };
  for (const Case& c : cases) {
    auto changed = std::make_unique<world::World>(*a);
    c.change(*changed);
    EXPECT_NE(world::HashWorld(*changed), base) << c.what;
    // Equality is checked alongside the hash, so a field left out of either one is caught.
    EXPECT_FALSE(*changed == *a) << c.what;
  }
}

TEST(WorldDumpTest, DumpListsOccupiedSlotsOrCountsByType) {
  auto w = std::make_unique<world::World>();
  w->play.state = world::kPlaying;
  w->play.stage = 2;
  w->player.score = 1234;
  world::FireBullet(*w, 10.5f, 20.25f, 1, 0, world::kBulletRound);
  world::FireBullet(*w, 11, 21, 1, 0, world::kBulletRound);
  world::SpawnHomingShot(*w, 1, 2, 0);
  w->enemies[4] = MakeEnemy(300, 200, 7, 6);

  std::string full;
  world::AppendWorldJson(*w, full, false);
  // Searching backwards from position 0 is a test for how the text starts. It starts with a comma
  // because the dump is appended inside an object that is already open.
  EXPECT_EQ(full.rfind(",\"play_state\":0,\"stage\":2", 0), 0u) << full;
  EXPECT_NE(full.find("\"score\":1234"), std::string::npos);
  EXPECT_NE(full.find("{\"i\":0,\"type\":3,\"x\":10.500,\"y\":20.250"), std::string::npos) << full;
  EXPECT_NE(full.find("\"target\":-1"), std::string::npos);
  // The first entry listed is slot 4, so free slots are left out and each record carries its own
  // index.
  EXPECT_NE(full.find("\"enemies\":[{\"i\":4,\"type\":7"), std::string::npos) << full;
  EXPECT_NE(full.find("\"companion\":{"), std::string::npos);
  EXPECT_NE(full.find("\"slow_motion\":{\"on\":false"), std::string::npos);

  std::string brief;
  world::AppendWorldJson(*w, brief, true);
  // The brief form maps each type to its count: one homing shot of type 2 and two round bullets of
  // type 3.
  EXPECT_NE(brief.find("\"bullets\":{\"2\":1,\"3\":2}"), std::string::npos) << brief;
  EXPECT_NE(brief.find("\"effects\":{}"), std::string::npos) << brief;
  EXPECT_NE(brief.find("\"enemies\":{\"7\":1}"), std::string::npos) << brief;
}

TEST(WorldDumpTest, FullDumpWritesEveryPartInItsShape) {
  auto w = std::make_unique<world::World>();
  w->slow = {.on = true, .divider = 2};
  w->random_state = 7;
  w->graze_cadence = 3;
  // The last bullet slot is marked so that its text can be checked together with the closing
  // bracket and the start of the effects.
  w->bullets[255].target = 9;
  w->input.rows[0].x = -1;
  w->input.rows[0].held[0] = 1;
  w->input.rows[1].previous[4] = 1;
  std::string out;
  world::AppendWorldJsonFull(*w, out);
  // Records as objects, value parts as bare values, in the walk's order.
  EXPECT_EQ(out.rfind(",\"play\":{\"play_state\":2,\"stage_number\":0,", 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find("\"two_controller_mode\":false},\"slow_motion\":{\"on\":true,\"frame_divider\":2},"
                     "\"freeze_flash\":{\"active\":false,\"timer\":0},\"random_state\":7,"
                     "\"graze_cadence_counter\":3,\"player\":{\"x\":120,"),
            std::string::npos);
  // A table as one object per slot, the last slot closing its array before
  // the next part.
  EXPECT_NE(out.find(",\"bullets\":[{\"x\":0,"), std::string::npos);
  EXPECT_NE(out.find("\"timer\":0,\"target\":9}],\"effects\":[{"), std::string::npos);
  // Array fields as arrays, the input rows as the last table.
  const std::string input =
      ",\"polled_input\":[{\"x\":-1,\"y\":0,\"held\":[1,0,0,0,0],\"previous\":[0,0,0,0,0]},"
      "{\"x\":0,\"y\":0,\"held\":[0,0,0,0,0],\"previous\":[0,0,0,0,1]}]";
  // Keeps the subtraction below from wrapping around when the output is too short.
  ASSERT_GE(out.size(), input.size());
  EXPECT_EQ(out.substr(out.size() - input.size()), input);
}

TEST(WorldFieldsTest, TheWalkGoesPartByPartAndSlotBySlot) {
  const auto w = std::make_unique<world::World>();
  // Starting at -1 makes the first field visited count as a new part with slot 0.
  int part = -1, slot = -1;
  std::vector<int> slots_seen(world::kWorldParts, 0);
  world::ForEachWorldField(*w, [&](const world::FieldAt& at, const auto&) {
    ASSERT_GE(at.part, part) << "parts out of order";
    if (at.part != part || at.slot != slot) {
      // A new part must begin at slot 0, and within a part the slot may only rise by one: after
      // slot 4 comes 5, or slot 0 of a later part.
      ASSERT_EQ(at.slot, at.part == part ? slot + 1 : 0) << world::kWorldPartTable[at.part].name;
      slots_seen[at.part] += 1;
    }
    part = at.part;
    slot = at.slot;
    ASSERT_NE(at.name, nullptr);
  });
  // The checks inside the walk would let a skipped part pass; here it shows up as 0 slots seen.
  for (int p = 0; p < world::kWorldParts; ++p)
    EXPECT_EQ(slots_seen[p], world::kWorldPartTable[p].slots) << world::kWorldPartTable[p].name;
  EXPECT_EQ(part, world::kWorldParts - 1);
}

}  // namespace
