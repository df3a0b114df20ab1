// The check of a record's replay in slices beside the game: each way a
// replay can stand (good, a byte changed, gone, other rules), and a slice
// leaving the game's own script table, drawing counters, sounds and music
// as they were.
#include "replay/record_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "platform/music_headless.h"
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "render/game_scene.h"
#include "script/hooks.h"
#include "shell/archive.h"
#include "support/files.h"
#include "support/run_dir.h"

namespace replay {
namespace {

namespace fs = std::filesystem;

// 1960 updates of stage 2 ending in a game over.
const std::string kStored = std::string(KRV_SOURCE_DIR) + "/tests/replays/stage2_game_over.krvr";

class RecordCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    ASSERT_TRUE(shell::UnpackArchive(krv_test::kRunArchive.c_str(), unpacked_).Ok());
    bytes_ = krv_test::ReadFile(kStored).value_or("");
    ASSERT_FALSE(bytes_.empty());
  }
  void TearDown() override { shell::RemoveUnpackedFiles(unpacked_); }

  RecordCheckState Run(const std::string& path, int* slices = nullptr) {
    RecordCheck check;
    check.Begin(path);
    int n = 0;
    while (!check.Done() && n < 100) {
      check.Step(kRecordCheckSlice);
      ++n;
    }
    if (slices != nullptr) *slices = n;
    return check.State();
  }

  krv_test::InTempDir here_;
  std::string bytes_;
  shell::ArchiveTable unpacked_;
};

TEST_F(RecordCheckTest, EachWayAReplayCanStand) {
  krv_test::WriteFile("good.krvr", bytes_);
  std::string flipped = bytes_;
  flipped[bytes_.size() / 2] = char(flipped[bytes_.size() / 2] ^ 0x10);
  krv_test::WriteFile("flipped.krvr", flipped);
  // A changed input row with the checksum made to fit again: it reads, and
  // plays differently.
  Replay r;
  ASSERT_EQ(ReplayErrorOf(ParseReplay(bytes_, r)), ReplayError::kNone);
  for (size_t f = 100; f < 400; ++f) r.rows[f] &= ~(3u << 5);  // left held for five seconds
  krv_test::WriteFile("played.krvr", EncodeReplay(r));
  krv_test::WriteFile("empty.krvr", "");

  int slices = 0;
  EXPECT_EQ(Run("good.krvr", &slices), RecordCheckState::kPassed);
  EXPECT_EQ(slices, 2) << "1960 updates in slices of " << kRecordCheckSlice;
  EXPECT_EQ(Run("flipped.krvr"), RecordCheckState::kFailed);
  EXPECT_EQ(Run("played.krvr"), RecordCheckState::kFailed);
  EXPECT_EQ(Run("empty.krvr"), RecordCheckState::kFailed);
  EXPECT_EQ(Run("gone.krvr"), RecordCheckState::kMissing);

  // The stage's script changed since the play: other rules, not a failure.
  std::string script = krv_test::ReadFile("stage2.txt").value_or("");
  ASSERT_FALSE(script.empty());
  krv_test::WriteFile("stage2.txt", script + "\n");
  EXPECT_EQ(Run("good.krvr"), RecordCheckState::kOtherRules);
}

TEST_F(RecordCheckTest, ASliceLeavesTheGamesOwnStateAsItWas) {
  krv_test::WriteFile("good.krvr", bytes_);
  // The game's play: another stage's script in its table. (The game's
  // drawing counters are its own record, which a check is never given.)
  world::World shown;
  script::PlayScript game_script;
  world::StartPlay(shown, 1, 0, 2, &game_script);
  const script::ScriptTable table = game_script.table;
  (void)platform::headless::TakeStartedSounds();
  (void)platform::headless::TakeMusicCommands();

  RecordCheck check;
  check.Begin("good.krvr");
  check.Step(500);
  EXPECT_FALSE(check.Done());
  EXPECT_EQ(check.Frames(), 500u);
  EXPECT_TRUE(game_script.table == table) << "the game's script table is its own";
  while (!check.Done()) check.Step(kRecordCheckSlice);
  EXPECT_EQ(check.State(), RecordCheckState::kPassed);
  EXPECT_TRUE(platform::headless::TakeStartedSounds().empty()) << "the check is silent";
  EXPECT_TRUE(platform::headless::TakeMusicCommands().empty()) << "and plays no music";
  EXPECT_TRUE(game_script.table == table);

  // The game's own world still plays on as before, its sounds heard.
  (void)world::UpdatePlay(shown, platform::InputState{});
  world::PlaySound(platform::kSoundClick);
  EXPECT_EQ(platform::headless::TakeStartedSounds(), std::vector<int>{platform::kSoundClick});
}

}  // namespace
}  // namespace replay
