// Recording plays: the file a play leaves, its name, the folder's newest
// hundred, and a recording that allocates nothing while the play runs.
#include "replay/replay_record.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>

#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "support/counting_new.h"
#include "support/files.h"
#include "world/dump.h"
#include "world/play.h"

namespace replay {
namespace {

namespace fs = std::filesystem;
using krv_test::ReadFile;
using krv_test::TempDir;
using krv_test::WriteFile;

TEST(ReplayNames, DateTimeStageAndTheScoreAsShown) {
  setenv("TZ", "UTC", 1);
  tzset();
  // 2026-12-18 21:04:33 UTC
  EXPECT_EQ(ReplayFileName(1797627873, 1, 12345), "2026-12-18_21-04-33_stage1_0123450.krvr");
  EXPECT_EQ(ReplayFileName(1797627873, 2, 123456789), "2026-12-18_21-04-33_stage2_1234567890.krvr");
  struct Case {
    const char* name;
    bool ours;
  } cases[] = {
      {"2026-12-18_21-04-33_stage1_0123450.krvr", true},
      {"2026-12-18_21-04-33_stage2_1234567890.krvr", true},
      {"2026-12-18_21-04-33_stage1_0123450-2.krvr", true},
      {"2026-12-18_21-04-33_stage1_0123450.krvr.tmp", false},
      {"2026-12-18_21-04-33_stage1_012345.krvr", false},
      {"2026-12-18-21-04-33_stage1_0123450.krvr", false},
      {"2026-12-18_21-04-33_stageX_0123450.krvr", false},
      {"2026-12-18_21-04-33_stage1_0123450-.krvr", false},
      {"best.krvr", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsReplayFileName(c.name), c.ours) << c.name;
}

TEST(ReplayFolder, KeepsTheNewestHundredOfItsOwnFilesAndNothingElseIsTouched) {
  TempDir dir;
  const std::string replay = std::string(kReplayMagic, sizeof kReplayMagic) + "rest";
  auto name = [](int i) {
    char n[64];
    std::snprintf(n, sizeof n, "2026-01-%02d_10-00-%02d_stage1_0000000.krvr", 1 + i / 60, i % 60);
    return std::string(n);
  };
  for (int i = 0; i < 103; ++i) WriteFile(dir / name(i), replay);
  // Under a replay's name but not ours: no magic word, a link, a folder.
  WriteFile(dir / "2025-01-01_00-00-00_stage1_0000000.krvr", "a note of the player's");
  WriteFile(dir / "kept-elsewhere", replay);
  fs::create_symlink(dir / "kept-elsewhere", dir.path() / "2025-01-01_00-00-01_stage1_0000000.krvr");
  fs::create_directory(dir.path() / "2025-01-01_00-00-02_stage1_0000000.krvr");
  WriteFile(dir / "my-best-run.krvr", replay);

  PruneReplayFolder(dir.path().string(), kKeptReplays);
  for (int i = 0; i < 103; ++i) EXPECT_EQ(fs::exists(dir / name(i)), i >= 3) << name(i);
  for (const char* other : {"2025-01-01_00-00-00_stage1_0000000.krvr", "kept-elsewhere",
                            "2025-01-01_00-00-02_stage1_0000000.krvr", "my-best-run.krvr"})
    EXPECT_TRUE(fs::exists(dir / other)) << other;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "2025-01-01_00-00-01_stage1_0000000.krvr"));
}

// The folder's replays as a player's machine may hold them: names in one
// zone's local time, times of play in another order.
class ReplayFolderAge : public testing::Test {
 protected:
  // A replay whose play began at `began` (none: of the older format, which
  // keeps no such time), saved under `name` and last written at `written`.
  void Put(const std::string& name, std::optional<int64_t> began, int64_t written) {
    Replay r;
    r.frames = 0;
    r.checks = {ReplayCheck{0, true, 0, {}}, ReplayCheck{0, true, 0, {}}};
    r.started_utc = began;
    WriteFile(dir_ / name, EncodeReplay(r));
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / name).c_str(), times, 0), 0);
  }
  static std::string Name(int day, int i) {
    char n[64];
    std::snprintf(n, sizeof n, "2099-01-%02d_10-00-%02d_stage1_0000000.krvr", day, i);
    return n;
  }
  TempDir dir_;
};

