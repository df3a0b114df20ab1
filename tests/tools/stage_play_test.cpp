// The three stages played through from the archive's own scripts by krv-sim, with
// the craft kept alive and an input that holds fire and sweeps the screen:
// the boss comes, the stage is cleared within a bound, and the music runs in
// its order (stage piece, boss piece, silence at the end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

// Fire held throughout, the craft sweeping up and down and from side to side.
std::string SweepInput(int frames) {
  std::string out;
  const char* vertical[] = {"UP", "DOWN"};
  const char* sideways[] = {" LEFT", " RIGHT", ""};
  for (int f = 0, i = 0; f < frames; f += 70, ++i) {
    out += std::to_string(f) + " Z " + vertical[i % 2] + sideways[(i / 2) % 3] + "\n";
  }
  return out;
}

// The music commands of a dump line: the text between "music":[ and ].
std::string MusicOf(const std::string& line) {
  const size_t at = line.find("\"music\":[");
  if (at == std::string::npos) return "";
  const size_t start = at + 9;
  return line.substr(start, line.find(']', start) - start);
}

struct StageRun {
  int boss_frame = -1;
  int clear_frame = -1;
  int credits_frame = -1;
  std::vector<std::string> music;
};

StageRun Play(int stage, int frames) {
  TempDir game, work;
  std::filesystem::copy_file(kRunArchive, game.path() / "data.prs");
  WriteFile(work.path() / "sweep.txt", SweepInput(frames));
  const auto r = RunProcess({kSimProgram, "--dir", game.path().string(), "--stage", std::to_string(stage), "--frames",
                             std::to_string(frames), "--invulnerable", "--brief", "--input", "sweep.txt", "--dump",
                             "run.jsonl"},
                            work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  StageRun run;
  const std::string boss = stage == 2 ? "\"21\":" : "\"20\":";  // stage 3's guardian is the first kind
  const std::string text = ReadFile(work.path() / "run.jsonl").value_or("");
  size_t begin = 0;
  for (int frame = 0; begin < text.size(); ++frame) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    const std::string music = MusicOf(line);
    if (!music.empty()) run.music.push_back(music);
    const size_t enemies = line.find("\"enemies\":{");
    if (run.boss_frame < 0 && enemies != std::string::npos &&
        line.find(boss, enemies) < line.find('}', enemies))
      run.boss_frame = frame;
    if (run.clear_frame < 0 && line.find("\"play_state\":3") != std::string::npos) run.clear_frame = frame;
    if (run.credits_frame < 0 && line.find("\"scene\":0") != std::string::npos) {
      run.credits_frame = frame;
      break;
    }
  }
  return run;
}

TEST(StagePlay, EachStageBringsItsBossAndIsClearedWithItsMusicInOrder) {
  for (int stage : {1, 2, 3}) {
    const StageRun run = Play(stage, 24000);
    const std::string n = std::to_string(stage);
    // Three to five minutes of stage before the boss.
    EXPECT_GT(run.boss_frame, 3 * 60 * 60) << stage;
    EXPECT_LT(run.boss_frame, 5 * 60 * 60) << stage;
    EXPECT_GT(run.clear_frame, run.boss_frame) << stage;
    EXPECT_GT(run.credits_frame, run.clear_frame) << stage;
    EXPECT_EQ(run.music, (std::vector<std::string>{"\"open:stage" + n + ".ogg\",\"play\"", "\"stop\",\"close\"",
                                                   "\"open:boss" + n + ".ogg\",\"play\"", "\"stop\",\"close\""}))
        << stage;
  }
}

// A play of stage 3 is one a replay may hold: recorded, it is read back and
// verified like a replay of the first two stages.
TEST(StagePlay, AReplayOfStage3IsRecordedAndVerified) {
  TempDir game, work;
  std::filesystem::copy_file(kRunArchive, game.path() / "data.prs");
  WriteFile(work.path() / "sweep.txt", SweepInput(1200));
  const auto record = RunProcess({kSimProgram, "--dir", game.path().string(), "--stage", "3", "--frames", "1200", "--input",
                                  "sweep.txt", "--record", "stage3.krvr"},
                                 work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(record.exit_code, 0) << record.err;
  const auto verify = RunProcess({kSimProgram, "--dir", game.path().string(), "--verify", "stage3.krvr"},
                                 work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(verify.exit_code, 0) << verify.out << verify.err;
  EXPECT_NE(verify.out.find("stage3.krvr: OK (1200 frames)"), std::string::npos) << verify.out;
}

}  // namespace
