/*
 * Takes the companion through throw, flight, bounces, catch and control by a second controller. A
 * test feeds one frame of input before it updates, because the updates read the fed buttons. Frame
 * updates the player and then the companion, while tests that place the companion by hand mostly
 * call UpdateCompanion alone. The cooldown separates throw and catch, and the bounce count decides
 * when a flight is spent.
 */
#include <cmath>

#include "platform/sound.h"
#include "world/companion.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

using world_test::CountSound;
using world_test::Held;

class CompanionTest : public world_test::WorldTest {
 protected:
  void Reset() override {
    WorldTest::Reset();
    w().player.x = 300;
    w().player.y = 240;
    // Called once the player is in place. The cooldown is then cleared so that a test can throw on
    // its first frame.
    world::ResetCompanion(w());
    w().companion.cooldown = 0;
  }
  // A frame of the player and the companion, as a playing frame runs them.
  void Frame(const Held& row0, const Held& row1 = {}) {
    Feed(row0, row1);
    world::UpdatePlayer(w());
    world::UpdateCompanion(w());
  }
};

// Steering gives the direction and the speed is 12, so a diagonal has 12 / sqrt(2) = 8.485 on each
// axis. The throw also puts the chain back from 5 to 1.
TEST_F(CompanionTest, ThrowGoesAtTwelveAlongTheSteeringOrStraightRight) {
  struct Case {
    Held held;
    float vx, vy;
  };
  const float d = 12.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{.b2 = true}, 12, 0},
      {{.x = 1, .y = 1, .b2 = true}, d, d},
      {{.y = -1, .b2 = true}, 0, -12},
  };
  for (const Case& c : cases) {
    Reset();
    w().companion.chain = 5;
    Frame(c.held);
    const world::Companion& k = w().companion;
    ASSERT_FALSE(k.held);
    // The velocity after gravity has acted once.
    EXPECT_NEAR(k.vx, c.vx, 1e-4);
    EXPECT_NEAR(k.vy, c.vy + 0.035f, 1e-4);
    EXPECT_EQ(k.face, 2);
    EXPECT_EQ(k.chain, 1);
    EXPECT_EQ(k.cooldown, 14);  // 15, then one processed frame
    EXPECT_EQ(CountSound(platform::kSoundJump), 1);
  }
}

TEST_F(CompanionTest, ThrowKicksTheCraftBackWithARandomBiasRightAndDown) {
  // The two draws of the throw, from the game's generator worked by hand:
  // state * 214013 + 2531011, bits 16 to 30, as fractions of 32767.
  uint32_t state = w().random_state;
  // Works on a copy of the state taken before the updates, so the test also pins the order: the
  // first draw goes to x, the second to y. One extra draw before the throw would shift both.
  // Unsigned arithmetic wraps at 32 bits, which the sequence needs.
  auto draw = [&state] {
    state = state * 214013u + 2531011u;
    return float((state >> 16) & 0x7FFF) / 32767.0f;
  };
  const float r1 = draw();
  const float r2 = draw();
  Feed({.b2 = true});
  world::UpdatePlayer(w());
  world::UpdateCompanion(w());
  // A straight throw at 12: push x = -(12 / 1.3 - 2) - r1 = -7.2307692 - r1,
  // push y = -(0 / 1.3 - 2) - r2 = 2 - r2; a bias of 1 to 2 right and down
  // besides the kick against the throw.
  EXPECT_NEAR(w().player.push_x, -7.2307692f - r1, 1e-5);
  EXPECT_NEAR(w().player.push_y, 2.0f - r2, 1e-5);
  EXPECT_GE(w().player.push_x, -8.2307692f);
  EXPECT_LE(w().player.push_x, -7.2307692f);
  EXPECT_GE(w().player.push_y, 1.0f);
  EXPECT_LE(w().player.push_y, 2.0f);
}

TEST_F(CompanionTest, InactiveCraftCannotThrow) {
  w().player.invuln = 150;
  Frame({.b2 = true});
  EXPECT_TRUE(w().companion.held);
}

TEST_F(CompanionTest, CooldownOfFifteenBetweenThrowAndCatchEvenInContact) {
  Frame({.b2 = true});
  ASSERT_FALSE(w().companion.held);
  int frames = 1;
  // Release and keep the companion on the catch spot.
  while (!w().companion.held && frames < 100) {
    w().companion.x = w().player.x + 20;
    w().companion.y = w().player.y;
    w().companion.vx = w().companion.vy = 0;
    Frame({});
    ++frames;
  }
  EXPECT_EQ(frames, 16);  // the catch comes 15 processed frames after the throw
  EXPECT_LE(w().companion.face, 1);

  // And the earliest throw after the catch.
  frames = 0;
  while (w().companion.held && frames < 100) {
    // Button 2 stays down through these frames, so the throw on the fifteenth needs no fresh
    // press, just an expired cooldown.
    Frame({.b2 = true});
    ++frames;
  }
  EXPECT_EQ(frames, 15);
}

TEST_F(CompanionTest, CatchGivesThePlayerThePushAndNeedsTheButtonReleased) {
  w().companion.held = false;
  // The catch spot is 20 pixels right of the player, and 31.5 is just inside the reach of 32 on
  // both axes. Reach is tested before the move: after adding 2.6 the companion would be 34.1 off
  // and missed.
  w().companion.x = w().player.x + 20 + 31.5f;
  w().companion.y = w().player.y - 31.5f;
  w().companion.vx = 2.6f;
  w().companion.vy = -1.3f;
  Feed({.b2 = true});
  world::UpdateCompanion(w());
  EXPECT_FALSE(w().companion.held);  // still holding button 2

  w().companion.x = w().player.x + 20 + 31.5f;
  w().companion.y = w().player.y - 31.5f;
  Feed({});
  world::UpdateCompanion(w());
  EXPECT_TRUE(w().companion.held);
  EXPECT_NEAR(w().player.push_x, 2.6f / 1.3f, 1e-3);
  EXPECT_FLOAT_EQ(w().companion.x, w().player.x + 40);

  // 32 pixels off on one axis is out of reach.
  w().companion.held = false;
  w().companion.cooldown = 0;
  w().companion.x = w().player.x + 20 + 32.0f;
  w().companion.y = w().player.y;
  w().companion.vx = w().companion.vy = 0;
  Feed({});
  world::UpdateCompanion(w());
  EXPECT_FALSE(w().companion.held);
}