TEST_F(ReplayFolderAge, TheOldestPlaysGoByTheirTimeNeverByTheirNames) {
  // 60 replays whose names run the other way round from their times, and 43
  // of the older format, aged by when they were written.
  constexpr int64_t kThen = 1'800'000'000;
  for (int i = 0; i < 60; ++i) Put(Name(1, 59 - i), kThen + i, kThen + 1'000'000);
  for (int i = 0; i < 43; ++i) Put(Name(2, 42 - i), std::nullopt, kThen + 30 + i);  // between the others
  PruneReplayFolder(dir_.path().string(), kKeptReplays);
  // The three oldest: the first three timed plays (named last of the day).
  for (int i = 0; i < 60; ++i) EXPECT_EQ(fs::exists(dir_ / Name(1, 59 - i)), i >= 3) << i;
  for (int i = 0; i < 43; ++i) EXPECT_TRUE(fs::exists(dir_ / Name(2, 42 - i))) << i;
}

TEST_F(ReplayFolderAge, TheReplayJustSavedStaysWhateverItsNameAndTime) {
  // A hundred replays that sort after "now" by name and began after it (a
  // machine in a later zone, a clock once set ahead): today the newest save
  // would be the first to go.
  const int64_t later = static_cast<int64_t>(std::time(nullptr)) + 86'400;
  for (int i = 0; i < kKeptReplays; ++i) Put(Name(3 + i / 60, i % 60), later + i, later);
  Recorder recorder;
  recorder.SetSaving(ReplaySaving::kFolder, dir_.path().string());
  world::World w;
  world::World before = w;
  script::PlayScript script;  // without a script file: nothing loads
  recorder.Begin(before, 1, 0, 2, 1);
  world::StartPlay(w, 1, 0, 2, &script);
  recorder.NoteStarted(w, script.table);
  recorder.End(w);
  ASSERT_FALSE(recorder.LastSaved().empty());
  EXPECT_TRUE(fs::exists(recorder.LastSaved()));
  EXPECT_FALSE(fs::exists(dir_ / Name(3, 0)));  // the oldest of the others went instead
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) count += entry.path().extension() == ".krvr";
  EXPECT_EQ(count, kKeptReplays);
  // Its own time of play is in it.
  Replay saved;
  ASSERT_EQ(ReplayErrorOf(ParseReplay(ReadFile(recorder.LastSaved()).value_or(""), saved)), ReplayError::kNone);
  ASSERT_TRUE(saved.started_utc.has_value());
  EXPECT_LE(std::abs(*saved.started_utc - static_cast<int64_t>(std::time(nullptr))), 5);
}

// The replays that hold a record or that the player keeps are never pruned,
// and they do not count towards the newest hundred: the hundred newest of
// the others stay beside them.
TEST(ReplayFolder, NeverPrunesAProtectedReplayNorCountsIt) {
  TempDir dir;
  const std::string replay = std::string(kReplayMagic, sizeof kReplayMagic) + "rest";
  auto name = [](int i) {
    char n[64];
    std::snprintf(n, sizeof n, "2026-01-%02d_10-00-%02d_stage1_0000000.krvr", 1 + i / 60, i % 60);
    return std::string(n);
  };
  for (int i = 0; i < 110; ++i) WriteFile(dir / name(i), replay);
  // The oldest (a record), one in the middle (kept) and two of the newest.
  const std::vector<std::string> protected_names = {name(0), name(50), name(108), name(109), "gone.krvr"};
  PruneReplayFolder(dir.path().string(), kKeptReplays, protected_names);
  int left = 0;
  for (int i = 0; i < 110; ++i) {
    const bool is_protected = i == 0 || i == 50 || i == 108 || i == 109;
    // 106 unprotected files: the six oldest of them go.
    const bool expected = is_protected || i > 6;
    EXPECT_EQ(fs::exists(dir / name(i)), expected) << name(i);
    left += fs::exists(dir / name(i)) ? 1 : 0;
  }
  EXPECT_EQ(left, kKeptReplays + 4);
}

// A play recorded as the scene manager records it (tests run without the
// archive, so the play runs without its script).
class RecordedPlay : public testing::Test {
 protected:
  // Runs `frames` updates of a stage-1 play, a picture before each second
  // one, fire held.
  void Play(world::World& w, int frames) {
    world::World before = w;
    recorder_.Begin(before, 1, 4321, 3, 2);
    world::StartPlay(w, 1, 4321, 3, &script_);
    recorder_.NoteStarted(w, script_.table);
    platform::InputState in;
    for (int f = 0; f < frames; ++f) {
      if (f % 2 == 1) recorder_.NotePicture();
      in.rows[0].previous = in.rows[0].held;
      in.rows[0].held[0] = 1;
      in.rows[0].x = (f / 50) % 2 ? 1 : -1;
      (void)world::UpdatePlay(w, in, &script_);
      recorder_.NoteFrame(w.input, w);
    }
  }
  TempDir dir_;
  Recorder recorder_;
  script::PlayScript script_;  // without a script file: nothing loads
};

