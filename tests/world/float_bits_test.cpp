// The world's float results pinned to their exact bits, so that a change of
// evaluation (double where float is meant, a fused multiply-add, x87
// arithmetic) shows at once: replays and golden runs rely on every machine
// computing the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "world/bullets.h"
#include "world/companion.h"
#include "world/effects.h"
#include "world_fixture.h"

namespace {

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

class FloatBitsTest : public world_test::WorldTest {};

TEST_F(FloatBitsTest, HomingStepSpinAndPopupsGiveTheSameBitsEverywhere) {
  // A homing shot with no enemy to chase steers toward (6400, 240).
  world::SpawnHomingShot(w(), 100.0f, 200.0f, 0.3f);
  ASSERT_EQ(w().bullets[0].type, world::kBulletHoming);
  for (int f = 0; f < 3; ++f) world::UpdateBullets(w());
  EXPECT_EQ(Bits(w().bullets[0].vx), 0x40815436u) << w().bullets[0].vx;
  EXPECT_EQ(Bits(w().bullets[0].vy), 0x3fd6b3fau) << w().bullets[0].vy;
  EXPECT_EQ(Bits(w().bullets[0].x), 0x42db0be1u) << w().bullets[0].x;

  // A companion in flight turns with its speed.
  w().companion.held = false;
  w().companion.cooldown = 10;
  w().companion.vx = 7.3f;
  w().companion.vy = -3.1f;
  for (int f = 0; f < 4; ++f) {
    Feed({});
    world::UpdateCompanion(w());
  }
  EXPECT_EQ(Bits(w().companion.spin), 0x3f86c796u) << w().companion.spin;
  EXPECT_EQ(Bits(w().companion.vy), 0xc03d70a2u) << w().companion.vy;

  // A score popup's drift comes from a random angle.
  world::SeedRandom(w(), 77);
  world::SpawnScorePopup(w(), 300.0f, 100.0f, 50);
  const world::Effect& popup = w().effects[0];
  EXPECT_EQ(Bits(popup.vx), 0x3fdc81b9u) << popup.vx;
  EXPECT_EQ(Bits(popup.vy), 0xbf820c95u) << popup.vy;
}

}  // namespace
