/*
 * Checks how visual effects are spawned, move, sound and expire. Tests spawn into the table, call
 * UpdateEffects until the slot's type becomes 0 and count the updates that took. Two things reach
 * beyond the effects themselves: spawning draws from the world's random generator, and slow motion
 * changes how often a life counts down.
 */
#include <cmath>

#include "platform/sound.h"
#include "world/effects.h"
#include "world_fixture.h"

namespace {

using world_test::CountEffects;
using world_test::CountSound;

class EffectsTest : public world_test::WorldTest {};

TEST_F(EffectsTest, GivenLifeZeroBecomesRandomOnlyForSparkLikeTypes) {
  struct Case {
    int type;
    bool random;
  };
  const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, true}, {7, true}, {11, false}};
  for (const Case& c : cases) {
    // Forty spawns per type sample the random range of 24 to 56. Clearing brings the new effect
    // back to slot 0, and the last one stays there, which is why the spawn after the loops lands
    // in slot 1.
    for (int i = 0; i < 40; ++i) {
      world::ClearEffects(w());
      world::SpawnEffect(w(), 0, 0, 0, 0, 5, 0, c.type);
      const world::Effect& e = w().effects[0];
      if (c.random) {
        EXPECT_GE(e.life, 24) << c.type;
        EXPECT_LE(e.life, 56) << c.type;
      } else {
        EXPECT_EQ(e.life, 0) << c.type;
      }
      EXPECT_EQ(e.initial_life, e.life);
    }
  }
  world::SpawnEffect(w(), 0, 0, 0, 0, 5, 7, 1);
  EXPECT_EQ(w().effects[1].life, 7);  // a given life stays
}

TEST_F(EffectsTest, SparkBurstSpeedsAndSizesStayInRange) {
  world::SparkBurst(w(), 100, 100, 200, 30, world::kEffectSpark);
  EXPECT_EQ(CountEffects(w(), world::kEffectSpark), 200);
  for (int i = 0; i < 200; ++i) {
    const world::Effect& e = w().effects[i];
    EXPECT_LE(std::hypot(e.vx, e.vy), 38.0 / 8 + 1e-4);
    EXPECT_GE(e.size, 4);
    EXPECT_LE(e.size, 34);
  }
}

// Counts draws by comparing generator states. Five sparks take 15 draws, or 20 in the long burst,
// whose life is drawn too and tripled: 3 * 24 = 72 to 3 * 56 = 168. A different number of draws
// would shift the random values that follow in a play.
TEST_F(EffectsTest, SparkBurstDrawsThreeValuesPerSparkAndLongBurstFour) {
  world::World a = w();
  world::SparkBurst(a, 0, 0, 5, 30, world::kEffectRing);  // ring: no random life draw
  world::World b = w();
  for (int i = 0; i < 15; ++i) world::Rand(b);
  EXPECT_EQ(a.random_state, b.random_state);

  world::World c = w();
  world::LongSparkBurst(c, 0, 0, 5, 30);
  world::World d = w();
  for (int i = 0; i < 20; ++i) world::Rand(d);
  EXPECT_EQ(c.random_state, d.random_state);
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(c.effects[i].life, 72);
    EXPECT_LE(c.effects[i].life, 168);
    EXPECT_EQ(c.effects[i].life % 3, 0);
  }
}

TEST_F(EffectsTest, ScorePopupShowsTenTimesAndRises) {
  world::SpawnScorePopup(w(), 50, 50, 25);
  const world::Effect& e = w().effects[0];
  EXPECT_EQ(e.type, world::kEffectScorePopup);
  EXPECT_EQ(e.size, 250);
  EXPECT_EQ(e.life, 90);
  EXPECT_LT(e.vy, 0.0f);
  EXPECT_GT(e.vx, 0.0f);
  EXPECT_NEAR(std::hypot(e.vx, e.vy), 2.0, 1e-5);
  int frames = 0;
  while (w().effects[0].type != 0 && frames < 200) {
    world::UpdateEffects(w());
    ++frames;
  }
  EXPECT_EQ(frames, 90);
}

TEST_F(EffectsTest, CountingUpTypesLiveTheirFixedTime) {
  struct Case {
    int type, frames;
  };
  const Case cases[] = {{world::kEffectCautionMarker, 61}, {world::kEffectChapter, 241}, {world::kEffectBossCaution, 241}};
  for (const Case& c : cases) {
    Reset();
    world::SpawnEffect(w(), 0, 0, 0, 0, 0, 0, c.type);
    int frames = 0;
    while (w().effects[0].type != 0 && frames < 1000) {
      world::UpdateEffects(w());
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.type;
  }
}

TEST_F(EffectsTest, BossCautionBannerSoundsFiveTimes) {
  world::SpawnEffect(w(), 0, 0, 0, 0, 0, 0, world::kEffectBossCaution);
  std::vector<int> at;
  for (int f = 1; f <= 241; ++f) {
    // Comparing the count around one update tells in which update the sound played. The last comes
    // at 240, one update before the banner ends.
    const int before = CountSound(platform::kSoundCaution);
    world::UpdateEffects(w());
    if (CountSound(platform::kSoundCaution) > before) at.push_back(f);
  }
  EXPECT_EQ(at, (std::vector<int>{1, 60, 120, 180, 240}));
}

// The sizes serve as labels. 255 spawns fill slots 0 to 254 and 999 takes slot 255. With nothing
// free, 998 replaces it there, and slot 254 keeps its own effect.
TEST_F(EffectsTest, FullTableGivesSlot255ToEveryNewEffect) {
  for (int i = 0; i < 255; ++i) world::SpawnEffect(w(), 0, 0, 0, 0, i, 50, world::kEffectRing);
  world::SpawnEffect(w(), 0, 0, 0, 0, 999, 50, world::kEffectBlast);
  world::SpawnEffect(w(), 0, 0, 0, 0, 998, 50, world::kEffectRing);
  EXPECT_EQ(w().effects[255].size, 998);
  EXPECT_EQ(w().effects[254].size, 254);
}

TEST_F(EffectsTest, SlowMotionDriftsAFifthButLivesFiveTimesAsLong) {
  auto travel = [&](bool slow) {
    Reset();
    world::SpawnEffect(w(), 0, 0, 1, 0, 4, 10, world::kEffectRing);
    w().slow.on = slow;
    int frames = 0;
    while (w().effects[0].type != 0) {
      world::UpdateEffects(w());
      // Divider 0 is a processed frame, so life drops on updates 1, 6, 11 and so on. The tenth
      // drop falls on 1 + 9 * 5 = 46, after 46 moves of 0.2, or 9.2 pixels.
      w().slow.divider = (w().slow.divider + 1) % 5;
      ++frames;
    }
    return std::pair{frames, w().effects[0].x};
  };
  const auto [fast_frames, fast_x] = travel(false);
  const auto [slow_frames, slow_x] = travel(true);
  EXPECT_EQ(fast_frames, 10);
  EXPECT_EQ(slow_frames, 46);
  EXPECT_NEAR(fast_x, 10.0f, 1e-4);
  EXPECT_NEAR(slow_x, 46 * 0.2f, 1e-3);
}

// A countdown that removed effects only at exactly 0 after the decrement would step from 0 to -1
// and never end.
TEST_F(EffectsTest, RingGivenNoLifeDoesNotLiveForever) {
  world::SpawnEffect(w(), 0, 0, 0, 0, 4, 0, world::kEffectRing);
  world::UpdateEffects(w());
  EXPECT_EQ(w().effects[0].type, 0);
}

}  // namespace
