// What a play earns: the main menu's closed items opening, and the ten best
// plays of each stage in their order.
#include "screens/progress.h"

#include <gtest/gtest.h>

namespace {

using screens::PlayOutcome;
using screens::PlayResult;
using screens::Progress;

// A play counts as recorded exactly when a replay name is given, so the default empty name stands
// for a play whose replay was not written. Whether a boss appeared is left at its default, and
// tests that need it set it afterwards.
PlayResult Play(int stage, int32_t score, PlayOutcome outcome = PlayOutcome::kGameOver, std::string replay = "") {
  PlayResult play;
  play.stage = stage;
  play.recorded = !replay.empty();
  play.entry.score = score;
  play.entry.outcome = outcome;
  play.entry.replay = std::move(replay);
  return play;
}

// Stages count from 1 and the record lists from 0, so stage 1 reads records[0]. Stage 0 would wrap
// to a huge index and must not be passed.
std::vector<int32_t> Scores(const Progress& p, int stage) {
  std::vector<int32_t> scores;
  for (const screens::RecordEntry& e : p.records[size_t(stage - 1)]) scores.push_back(e.score);
  return scores;
}

TEST(Progress, AFreshFolderKeepsTheThreeItemsClosed) {
  const Progress fresh;
  for (const bool has_stage3 : {false, true}) {
    for (int item = 0; item < 6; ++item) {
      const bool earned_item = item >= 2 && item <= 4;
      EXPECT_EQ(screens::IsMenuItemOpen(fresh, item, has_stage3), !earned_item) << item;
    }
  }
  // Stages 0 and 4 are asked as well, so numbers just outside 1 to 3 have to answer false too.
  for (int stage = 0; stage <= 4; ++stage) EXPECT_FALSE(screens::CanPractise(fresh, stage)) << stage;
}

TEST(Progress, EachKindOfPlayOpensItsItem) {
  struct Case {
    const char* name;
    PlayResult play;
    bool has_stage3;
    std::array<bool, 3> open;  // items 2 (stage 3), 3 (practice), 4 (replays)
  };
  PlayResult boss1 = Play(1, 10);
  boss1.boss_appeared = true;
  PlayResult boss2_unrecorded = Play(2, 10);
  boss2_unrecorded.boss_appeared = true;
  const Case cases[] = {
      {"a recorded play opens the shelf", Play(1, 10, PlayOutcome::kLeft, "a.krvr"), true, {false, false, true}},
      {"a play whose replay was not written does not", Play(1, 10), true, {false, false, false}},
      {"a boss seen opens practice", boss1, true, {false, true, false}},
      {"in stage 2 too", boss2_unrecorded, true, {false, true, false}},
      {"stage 1 cleared is not enough for stage 3", Play(1, 10, PlayOutcome::kCleared), true, {false, false, false}},
      {"stage 2 cleared opens stage 3", Play(2, 10, PlayOutcome::kCleared), true, {true, false, false}},
      {"but not before the game has one", Play(2, 10, PlayOutcome::kCleared), false, {false, false, false}},
      {"stage 2 lost does not", Play(2, 10, PlayOutcome::kGameOver), true, {false, false, false}},
  };
  for (const Case& c : cases) {
    // Progress accumulates over plays, so each case starts from a fresh one; otherwise an item
    // opened by an earlier case would still be open here.
    Progress p;
    screens::NoteFinishedPlay(p, c.play);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screens::IsMenuItemOpen(p, 2 + i, c.has_stage3), c.open[size_t(i)]) << c.name << ", item " << 2 + i;
  }
  // The practice item opens for a boss met in any one stage, but the choice within it is per
  // stage: meeting the boss of stage 2 leaves stage 1 closed.
  Progress p;
  screens::NoteFinishedPlay(p, boss2_unrecorded);
  EXPECT_FALSE(screens::CanPractise(p, 1));
  EXPECT_TRUE(screens::CanPractise(p, 2));
}

