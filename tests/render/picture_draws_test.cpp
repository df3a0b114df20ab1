// A picture taken without showing it (a replay catching up) does to the
// world and to the drawing's own counters what drawing it does.
#include "scene_fixture.h"
#include "world/effects.h"
#include "world/player.h"

namespace render::testing {
namespace {

class PictureDraws : public SceneTest {};

TEST_F(PictureDraws, MatchWhatDrawingThePictureDoes) {
  struct Case {
    const char* name;
    void (*setup)(world::World&);
  } cases[] = {
      {"a quiet play", [](world::World&) {}},
      {"a caution's first frame, drawing twice from the generator",
       [](world::World& w) {
         w.effects[3] = {.type = world::kEffectBossCaution, .life = 1};
         w.effects[9] = {.type = world::kEffectBossCaution, .life = 1};
       }},
      {"a caution later on", [](world::World& w) { w.effects[0] = {.type = world::kEffectBossCaution, .life = 2}; }},
      {"an invulnerable craft that blinks", [](world::World& w) { w.player.invuln = 50; }},
  };
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 12345u, 0xdeadbeefu}) {  // some seeds pick a rarer strip
      world::World drawn = w_;
      c.setup(drawn);
      drawn.random_state = seed;
      world::World taken = drawn;
      counters_ = {};
      for (int k = 0; k < 3; ++k) DrawGameScene(drawn, 1, counters_);
      const SceneCounters after_drawing = counters_;
      counters_ = {};
      for (int k = 0; k < 3; ++k) TakePictureDraws(taken, counters_);
      EXPECT_TRUE(taken == drawn) << c.name << ", seed " << seed;
      EXPECT_EQ(counters_.blink_toggle, after_drawing.blink_toggle) << c.name;
      EXPECT_EQ(counters_.caution_variant, after_drawing.caution_variant) << c.name;
    }
  }
}

}  // namespace
}  // namespace render::testing
