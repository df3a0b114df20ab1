// A play through the platform's own input, on the headless platform:
// the clock seeds the play and the keyboard reaches the craft through the
// input poll of each playing frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "world/bullets.h"
#include "world/dump.h"
#include "world/play.h"
#include "world/world.h"
#include "platform/clock_headless.h"
#include "platform/input_headless.h"

namespace {

using platform::headless::Key;

struct Step {
  int frames;
  std::initializer_list<Key> keys;
};

TEST(PlaySeamTest, KeyboardFliesFiresThrowsCatchesAndSlowsThePlay) {
  platform::UseBackend(platform::Backend::Headless);
  ASSERT_TRUE(platform::InitInput().Ok());
  platform::headless::ReleaseAllKeys();
  platform::headless::SetClock(1000 + 77);
  world::World w;
  world::StartPlay(w, 1, platform::TimeGetTime(), 2);
  EXPECT_EQ(w.random_state, (1000u + 77u) % 256u);

  const Step steps[] = {
      {20, {Key::Right, Key::Z}},  // fly right and fire
      {40, {Key::Up}},
      {5, {Key::C}},       // throw: straight right at 12, the craft kicked back left
      {1, {}},             // release button 2 so that a catch can happen
      {44, {Key::Right}},  // it bounces off the right wall and falls back
      {20, {Key::Down}},   // fly into it
      {4, {Key::X}},   // slow motion
      {30, {}},
  };
  bool fired = false, thrown = false, caught = false, slowed = false;
  float x_after_flight = 0;  // before the throw's random kick
  platform::InputHandOver input;
  for (const Step& s : steps) {
    platform::headless::ReleaseAllKeys();
    for (Key k : s.keys) platform::headless::SetKey(k, true);
    for (int f = 0; f < s.frames; ++f) {
      const bool held_before = w.companion.held;
      platform::ReadInput(input);
      (void)world::UpdatePlay(w, input);
      fired = fired || std::any_of(w.bullets.begin(), w.bullets.end(),
                                   [](const world::Bullet& b) { return b.type == world::kBulletShot; });
      thrown = thrown || (held_before && !w.companion.held);
      caught = caught || (thrown && !held_before && w.companion.held);
      slowed = slowed || w.slow.on;
    }
    if (&s == &steps[0]) x_after_flight = w.player.x;
  }
  EXPECT_EQ(x_after_flight, 120.0f + 20 * 5.0f);
  EXPECT_LT(w.player.y, 240.0f);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(caught);
  EXPECT_TRUE(slowed);
  EXPECT_LT(w.player.gauge, 64.0f);
  platform::headless::ReleaseAllKeys();
  platform::ShutdownInput();
}

}  // namespace
