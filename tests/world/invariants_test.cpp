// The world's invariant check: a world the game made passes, and each kind of
// broken rule is reported with the field that broke it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "world/invariants.h"
#include "world/play.h"

namespace {

using world::CheckWorldInvariants;
using world::InvariantContext;

// Starts a play with the given lives. The same number has to go to the check as start_lives, which
// sets the upper limit for player.lives.
std::unique_ptr<world::World> StartedWorld(int lives) {
  auto w = std::make_unique<world::World>();
  world::StartPlay(*w, 1, 99, lives);
  return w;
}

// An empty Why() means that no rule is broken. A world that was only constructed, with no play
// started, has to pass too.
TEST(WorldInvariants, AWorldAsTheGameMakesItPasses) {
  const auto fresh = std::make_unique<world::World>();
  EXPECT_EQ(CheckWorldInvariants(*fresh).Why(), "");
  // A play, fire held, the craft moving: frame after frame it keeps to them.
  auto w = StartedWorld(2);
  // Lives outside the loop because previous must carry the buttons of the frame before; it is
  // copied before held is overwritten.
  platform::InputState feed;
  for (int f = 0; f < 2000; ++f) {
    feed.rows[0].previous = feed.rows[0].held;
    // The first button is down for 60 of every 90 frames, the second for one frame in 300, the
    // third for 5 in 200, so presses, holds and releases overlap in changing ways.
    feed.rows[0].held = {uint8_t(f % 90 < 60), uint8_t(f % 300 == 7), uint8_t(f % 200 < 5), 0, 0};
    feed.rows[0].y = (f / 40) % 2 ? 1 : -1;
    (void)world::UpdatePlay(*w, feed);
    ASSERT_EQ(CheckWorldInvariants(*w, {.start_lives = 2}).Why(), "") << "frame " << f;
  }
}

TEST(WorldInvariants, EachBrokenRuleIsNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    // Searched for inside the report, so a row may give just the start of the message or add the
    // permitted range.
    const char* expected;
    std::function<void(world::World&)> breakIt;
    int start_lives = 2;
  };
  // The float rows use values that are not finite; many others go one step past a limit, such as
  // target 64 where enemy slots end at 63. nextafter gives the first float above 128, which shows
  // that 128 is the exact limit. Lives 4 with extend_index 1 shows the limit growing by one per
  // extend: 2 + 1 = 3.
  const Case cases[] = {
      {"bullets[3].vx = nan", [&](world::World& w) { w.bullets[3].vx = nan; }},
      {"enemies[63].x = inf", [&](world::World& w) { w.enemies[63].x = inf; }},
      {"scenery[0].w = -inf", [&](world::World& w) { w.scenery[0].w = -inf; }},
      {"player.charge = nan", [&](world::World& w) { w.player.charge = nan; }},
      {"companion.spin = inf", [&](world::World& w) { w.companion.spin = inf; }},
      {"boss2.aim6 = nan", [&](world::World& w) { w.boss2.aim6 = nan; }},
      {"bullets[7].type = 5", [](world::World& w) { w.bullets[7].type = 5; }},
      {"bullets[7].type = -1", [](world::World& w) { w.bullets[7].type = -1; }},
      {"bullets[0].target = 64", [](world::World& w) { w.bullets[0] = {.type = 2, .target = 64}; }},
      {"enemies[1].type = 10", [](world::World& w) { w.enemies[1].type = 10; }},
      {"effects[255].type = 12", [](world::World& w) { w.effects[255].type = 12; }},
      {"scenery[9].kind = 4", [](world::World& w) { w.scenery[9] = {.active = 1, .kind = 4}; }},
      {"scenery[9].active = 3", [](world::World& w) { w.scenery[9].active = 3; }},
      {"play.state = 5", [](world::World& w) { w.play.state = 5; }},
      {"play.stage = 4 (0 to 3)", [](world::World& w) { w.play.stage = 4; }},
      {"play.stage = -1", [](world::World& w) { w.play.stage = -1; }},
      {"slow.divider = 5", [](world::World& w) { w.slow.divider = 5; }},
      {"flash.timer = 62", [](world::World& w) { w.flash.timer = 62; }},
      {"script.cursor = 512", [](world::World& w) { w.script.cursor = 512; }},
      {"script.counter = 65001", [](world::World& w) { w.script.counter = 65001; }},
      {"player.score = -1", [](world::World& w) { w.player.score = -1; }},
      {"player.gauge = 128.000015", [](world::World& w) { w.player.gauge = std::nextafter(128.0f, 200.0f); }},
      {"player.gauge = -0.5", [](world::World& w) { w.player.gauge = -0.5f; }},
      {"player.charge = 129", [](world::World& w) { w.player.charge = 129; }},
      {"player.lives = 3 (-1 to 2)", [](world::World& w) { w.player.lives = 3; }},
      {"player.lives = -2 (-1 to 2)", [](world::World& w) { w.player.lives = -2; }},
      {"player.lives = 4 (-1 to 3)", [](world::World& w) { w.player.lives = 4; w.player.extend_index = 1; }},
      {"player.extend_index = 6", [](world::World& w) { w.player.extend_index = 6; }},
      {"companion.chain = 9", [](world::World& w) { w.companion.chain = 9; }},
      {"slots.live", [](world::World& w) { w.slots.live = true; }},
  };
  for (const Case& c : cases) {
    auto w = StartedWorld(c.start_lives);
    // Each row gets its own world, and it must pass first, so that the report afterwards comes
    // from breakIt alone.
    ASSERT_EQ(CheckWorldInvariants(*w, {.start_lives = c.start_lives}).Why(), "");
    c.breakIt(*w);
    EXPECT_NE(CheckWorldInvariants(*w, {.start_lives = c.start_lives}).Why().find(c.expected), std::string::npos)
        << "expected " << c.expected << ", got " << CheckWorldInvariants(*w, {.start_lives = c.start_lives}).Why();
  }
}

// The range usually runs from -1 to start_lives plus extend_index; here are its upper end and the
// cases where it does not apply.
TEST(WorldInvariants, LivesFollowTheStartLivesOfThePlay) {
  // Lives 255 plus five extends is within them.
  auto w = StartedWorld(255);
  w->player.extend_index = 5;
  // Exactly at the limit, 255 + 5 = 260.
  w->player.lives = 260;
  EXPECT_EQ(CheckWorldInvariants(*w, {.start_lives = 255}).Why(), "");
  // A damaged option file's -1: the deaths go on below it.
  w = StartedWorld(-1);
  w->player.lives = -40;
  EXPECT_EQ(CheckWorldInvariants(*w, {.start_lives = -1}).Why(), "");
  // The menu's backdrop play keeps the lives it started with while the option changes.
  w = StartedWorld(7);
  world::SetBackdrop(*w);
  // Seven lives would exceed a start value of 0 in an ordinary play, so the pass is due to the
  // backdrop mark.
  EXPECT_EQ(CheckWorldInvariants(*w, {.start_lives = 0}).Why(), "");
  // Unknown start lives: not checked.
  w = StartedWorld(7);
  EXPECT_EQ(CheckWorldInvariants(*w).Why(), "");
}

}  // namespace
