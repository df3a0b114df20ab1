// What the scene manager keeps of the player's progress: the shelf's lines
// read from the replay folder and the records (their order, and how each
// record's replay stands), and a finished play entering the records with
// its replay waiting for its check.
#include "shell/play_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "replay/replay_file.h"
#include "shell/archive.h"
#include "shell/progress_file.h"
#include "support/files.h"
#include "support/run_dir.h"
#include "world/enemy_types.h"
#include "world/play.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using screens::PlayOutcome;
using screens::RecordCheck;
using screens::RecordEntry;
using screens::ShelfCheck;

// The stored replays are found from the source directory, since the tests themselves work in a
// temporary folder.
const std::string kStored = std::string(KRV_SOURCE_DIR) + "/tests/replays/";

// Unpacks the run archive for each test and makes an empty replays folder in the temporary one.
// The table filled by UnpackArchive is what TearDown hands back to have the files removed.
class PlayRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    ASSERT_TRUE(UnpackArchive(krv_test::kRunArchive.c_str(), unpacked_).Ok());
    fs::create_directory("replays");
  }
  void TearDown() override { RemoveUnpackedFiles(unpacked_); }
  // The stored name is given without its ending, the new one with it. copy_file throws if the new
  // name is already taken, so each name can be put once.
  void Put(const std::string& name, const std::string& stored) {
    fs::copy_file(kStored + stored + ".krvr", "replays/" + name);
  }
  krv_test::InTempDir here_;
  ArchiveTable unpacked_;
};

// Four files belong to records or are kept, one is loose and one is no replay at all. The expected
// order is stage 1's records by rank, stage 2's, then the files no record names, with 3 January
// before 1 January; notes.txt gets no line.
TEST_F(PlayRecordsTest, TheShelfListsTheRecordsFirstThenTheOthersNewestFirst) {
  const std::string best1 = "2027-01-02_20-15-00_stage1_0450210.krvr";
  const std::string flipped = "2027-01-02_20-30-00_stage1_0000100.krvr";
  const std::string other_rules = "2027-01-02_20-40-00_stage2_0000100.krvr";
  const std::string older = "2027-01-01_10-00-00_stage2_0023450.krvr";
  const std::string newer = "2027-01-03_10-00-00_stage1_0012340.krvr";
  Put(best1, "stage1_clear");
  Put(older, "stage2_game_over");
  Put(newer, "stage1_pacing2_left");
  std::string bytes = krv_test::ReadFile(kStored + "stage1_pacing2_left.krvr").value_or("");
  // One flipped bit in the middle leaves the length as it was. The record below still says
  // kPassed, so the kFailed expected on the shelf has to come from the file.
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
  krv_test::WriteFile("replays/" + flipped, bytes);
  replay::Replay r;
  ASSERT_TRUE(replay::ParseReplay(krv_test::ReadFile(kStored + "stage2_game_over.krvr").value_or(""), r).Ok());
  // The replay is parsed, changed and encoded again, so it stays well formed and differs only in
  // its rules digest. That must show as kOtherRules, not as a failed check.
  r.rules_digest += 1;
  krv_test::WriteFile("replays/" + other_rules, replay::EncodeReplay(r));
  krv_test::WriteFile("replays/notes.txt", "the player's own");

  Records records;
  auto& list1 = records.progress.records[0];
  list1.push_back({.score = 45021, .outcome = PlayOutcome::kCleared, .check = RecordCheck::kPassed, .replay = best1});
  // This record has no replay name and the next names a file that is not there. Both must keep
  // their rank and show kMissing with an empty file name.
  list1.push_back({.score = 900, .outcome = PlayOutcome::kLeft, .check = RecordCheck::kPassed, .replay = ""});
  list1.push_back({.score = 800, .outcome = PlayOutcome::kLeft, .check = RecordCheck::kPassed, .replay = "gone.krvr"});
  list1.push_back({.score = 10, .outcome = PlayOutcome::kLeft, .check = RecordCheck::kPassed, .replay = flipped});
  records.progress.records[1].push_back({.score = 10, .check = RecordCheck::kPending, .replay = other_rules});
  records.progress.kept = {older};

  const std::vector<screens::ShelfEntry> lines = ReadShelf(records, "replays");
  struct Want {
    std::string file;
    int stage;
    int rank;
    ShelfCheck check;
    bool kept;
  };
  const Want wants[] = {
      {best1, 1, 1, ShelfCheck::kPassed, false},
      {"", 1, 2, ShelfCheck::kMissing, false},
      {"", 1, 3, ShelfCheck::kMissing, false},
      {flipped, 1, 4, ShelfCheck::kFailed, false},  // a record is never dropped
      {other_rules, 2, 1, ShelfCheck::kOtherRules, false},
      {newer, 1, 0, ShelfCheck::kNone, false},
      {older, 2, 0, ShelfCheck::kNone, true},
  };
  // An ASSERT, because the loop indexes wants by the position in lines.
  ASSERT_EQ(lines.size(), std::size(wants));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].file, wants[i].file);
    EXPECT_EQ(lines[i].stage, wants[i].stage);
    EXPECT_EQ(lines[i].rank, wants[i].rank);
    EXPECT_EQ(lines[i].check, wants[i].check);
    EXPECT_EQ(lines[i].kept, wants[i].kept);
  }
  EXPECT_EQ(lines[0].frames, 23268u);  // read from the file
  // No record names the files on these two lines, so their outcomes can only come from the
  // replays.
  EXPECT_EQ(lines[5].outcome, PlayOutcome::kLeft);
  EXPECT_EQ(lines[6].outcome, PlayOutcome::kGameOver);
}

