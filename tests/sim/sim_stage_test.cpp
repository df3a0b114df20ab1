// krv-sim straight into a play: --stage with a script of the test's own, the
// clock and generator options, the invulnerable aid and the full dump.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"
#include "support/text.h"

namespace {

using krv_test::Lines;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

// The first match of `pattern`'s group 1 in `line`, or "" when none.
std::string Find(const std::string& line, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(pattern))) return "";
  return m[1];
}

// The search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The archive goes into game_, which is passed as --dir, while scripts and dumps live in work_,
// the child's working directory, so relative names such as dump.jsonl resolve there. gtest builds
// a new fixture for each test, but runs within one test share both folders and write the same dump
// file.
class SimStage : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body; without it copy_file would throw on a
    // missing archive.
    ASSERT_TRUE(std::filesystem::exists(kRunArchive));
    std::filesystem::copy_file(kRunArchive, game_ / "data.prs");
  }
  // Runs krv-sim in the work folder with DIR and the arguments given.
  krv_test::ProcessResult Run(std::vector<std::string> args) {
    // The program's path has to come first, as RunProcess executes argv[0].
    args.insert(args.begin(), {kSimProgram, "--dir", game_.path().string()});
    return RunProcess(args, work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  }
  std::vector<std::string> Dump() { return Lines(ReadFile(work_ / "dump.jsonl").value_or("")); }
  TempDir game_, work_;
};

