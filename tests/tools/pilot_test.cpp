// The stages as the scripted player meets them: stage 1 stays clearable by a
// player who dodges what it sees, and stage 3, the hardest, in some seeds; a
// craft that never moves is not doomed at the start, nothing reaches the
// start point while the chapter banner hides it, a player who only weaves and
// fires lives through the first minute, and no two beams come close enough to
// shut the lane between them.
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

// The third stage is the hardest, with every enemy kind, and a player who
// dodges what it sees still clears it with the default lives in some seeds.
TEST(ScriptedPlayer, Stage3BringsEveryEnemyKindAndIsClearedInSomeSeeds) {
  platform::UseBackend(platform::Backend::Headless);
  const std::string stage = Stage(3);
  ASSERT_FALSE(stage.empty());
  int clears = 0;
  for (uint32_t clock : {0u, 37u, 74u, 111u, 148u, 185u}) {
    const pilot::Figures f = pilot::PlayStage(stage, 3, pilot::Style::kReactive, kStageLimit, clock);
    EXPECT_TRUE(f.cleared) << clock;
    clears += f.ClearedWith(2);
    for (int type = 1; type <= 9; ++type) EXPECT_NE(f.enemy_kinds & (1u << type), 0u) << "type " << type << ", seed " << clock;
    EXPECT_NE(f.enemy_kinds & (1u << 20), 0u) << "the first boss kind, seed " << clock;
  }
  EXPECT_GE(clears, 2);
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

// Every start the play's clock can give, the craft held at the start point
// with fire held and without: nothing comes near it under the banner.
TEST(ScriptedPlayer, NothingReachesTheStartPointUnderTheChapterBanner) {
  platform::UseBackend(platform::Backend::Headless);
  for (int n : {1, 2, 3}) {
    const std::string stage = Stage(n);
    ASSERT_FALSE(stage.empty()) << n;
    for (uint32_t clock = 0; clock < 256; ++clock)
      for (bool fire : {false, true}) {
        const std::string threat = pilot::BannerWindowThreat(stage, n, clock, fire);
        ASSERT_EQ(threat, "") << "stage " << n << ", clock " << clock << (fire ? ", firing" : ", still");
      }
  }
}

// The check itself: a shot aimed at the start point that arrives under the
// banner and a level shot along the lane above it are found; a level shot
// farther off and the aimed shot arriving after the banner are not.
TEST(ScriptedPlayer, TheBannerCheckFindsWhatReachesTheStartLane) {
  platform::UseBackend(platform::Backend::Headless);
  struct Case {
    const char* script;
    bool reaches;
  };
  const Case cases[] = {
      // fires at age 60 (frame 60) from about x 430: arrives near frame 125
      {"1:EF_CHAPTER\n1:TOHU_1:0:20\n", true},
      // a level pair fired near frame 90, 30 pixels above the start point
      {"1:EF_CHAPTER\n1:HANIWA_1:700:210\n", true},
      // the same pair 60 pixels above passes clear of the lane
      {"1:EF_CHAPTER\n1:HANIWA_1:700:180\n", false},
      // the aimed shot of a block that comes two seconds later
      {"1:EF_CHAPTER\n120:TOHU_1:0:20\n", false},
  };
  for (const Case& c : cases) {
    const std::string threat = pilot::BannerWindowThreat(c.script, 1, 0, false);
    EXPECT_EQ(!threat.empty(), c.reaches) << c.script << threat;
  }
}

// In stages 1 and 2 a player who weaves up and down and fires, blind to the
// field, still has a life at the end of the first minute.
TEST(ScriptedPlayer, AFixedWeaveKeepsALifeThroughTheFirstMinute) {
  platform::UseBackend(platform::Backend::Headless);
  for (int n : {1, 2}) {
    const pilot::Figures f = pilot::PlayStage(Stage(n), n, pilot::Style::kWeave, pilot::kFirstMinute, 0);
    ASSERT_EQ(f.frames, pilot::kFirstMinute) << n;
    const int over = f.GameOverFrame(2);
    EXPECT_EQ(over, -1) << "stage " << n << ": the third life lost at " << over / 60.0 << " s";
  }
}

// Two beams in the field at once lie far enough apart for the craft to stand
// between them (a beam and the craft reach 20 pixels each side of its row).
TEST(ScriptedPlayer, NoTwoBeamsCloseOneLane) {
  platform::UseBackend(platform::Backend::Headless);
  for (int n : {1, 2, 3})
    for (uint32_t clock : {0u, 37u}) {
      const pilot::Figures f = pilot::PlayStage(Stage(n), n, pilot::Style::kReactive, kStageLimit, clock);
      if (f.closest_beam_rows >= 0) {
        EXPECT_GE(f.closest_beam_rows, 96) << "stage " << n << ", clock " << clock;
      }
    }
}

}  // namespace