TEST_F(RecordedPlay, TheFileHoldsThePlayAndItsChecks) {
  const std::string path = dir_ / "one.krvr";
  recorder_.SetSaving(ReplaySaving::kFile, path);
  world::World w;
  w.boss1.spiral_angle = 42.5f;  // a working value an earlier fight left
  w.random_state = 777;
  Play(w, 130);
  recorder_.End(w);
  EXPECT_EQ(recorder_.LastSaved(), path);
  Replay r;
  const platform::Status parsed = ParseReplay(ReadFile(path).value_or(""), r);
  ASSERT_TRUE(parsed.Ok()) << parsed.Why();
  EXPECT_EQ(r.stage, 1);
  EXPECT_EQ(r.clock, 4321u);
  EXPECT_EQ(r.start_lives, 3);
  EXPECT_EQ(r.pacing_mode, 2);
  EXPECT_EQ(r.start_random, 777u);
  EXPECT_EQ(r.start.world.boss1.spiral_angle, 42.5f);
  EXPECT_EQ(r.frames, 130u);
  ASSERT_EQ(r.drawn.size(), 130u);
  EXPECT_EQ(r.drawn[0], 0);  // the picture before the first update was the menu's
  EXPECT_EQ(r.drawn[1], 1);
  EXPECT_EQ(r.drawn[2], 0);
  ASSERT_EQ(r.checks.size(), 4u);  // start, 60, 120, end
  EXPECT_EQ(r.checks[3].frame, 130u);
  EXPECT_EQ(r.checks[3].hash, world::HashWorld(w));
  EXPECT_EQ(r.checks[3].parts, world::HashWorldParts(w));
  platform::InputState last;
  ASSERT_TRUE(UnpackInputRows(r.rows.back(), last));
  EXPECT_TRUE(last == w.input);

  // Only the first play goes into the file.
  Play(w, 10);
  EXPECT_FALSE(recorder_.Recording());
}

// A replay that cannot be saved says so, naming the file as text: a control
// character in its name is shown escaped, never sent to the terminal.
TEST_F(RecordedPlay, AFailedSaveNamesTheFileEscaped) {
  const std::string path = dir_ / "no\x1b]0;such\x07/one.krvr";
  recorder_.SetSaving(ReplaySaving::kFile, path);
  world::World w;
  Play(w, 10);
  testing::internal::CaptureStderr();
  recorder_.End(w);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(recorder_.LastSaved().empty());
  EXPECT_NE(err.find("cannot save the replay " + (dir_ / "no\\x1b]0;such\\x07/one.krvr")), std::string::npos) << err;
  EXPECT_EQ(err.find('\x1b'), std::string::npos);
  EXPECT_EQ(err.find('\x07'), std::string::npos);
}

// The window losing the focus pauses the play from outside its input; the
// replay keeps where, and plays it back there.
TEST_F(RecordedPlay, APauseFromOutsideTheInputPlaysBack) {
  const std::string path = dir_ / "paused.krvr";
  recorder_.SetSaving(ReplaySaving::kFile, path);
  world::World w;
  recorder_.Begin(w, 1, 99, 2, 1);
  world::StartPlay(w, 1, 99, 2, &script_);
  recorder_.NoteStarted(w, script_.table);
  platform::InputState in;
  for (int f = 0; f < 200; ++f) {
    if (f == 50) {
      world::PausePlay(w);
      recorder_.NoteOutsidePause();
    }
    in.rows[0].previous = in.rows[0].held;
    in.rows[0].held = {1, 0, 0, 0, f == 120 ? uint8_t{1} : uint8_t{0}};  // P again at 120 resumes
    in.rows[0].y = f % 40 < 20 ? 1 : -1;
    (void)world::UpdatePlay(w, in, &script_);
    recorder_.NoteFrame(w.input, w);
  }
  recorder_.End(w);
  Replay r;
  ASSERT_EQ(ReplayErrorOf(ParseReplay(ReadFile(path).value_or(""), r)), ReplayError::kNone);
  EXPECT_EQ(r.outside_pauses, (std::vector<uint32_t>{50}));
  for (const bool keep_pause : {true, false}) {
    if (!keep_pause) r.outside_pauses.clear();
    ReplayPlayback playback(r);
    world::World again;
    render::SceneCounters counters;
    playback.Start(again, script_);
    while (!playback.Done()) (void)playback.Step(again, script_, counters);
    EXPECT_EQ(playback.FirstMismatch() == nullptr, keep_pause) << (playback.FirstMismatch() ? playback.FirstMismatch()->part + " " + std::to_string(playback.FirstMismatch()->frame) : "");
  }
}