TEST_F(SimStage, AStageScriptRunsItsEventsAtTheFramesItGives) {
  WriteFile(work_ / "test.txt",
            "# music and the banner in the first step, a spawn 60 steps on, a scroll change 29 later\n"
            "1:PLAY_MUSIC:stage1.ogg\n"
            "0:EF_CHAPTER\n"
            "60:HANIWA_1:600:240:-1:0\n"
            "30:BG_VX:60:1\n");
  // The number that opens a script line is a wait: 1 puts the music in frame 0, 0 keeps the banner
  // in that same frame, 60 puts the spawn in frame 59, and 30 puts the scroll change in frame 88,
  // 29 frames after the spawn.
  const auto r = Run({"--stage", "1", "--script", "test.txt", "--frames", "100", "--dump", "dump.jsonl"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Dump();
  ASSERT_EQ(lines.size(), 100u);
  // Frame 0 is the play's first update: the script's first step.
  EXPECT_EQ(Find(lines[0], R"("music":(\[[^\]]*\]))"), R"(["open:stage1.ogg","play"])");
  // Two lines have run, so the cursor, counted from 0, stands on the spawn line.
  EXPECT_EQ(Find(lines[0], R"("script":(\{[^}]*\}))"), R"({"cursor":2,"line_wait":1,"counter":1})");
  EXPECT_EQ(Find(lines[0], R"("effects":\[(\{"i":0,"type":10)[,}])"), R"({"i":0,"type":10)");
  for (int f = 0; f < 100; ++f) {
    const std::string& line = lines[f];
    // Ties the line's index to its frame number, so the bounds 59 and 88 below really are frames.
    ASSERT_EQ(Find(line, R"(^\{"frame":(\d+),)"), std::to_string(f));
    EXPECT_EQ(Find(line, R"("scene":(\d+))"), "1") << f;
    EXPECT_EQ(Find(line, R"("play_state":(\d+),"stage":1,)"), "0") << f;
    EXPECT_EQ(Find(line, R"("enemies":\[(\{"i":0,"type":3)[,}])").empty(), f < 59) << f;
    // BG_VX counts in hundredths here: 60 becomes 0.600, in place of the 0.300 that held until
    // then.
    EXPECT_EQ(Find(line, R"("x_target":([-0-9.]+))"), f < 88 ? "0.300" : "0.600") << f;
  }
}

TEST_F(SimStage, TheClockSeedsThePlayAndRngSetsTheStateBeforeIt) {
  WriteFile(work_ / "test.txt", "1:TOHU_1\n1:\\RND:5\n");
  // Returns the rng field of the first dumped frame. The script and the other options stay the
  // same from call to call, so a difference between two results comes from `extra`.
  auto first_rng = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--stage", "1", "--script", "test.txt", "--frames", "3", "--dump", "dump.jsonl"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = Run(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lines = Dump();
    return lines.empty() ? std::string() : Find(lines[0], R"("rng":(\d+))");
  };
  const std::string seed44 = first_rng({"--clock", "44"});
  // Two empty strings would compare equal below, so a missing field must stop the test here.
  ASSERT_FALSE(seed44.empty());
  EXPECT_EQ(first_rng({"--clock", "300"}), seed44);  // 300 modulo 256
  EXPECT_NE(first_rng({"--clock", "45"}), seed44);
  // The state before the play does not reach past the seeding, but the
  // play's first scenery is drawn from it.
  EXPECT_EQ(first_rng({"--clock", "44", "--rng", "0x12345678"}), seed44);
  // Compares the whole first line, hash included, because --rng shows in the scenery and not in
  // the state left after seeding.
  auto first_hash = [&](const std::string& rng) {
    const auto r = Run({"--stage", "1", "--frames", "1", "--clock", "44", "--rng", rng, "--hash", "--dump", "dump.jsonl"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lines = Dump();
    return lines.empty() ? std::string() : lines[0];
  };
  // The same number, once in decimal and once in hexadecimal.
  EXPECT_EQ(first_hash("305419896"), first_hash("0x12345678"));
  EXPECT_NE(first_hash("1"), first_hash("2"));
}

TEST_F(SimStage, InvulnerableKeepsTheTimerAtOneOrMore) {
  const auto r = Run({"--stage", "1", "--frames", "400", "--invulnerable", "--dump", "dump.jsonl"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Dump();
  ASSERT_EQ(lines.size(), 400u);
  for (const std::string& line : lines) {
    // The pattern lets a minus sign through, so a negative timer fails as a number; if the field
    // were missing, std::stoi would throw on the empty string and fail the test.
    ASSERT_GE(std::stoi(Find(line, R"("invuln":(-?\d+))")), 1) << line.substr(0, 80);
  }
}

TEST_F(SimStage, FullDumpsEverySlotOfEveryTableWithExactFloats) {
  // The dot in 600.5 is dropped on loading, so the table below holds 6005. The last line's name is
  // two raw bytes, which the dump writes as one escape per byte, not as one character.
  WriteFile(work_ / "test.txt", "1:PLAY_MUSIC:stage1.ogg\n1:HANIWA_1:600.5:240:-1:0\n0:\x82\xa0:b\n");
  const auto r = Run({"--stage", "1", "--script", "test.txt", "--frames", "2", "--full", "--dump", "dump.jsonl"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Dump();
  ASSERT_EQ(lines.size(), 2u);
  const std::string& line = lines[1];
  // One name that only each table's records carry, once per slot.
  EXPECT_EQ(Count(line, "\"target\":"), 256);             // bullets
  EXPECT_EQ(Count(line, "\"initial_life\":"), 256);       // effects
  EXPECT_EQ(Count(line, "\"dying_flag\":"), 64);          // enemies
  EXPECT_EQ(Count(line, "\"scenery_type\":"), 256);       // scenery
  // Only three lines were loaded, yet all 512 slots are written.
  EXPECT_EQ(Count(line, "{\"numbers\":["), 512);          // script lines
  // From here on the names lie outside the tables, so each is expected once.
  EXPECT_EQ(Count(line, "\"slow_motion_release_counter\":"), 1);
  EXPECT_EQ(Count(line, "\"idle_counter\":"), 1);
  EXPECT_EQ(Count(line, "\"aim_angle_7\":"), 1);
  EXPECT_EQ(Count(line, "\"summon_timer\":"), 1);
  EXPECT_EQ(Count(line, "\"graze_cadence_counter\":"), 1);
  EXPECT_EQ(Count(line, "\"line_wait_counter\":"), 1);
  // The script table as loaded: numbers, texts, a Shift-JIS byte pair.
  EXPECT_EQ(Find(line, R"("script_table":\[(\{[^}]*\},\{[^}]*\},\{[^}]*\}))"),
            R"({"numbers":[1,0,0,0,0,0],"texts":["PLAY_MUSIC","stage1.ogg",""]},)"
            R"({"numbers":[1,6005,240,-1,0,0],"texts":["HANIWA_1","",""]},)"
            R"({"numbers":[0,0,0,0,0,0],"texts":["\u0082\u00a0","b",""]})");
  // The player at its start, in the shortest exact form.
  EXPECT_EQ(Find(line, R"("player":\{("x":[^,]*,"y":[^,]*),)"), R"("x":120,"y":240)");
}

TEST_F(SimStage, BadStageOptionsExitWith2) {
  ASSERT_EQ(mkdir((work_ / "folder.txt").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((work_ / "pipe.txt").c_str(), 0600), 0);  // nobody writes: it must not be waited on
  // A script that exists, so the case of --script without --stage cannot fail for want of the
  // file.
  WriteFile(work_ / "ok.txt", "1:TOHU_1\n");
  // 4294967296 is 2^32, one more than 32 bits can hold, and the g in 0x1g is no hexadecimal digit.
  const std::vector<std::vector<std::string>> cases = {
      {"--stage", "10", "--frames", "1"},
      {"--stage", "-1", "--frames", "1"},
      {"--stage", "one", "--frames", "1"},
      {"--script", "ok.txt", "--frames", "1"},  // --script needs --stage
      {"--stage", "1", "--script", "missing.txt", "--frames", "1"},
      {"--stage", "1", "--script", "folder.txt", "--frames", "1"},
      {"--stage", "1", "--script", "pipe.txt", "--frames", "1"},
      {"--stage", "1", "--full", "--brief", "--frames", "1"},
      {"--clock", "-1", "--frames", "1"},
      {"--clock", "4294967296", "--frames", "1"},
      {"--rng", "0x1g", "--frames", "1"},
      {"--rng", "", "--frames", "1"},
  };
  for (const auto& args : cases) {
    const auto r = Run(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    // RunProcess gives -1 for a child ended by a signal and 127 for one it could not start, so 2
    // tells a refusal from both.
    EXPECT_EQ(r.exit_code, 2) << joined;
    EXPECT_NE(r.err.find("krv-sim: "), std::string::npos) << joined << r.err;
  }
}

}  // namespace