TEST_F(CompanionTest, ThreeBouncesSoundThenItWeakensAndShowsSpent) {
  w().companion.held = false;
  w().companion.y = 240;
  w().companion.vy = 0;
  std::vector<int> sounds_after, bounces_after;
  bool active_after_third = true;
  // Each pass starts beyond the wall limit of 616, which forces one bounce per update. After the
  // third the companion is no longer active, but the spent face waits for the fourth, where the
  // count also stops.
  for (int b = 1; b <= 5; ++b) {
    w().companion.x = 630;
    w().companion.vx = 5;
    Feed({});
    world::UpdateCompanion(w());
    sounds_after.push_back(CountSound(platform::kSoundJump));
    bounces_after.push_back(w().companion.bounces);
    if (b == 3) active_after_third = world::IsCompanionActive(w());
    if (b == 3) {
      EXPECT_NE(w().companion.face, 3);
    }
    if (b == 4) {
      EXPECT_EQ(w().companion.face, 3);
    }
  }
  EXPECT_EQ(sounds_after, (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(bounces_after, (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_FALSE(active_after_third);
  EXPECT_FLOAT_EQ(w().companion.x, 616);
  EXPECT_NEAR(w().companion.vx, -3.5f, 1e-5);
}

// The wall and the floor are both crossed in one update. The wall turns vx into -0.7 and the floor
// then keeps 0.97 of that.
TEST_F(CompanionTest, CornerHitCountsTwoBouncesAndTheFloorSlowsTheRoll) {
  w().companion.held = false;
  w().companion.x = 630;
  w().companion.y = 470;
  w().companion.vx = 1;
  w().companion.vy = 1;
  Feed({});
  world::UpdateCompanion(w());
  EXPECT_EQ(w().companion.bounces, 2);
  EXPECT_NEAR(w().companion.vx, -0.7f * 0.97f, 1e-5);
  EXPECT_FLOAT_EQ(w().companion.y, 456);
}

TEST_F(CompanionTest, RestingOnTheFloorItStopsRolling) {
  w().companion.held = false;
  w().companion.x = 300;
  w().companion.y = 456;
  w().companion.vx = 1;
  w().companion.vy = 0;
  for (int f = 0; f < 2000; ++f) {
    Feed({});
    world::UpdateCompanion(w());
  }
  // Exact zero needs a cut-off: 2000 multiplications by 0.97 would still leave about 3.5e-27 of
  // the speed.
  EXPECT_EQ(w().companion.vx, 0.0f);
  EXPECT_EQ(w().companion.bounces, 4);
  EXPECT_EQ(w().companion.face, 3);
  EXPECT_NEAR(w().companion.y, 456, 0.1);
}

// A velocity of (30, 40) has length 50 and is scaled by 20 / 50 to (12, 16). Gravity is added
// after the limit, hence 16.035.
TEST_F(CompanionTest, SpeedIsLimitedToTwenty) {
  w().companion.held = false;
  w().companion.x = 300;
  w().companion.y = 200;
  w().companion.vx = 30;
  w().companion.vy = 40;
  Feed({});
  world::UpdateCompanion(w());
  EXPECT_NEAR(w().companion.vx, 12.0f, 1e-4);
  EXPECT_NEAR(w().companion.vy, 16.0f + 0.035f, 1e-4);
}

TEST_F(CompanionTest, TwoControllerModeThrowsSteersAndForcesBounces) {
  w().play.two_controllers = true;
  // Row 0's button 2 no longer throws.
  Frame({.b2 = true});
  EXPECT_TRUE(w().companion.held);
  Frame({}, {.x = -1, .y = -1, .b2 = true});
  ASSERT_FALSE(w().companion.held);
  const float d = 12.0f / std::sqrt(2.0f);
  // Row 1's steering sets the direction of the throw and also adds 0.1 per axis in the same frame,
  // with gravity on top for y.
  EXPECT_NEAR(w().companion.vx, -d - 0.1f, 1e-4);
  EXPECT_NEAR(w().companion.vy, -d - 0.1f + 0.035f, 1e-4);

  // Idle counter: one forced bounce per 301 processed frames, held or free.
  Reset();
  w().play.two_controllers = true;
  w().companion.idle = 0;
  for (int f = 0; f < 301; ++f) {
    Feed({});
    world::UpdateCompanion(w());
  }
  EXPECT_EQ(w().companion.bounces, 1);
  EXPECT_EQ(w().companion.idle, 0);
  EXPECT_EQ(CountSound(platform::kSoundJump), 0);
}

// The value is 2^(chain - 1), so chain 5 gives 16. Chain 0 counts like 1 instead of giving a half.
TEST_F(CompanionTest, ChainValueIsTwoToTheMultiplierLessOne) {
  struct Case {
    int chain, value;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 16}, {8, 128}};
  for (const Case& c : cases) {
    w().companion.chain = c.chain;
    EXPECT_EQ(world::CompanionChainValue(w()), c.value) << c.chain;
  }
}

}  // namespace
