// The stages as the scripted player meets them: stage 1 stays clearable by a
// player who dodges what it sees, and a craft that never moves is not doomed
// at the start.
#include <gtest/gtest.h>

#include <string>

#include "pilot.h"
#include "platform/backend.h"
#include "support/files.h"

namespace {

std::string Stage(int n) {
  return krv_test::ReadFile(std::string(KRV_SOURCE_DIR) + "/data/stage" + std::to_string(n) + ".txt").value_or("");
}

constexpr int kStageLimit = 6 * 60 * 60;

TEST(ScriptedPlayer, ClearsStage1WithTheDefaultLives) {
  platform::UseBackend(platform::Backend::Headless);
  const std::string stage = Stage(1);
  ASSERT_FALSE(stage.empty());
  for (uint32_t clock : {0u, 37u, 74u}) {  // the play's seed, and with it every random choice
    const pilot::Figures f = pilot::PlayStage(stage, 1, pilot::Style::kReactive, kStageLimit, clock);
    EXPECT_TRUE(f.ClearedWith(2)) << "seed " << clock << ": " << f.deaths.size() << " deaths";
    EXPECT_GT(f.boss_frame, 0) << clock;
  }
}

TEST(ScriptedPlayer, StandingStillSurvivesTheStartAndKeepsALifeThroughTheFirstMinute) {
  platform::UseBackend(platform::Backend::Headless);
  const std::string stage = Stage(1);
  const pilot::Figures f = pilot::PlayStage(stage, 1, pilot::Style::kStill, 60 * 60, 0);
  ASSERT_EQ(f.frames, 60 * 60);
  if (!f.deaths.empty()) {
    EXPECT_GT(f.deaths[0], 20 * 60) << f.causes[0];
  }
  // Two spare lives: the third death would end the play.
  EXPECT_LT(f.deaths.size(), 3u);
  // A first enemy bullet comes early, not after half a minute of nothing.
  EXPECT_GE(f.first_enemy_bullet, 0);
  EXPECT_LT(f.first_enemy_bullet, 10 * 60);
}

}  // namespace