// Follows one play from BeginEarningPlay through its frames to FinishEarningPlay, then through a
// fresh load and the replay's check. Stage 2 is index 1 in the progress arrays.
TEST_F(PlayRecordsTest, AFinishedPlayEntersWithItsReplayWaitingForItsCheck) {
  const std::string name = "2027-01-03_10-00-00_stage2_0000000.krvr";
  Put(name, "stage2_game_over");
  Records records;
  records.saving = true;
  BeginEarningPlay(records, 2, 3, 1);
  world::World w;
  world::StartPlay(w, 2, 0, 3, nullptr);
  NoteEarningFrame(records, w);
  EXPECT_FALSE(records.boss_seen);
  // Any slot will do for the boss: the frame before had none and left boss_seen false, so the
  // change is due to this type alone.
  w.enemies[5].type = world::kBossSecond;
  NoteEarningFrame(records, w);
  EXPECT_TRUE(records.boss_seen);
  w.player.score = 777;
  world::SetGameOver(w);
  // The list was empty, so the play enters in first place. The call also clears earning, which is
  // why the same call again returns 0 and queues no second check.
  EXPECT_EQ(FinishEarningPlay(records, w, "replays/" + name), 1);
  EXPECT_FALSE(records.earning);
  EXPECT_EQ(FinishEarningPlay(records, w, "replays/" + name), 0) << "a play is noted once";
  EXPECT_TRUE(records.progress.replays_open);
  EXPECT_TRUE(records.progress.boss_seen[1]);
  const RecordEntry& e = records.progress.records[1].front();
  EXPECT_EQ(e.score, 777);
  EXPECT_EQ(e.outcome, PlayOutcome::kGameOver);
  EXPECT_EQ(e.start_lives, 3);
  EXPECT_EQ(e.replay, name);
  EXPECT_EQ(e.check, RecordCheck::kPending);
  ASSERT_EQ(records.to_check, std::vector<std::string>{name});
  // Saved at once: a fresh load finds it, still waiting for its check.
  Records loaded;
  // The queue is compared apart from progress: the load has to fill to_check again from the record
  // still marked kPending.
  LoadRecords(loaded, true);
  EXPECT_EQ(loaded.progress, records.progress);
  EXPECT_EQ(loaded.to_check, std::vector<std::string>{name});
  // The checks run a slice a frame and write their outcome.
  for (int frame = 0; frame < 10 && !records.to_check.empty(); ++frame) StepRecordChecks(records);
  // An empty to_check is not taken to mean the check has ended; ten more steps let one in hand
  // finish. The outcome must then stand both in memory and in the saved file.
  for (int frame = 0; frame < 10; ++frame) StepRecordChecks(records);
  EXPECT_EQ(records.progress.records[1].front().check, RecordCheck::kPassed);
  EXPECT_EQ(LoadProgress().records[1].front().check, RecordCheck::kPassed);
}

}  // namespace
}  // namespace shell