TEST(Progress, KeepsTheTenBestOfEachStageBestFirst) {
  Progress p;
  const int32_t scores[] = {50, 10, 90, 30, 70, 20, 80, 40, 60, 100};
  // The result is the rank counted from 1, with 0 for a play that did not enter. While the list
  // has room even a low score gets a rank: 10 comes second after 50.
  for (const int32_t s : scores) EXPECT_GT(screens::NoteFinishedPlay(p, Play(1, s)), 0);
  EXPECT_EQ(Scores(p, 1), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
  EXPECT_TRUE(p.records[1].empty());  // stage 2 has its own

  struct Case {
    int32_t score;
    int rank;
  };
  const Case cases[] = {
      {5, 0},     // below the tenth: not entered
      {10, 0},    // equal to the tenth: the earlier play keeps it
      {55, 6},    // between 60 and 50
      {100, 2},   // ties below the best
      {1000, 1},  // the new best
  };
  // The cases share one list and depend on their order. 55 pushes out 10, the second 100 pushes
  // out 20 and 1000 pushes out 30, which leaves 40 as the tenth.
  for (const Case& c : cases) EXPECT_EQ(screens::NoteFinishedPlay(p, Play(1, c.score)), c.rank) << c.score;
  EXPECT_EQ(Scores(p, 1), (std::vector<int32_t>{1000, 100, 100, 90, 80, 70, 60, 55, 50, 40}));
}

TEST(Progress, ATieRanksBelowTheEarlierPlay) {
  Progress p;
  screens::NoteFinishedPlay(p, Play(2, 70, PlayOutcome::kGameOver, "first.krvr"));
  // The second play cleared the stage and the first did not, yet it still ranks second: with equal
  // scores the order of arrival decides, not the outcome.
  EXPECT_EQ(screens::NoteFinishedPlay(p, Play(2, 70, PlayOutcome::kCleared, "second.krvr")), 2);
  // This has to stop the test on failure, because the lines below index both entries.
  ASSERT_EQ(p.records[1].size(), 2u);
  EXPECT_EQ(p.records[1][0].replay, "first.krvr");
  EXPECT_EQ(p.records[1][1].replay, "second.krvr");
}

TEST(Progress, RecordsAndKeptReplaysAreProtected) {
  Progress p;
  // Scores run from 100 to 109 and fill stage 1, so r0 is the worst entry and the next better play
  // drops it.
  for (int i = 0; i < 10; ++i) screens::NoteFinishedPlay(p, Play(1, 100 + i, PlayOutcome::kGameOver, "r" + std::to_string(i) + ".krvr"));
  screens::NoteFinishedPlay(p, Play(2, 1, PlayOutcome::kGameOver, ""));  // no replay: nothing to protect
  EXPECT_TRUE(screens::HoldsRecord(p, "r0.krvr"));
  // A better play pushes the worst out: its replay is an ordinary one again.
  screens::NoteFinishedPlay(p, Play(1, 500, PlayOutcome::kCleared, "best.krvr"));
  EXPECT_FALSE(screens::HoldsRecord(p, "r0.krvr"));
  EXPECT_TRUE(screens::HoldsRecord(p, "best.krvr"));
  // Stage 2 holds an entry with an empty replay name, so a plain comparison of names would wrongly
  // find a match here.
  EXPECT_FALSE(screens::HoldsRecord(p, ""));

  // The result is the state after the toggle: true when the replay is now kept, false when it has
  // been released.
  EXPECT_TRUE(screens::ToggleKept(p, "r0.krvr"));
  EXPECT_TRUE(screens::IsKept(p, "r0.krvr"));
  EXPECT_TRUE(screens::ToggleKept(p, "best.krvr"));  // a record can be kept as well
  std::vector<std::string> names = screens::ProtectedReplays(p);
  EXPECT_EQ(names.size(), 11u);  // ten records and r0, "best" only once
  EXPECT_TRUE(std::find(names.begin(), names.end(), "r0.krvr") != names.end());
  EXPECT_FALSE(screens::ToggleKept(p, "r0.krvr"));
  EXPECT_FALSE(screens::IsKept(p, "r0.krvr"));
  // The earlier list is a copy taken before the release, so it has to be fetched again.
  names = screens::ProtectedReplays(p);
  EXPECT_TRUE(std::find(names.begin(), names.end(), "r0.krvr") == names.end());
}

TEST(Progress, AStageOutsideTheMenusEarnsNothing) {
  for (const int stage : {0, 4, -1}) {
    Progress p;
    // Cleared, recorded and with the boss met, this play would earn something in a valid stage, so
    // only its stage number can hold it back.
    PlayResult play = Play(stage, 10, PlayOutcome::kCleared, "x.krvr");
    play.boss_appeared = true;
    EXPECT_EQ(screens::NoteFinishedPlay(p, play), 0);
    // Comparing the whole progress also catches a change that the returned rank of 0 would not
    // show.
    EXPECT_EQ(p, Progress{}) << stage;
  }
}

}  // namespace