// A play of a script shorter than one loaded before it: the slots past its
// end keep what the longer script left (the play can read them). The replay
// keeps them, and its playback has the very table the play had, whatever
// the table it plays back into held before.
TEST_F(RecordedPlay, TheTableALongerScriptLeftPlaysBackWhole) {
  const std::string stage = world::StageScriptFileOf(1).name;
  std::string longer, other;
  for (int i = 0; i < 60; ++i)
    longer += "9999:WAIT:" + std::to_string(i) + ":" + std::to_string(-3 * i) + ":left:right" + std::to_string(i) + "\n";
  for (int i = 0; i < 90; ++i) other += "9999:OTHER:" + std::to_string(i + 1) + ":x" + std::to_string(i) + "\n";
  WriteFile(dir_ / "longer.txt", longer);
  WriteFile(dir_ / "other.txt", other);
  WriteFile(dir_ / "play.txt", "30:EF_CHAPTER\n:7:no keyword\n2000:WAIT\n");
  const std::string path = dir_ / "after.krvr";
  recorder_.SetSaving(ReplaySaving::kFile, path);
  world::World w;
  script_.ReadInstead(stage, dir_ / "longer.txt");
  world::StartPlay(w, 1, 0, 2, &script_);  // an earlier play, not recorded
  script_.ReadInstead(stage, dir_ / "play.txt");
  Play(w, 90);
  const auto played = std::make_unique<script::ScriptTable>(script_.table);
  recorder_.End(w);
  ASSERT_EQ(script::TextOf(played->lines[0].texts[0]), "EF_CHAPTER");
  ASSERT_EQ(script::TextOf(played->lines[59].texts[2]), "right59");  // the longer script's
  Replay r;
  ASSERT_EQ(ReplayErrorOf(ParseReplay(ReadFile(path).value_or(""), r)), ReplayError::kNone);
  for (const char* before : {"", "other.txt", "longer.txt"}) {
    SCOPED_TRACE(before);
    auto script = std::make_unique<script::PlayScript>();
    world::World again;
    if (*before != '\0') {
      script->ReadInstead(stage, dir_ / before);
      world::StartPlay(again, 1, 0, 2, script.get());
    }
    script->ReadInstead(stage, dir_ / "play.txt");
    ReplayPlayback playback(r);
    render::SceneCounters counters;
    playback.Start(again, *script);
    EXPECT_TRUE(script->table == *played);
    while (!playback.Done()) (void)playback.Step(again, *script, counters);
    EXPECT_EQ(playback.FirstMismatch(), nullptr);
  }
}

TEST_F(RecordedPlay, PlaysGoIntoTheFolderUnderTheirNames) {
  recorder_.SetSaving(ReplaySaving::kFolder, dir_ / "replays");
  world::World w;
  Play(w, 20);
  w.player.score = 4242;
  recorder_.End(w);
  Play(w, 20);
  recorder_.End(w);  // the same second: both files kept
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path() / "replays")) names.push_back(e.path().filename());
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& n : names) EXPECT_TRUE(IsReplayFileName(n)) << n;
  EXPECT_TRUE(names[0].find("_stage1_0042420") != std::string::npos || names[1].find("_stage1_0042420") != std::string::npos);
}

TEST_F(RecordedPlay, ASaveThatCannotBeMadeLeavesNothingAndTheGameGoesOn) {
  WriteFile(dir_ / "replays", "a file where the folder would be");
  recorder_.SetSaving(ReplaySaving::kFolder, dir_ / "replays");
  world::World w;
  Play(w, 20);
  recorder_.End(w);
  EXPECT_EQ(recorder_.LastSaved(), "");
  EXPECT_EQ(ReadFile(dir_ / "replays").value_or(""), "a file where the folder would be");
}

TEST_F(RecordedPlay, AFrameOfRecordingAllocatesNothing) {
  recorder_.SetSaving(ReplaySaving::kFile, dir_ / "x.krvr");
  world::World w;
  Play(w, 10);
  krv_test::g_allocations_here = 0;
  krv_test::g_counting_here = true;
  for (int f = 0; f < 5000; ++f) {
    recorder_.NotePicture();
    recorder_.NoteFrame(w.input, w);
  }
  krv_test::g_counting_here = false;
  EXPECT_EQ(krv_test::g_allocations_here, 0);
  recorder_.End(w);
}

}  // namespace
}  // namespace replay
