// A boss fight run by a stage script through the play: \EN_WAIT:0 holds the
// clear until the boss's whole death sequence is over, and a second fight of
// the same boss in one program run starts from the values the first left.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "script/hooks.h"
#include "script/loader.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world_fixture.h"

namespace {

class BossStage : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::UseBackend(platform::Backend::Headless);
  }
  void Load(const char* text) {
    script::LoadScriptBytes(w(), script_.table, text);
    w().play.state = world::kPlaying;
  }
  // One play frame with nothing held; the craft is kept out of harm's way.
  void Frame() {
    w().player.invuln = 121;
    (void)world::UpdatePlay(w(), controller_.Next({}), &script_);
  }
  int BossSlot(int type) {
    for (int i = 0; i < world::kEnemySlots; ++i)
      if (w().enemies[i].type == type) return i;
    return -1;
  }
  script::PlayScript script_;
};

TEST_F(BossStage, TheClearWaitsForTheEndOfTheDeathSequence) {
  for (int type : {world::kBossFirst, world::kBossSecond}) {
    SetUp();
    Load(type == world::kBossFirst ? "1:BOSS_1\n\\EN_WAIT:0\n1:CLEAR\n" : "1:BOSS_2\n\\EN_WAIT:0\n1:CLEAR\n");
    Frame();
    const int slot = BossSlot(type);
    ASSERT_GE(slot, 0);
    for (int f = 0; f < 400; ++f) Frame();  // past the entry
    ASSERT_EQ(w().enemies[slot].dying, 0);
    w().enemies[slot].hp = 0;  // brought down: the death sequence starts
    w().enemies[slot].dying = 1;
    int frames = 0;
    while (w().enemies[slot].type == type && frames < 1000) {
      Frame();
      ++frames;
      if (w().enemies[slot].type == type) {
        ASSERT_EQ(w().play.state, world::kPlaying) << type << " frame " << frames;
      }
    }
    // Freeze flashes do not run the enemies; count only the death steps.
    EXPECT_EQ(w().enemies[slot].death_timer, 300) << type;
    EXPECT_EQ(w().player.score, type == world::kBossFirst ? 1600 : 3200);
    // The frame that frees the slot runs the script's step after the enemies:
    // the wait lets go and the clear follows.
    EXPECT_EQ(w().play.state, world::kStageClear) << type;
  }
}

TEST_F(BossStage, ASecondFightKeepsTheWorkingValuesOfTheFirst) {
  Load("1:BOSS_1\n");
  Frame();
  for (int f = 0; f < 2000; ++f) Frame();
  const world::Boss1Work after_first = w().boss1;
  ASSERT_NE(after_first.rest, 0);  // it has fought and rested
  world::ClearEnemies(w());
  Load("1:BOSS_1\n");
  Frame();
  EXPECT_EQ(w().boss1.state, -1);
  EXPECT_EQ(w().boss1.last_attack, -1);
  EXPECT_EQ(w().boss1.rest, after_first.rest);
  EXPECT_EQ(w().boss1.cadence1, after_first.cadence1);
  EXPECT_EQ(w().boss1.cadence4, after_first.cadence4);
  EXPECT_EQ(w().boss1.spiral_angle, after_first.spiral_angle);
}

}  // namespace
