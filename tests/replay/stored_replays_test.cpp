// Stored replays: plays recorded through the front-end as a player makes
// them, kept in tests/replays and played back to the frame by every test
// run. Each NAME.input there is a krv-sim input file with three lines of
// its own: "# krv-sim: ..." (the run's other arguments), optionally
// "# option.cfg: B0 ... B8" (the nine bytes of the run folder's option
// file), and "# expect: stage=S end=E pacing=P two=T" (what the play is).
// NAME.krvr is the replay `make replays` (KRV_REPLAYS_UPDATE=1) recorded
// from it; a change meant to alter plays records them again, in the same
// commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;

const fs::path kReplayDir = fs::path(KRV_SOURCE_DIR) / "tests" / "replays";
const std::string kSim = std::string(KRV_RUN_DIR) + "/krv-sim";
const std::string kArchive = std::string(KRV_RUN_DIR) + "/data.prs";

bool Updating() {
  const char* v = std::getenv("KRV_REPLAYS_UPDATE");
  return v != nullptr && std::string(v) == "1";
}

std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kReplayDir, ec))
    if (e.path().extension() == ".input") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The words after `mark` on the first line that starts with it.
std::vector<std::string> MarkedWords(const std::string& text, const std::string& mark) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(mark, 0) != 0) continue;
    std::istringstream words(line.substr(mark.size()));
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  return {};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Records NAME.krvr from NAME.input, as `make replays` does.
void Record(const std::string& name) {
  const fs::path input = kReplayDir / (name + ".input");
  const std::string text = ReadFile(input.string()).value_or("");
  TempDir game, work;
  fs::copy_file(kArchive, game / "data.prs");
  const std::vector<std::string> option = MarkedWords(text, "# option.cfg:");
  if (!option.empty()) {
    std::string bytes;
    for (const std::string& b : option) bytes.push_back(static_cast<char>(std::stoi(b)));
    WriteFile(game / "option.cfg", bytes);
  }
  std::vector<std::string> argv = {kSim, "--dir", game.path().string()};
  for (const std::string& w : MarkedWords(text, "# krv-sim:")) argv.push_back(w);
  argv.insert(argv.end(), {"--input", input.string(), "--record", (kReplayDir / (name + ".krvr")).string()});
  const auto r = RunProcess(argv, work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
  std::printf("recorded %s.krvr\n", name.c_str());
}

std::string StateName(int32_t state) {
  switch (state) {
    case 0: return "playing";
    case 1: return "game_over";
    case 3: return "clear";
    case 4: return "paused";
    default: return std::to_string(state);
  }
}

TEST(StoredReplays, PlayBackToTheFrame) {
  const std::vector<std::string> names = StoredNames();
  ASSERT_FALSE(names.empty()) << kReplayDir;
  if (Updating())
    for (const std::string& name : names) Record(name);
  std::vector<std::string> argv = {kSim, "--verify"};
  for (const std::string& name : names) argv.push_back((kReplayDir / (name + ".krvr")).string());
  TempDir work;
  const auto r = RunProcess(argv, work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err
                            << "\nIf the change of behaviour is meant, `make replays` records them again; commit "
                               "them with the change and say why.";
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), names.size()) << r.out;
  for (size_t i = 0; i < names.size(); ++i) EXPECT_NE(lines[i].find(": OK ("), std::string::npos) << lines[i];
}

// Each replay is the play its input says, and together they hold both
// stages, a game over, a clear, logic in pairs and two controllers.
TEST(StoredReplays, AreThePlaysTheirInputsDescribe) {
  std::map<std::string, int> seen;
  for (const std::string& name : StoredNames()) {
    const std::string text = ReadFile((kReplayDir / (name + ".input")).string()).value_or("");
    const std::optional<std::string> bytes = ReadFile((kReplayDir / (name + ".krvr")).string());
    ASSERT_TRUE(bytes.has_value()) << name << ".krvr is missing: `make replays` records it";
    replay::Replay recording;
    const platform::Status parsed = replay::ParseReplay(*bytes, recording);
    ASSERT_TRUE(parsed.Ok()) << name << ": " << parsed.Why();
    const std::string got = "stage=" + std::to_string(recording.stage) + " end=" + StateName(recording.final_state) +
                            " pacing=" + std::to_string(recording.pacing_mode) +
                            " two=" + std::to_string(recording.two_controllers ? 1 : 0);
    std::string want;
    for (const std::string& w : MarkedWords(text, "# expect:")) want += (want.empty() ? "" : " ") + w;
    EXPECT_EQ(got, want) << name;
    for (const std::string& w : MarkedWords(got, "")) seen[w] += 1;
    EXPECT_GT(recording.frames, 1000u) << name << ": a play of some length";
  }
  for (const char* need : {"stage=1", "stage=2", "end=game_over", "end=clear", "pacing=2", "two=1"})
    EXPECT_GT(seen[need], 0) << "no stored replay with " << need;
}

class VerifyRun : public testing::Test {
 protected:
  // krv-sim --verify of the files; their names in the output are as given.
  krv_test::ProcessResult Verify(const std::vector<std::string>& files) {
    std::vector<std::string> argv = {kSim, "--verify"};
    argv.insert(argv.end(), files.begin(), files.end());
    return RunProcess(argv, work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  }
  replay::Replay Stored(const std::string& name) {
    replay::Replay r;
    const std::string bytes = ReadFile((kReplayDir / (name + ".krvr")).string()).value_or("");
    EXPECT_EQ(replay::ReplayErrorOf(replay::ParseReplay(bytes, r)), replay::ReplayError::kNone) << name;
    return r;
  }
  TempDir work_;
};

TEST_F(VerifyRun, SaysWhereAPlayStopsMatchingItsRecording) {
  replay::Replay r = Stored("stage2_game_over");
  ASSERT_GT(r.frames, 400u);
  // Fire let go for one frame: the shots and everything after differ.
  platform::InputState in;
  ASSERT_TRUE(replay::UnpackInputRows(r.rows[300], in));
  in.rows[0].held[0] = 0;
  r.rows[300] = replay::PackInputRows(in);
  WriteFile(work_ / "changed.krvr", replay::EncodeReplay(r));
  const auto result = Verify({"changed.krvr"});
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.out.rfind("changed.krvr: differs at frame 360, first in ", 0), 0u) << result.out;
}

TEST_F(VerifyRun, NamesWhatIsWrongWithEachFileAndFailsIfAnyIs) {
  const std::string good = ReadFile((kReplayDir / "stage1_pacing2_left.krvr").string()).value_or("");
  replay::Replay other = Stored("stage1_pacing2_left");
  other.rules_digest += 1;
  WriteFile(work_ / "good.krvr", good);
  WriteFile(work_ / "other.krvr", replay::EncodeReplay(other));
  WriteFile(work_ / "cut.krvr", good.substr(0, good.size() - 100));
  WriteFile(work_ / "text.krvr", "10 Z\n");
  std::string damaged = good;
  damaged[good.size() / 2] ^= 1;
  WriteFile(work_ / "damaged.krvr", damaged);
  fs::create_directory(work_.path() / "folder.krvr");
  const auto r = Verify({"good.krvr", "other.krvr", "cut.krvr", "text.krvr", "damaged.krvr", "folder.krvr",
                         "missing.krvr"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 7u) << r.out;
  const char* want[] = {"good.krvr: OK (",
                        "other.krvr: recorded with other rules",
                        "cut.krvr: a replay that is cut short",
                        "text.krvr: not a replay of this game",
                        "damaged.krvr: a damaged replay (the checksum does not match)",
                        "folder.krvr: a folder",
                        "missing.krvr: no such file"};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(want[i], 0), 0u) << lines[i];

  EXPECT_EQ(Verify({"good.krvr"}).exit_code, 0);
}

TEST_F(VerifyRun, RecordingRefusesWhatNoPlayHas) {
  TempDir game;
  fs::copy_file(kArchive, game / "data.prs");
  const auto r = RunProcess({kSim, "--dir", game.path().string(), "--frames", "10", "--stage", "1",
                             "--invulnerable", "--record", work_ / "x.krvr"},
                            work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("--record does not go with --invulnerable"), std::string::npos) << r.err;
}

// A short run straight into a stage records its play, which plays back; on
// a fixed wall clock the same run records the same bytes, its start time
// the clock's.
TEST_F(VerifyRun, ARecordedRunPlaysBack) {
  WriteFile(work_ / "keys", "0 Z UP\n100 Z DOWN X\n200 P\n204\n260 P\n264 Z\n");
  auto record = [&](const std::string& name) {
    TempDir game;
    fs::copy_file(kArchive, game / "data.prs");
    const auto r = RunProcess({kSim, "--dir", game.path().string(), "--frames", "600", "--stage", "2", "--clock",
                               "77", "--wall-clock", "1798921800", "--input", work_ / "keys", "--record",
                               work_ / name},
                              work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadFile(work_ / name).value_or("");
  };
  const std::string bytes = record("run.krvr");
  const auto v = Verify({"run.krvr"});
  EXPECT_EQ(v.exit_code, 0) << v.out << v.err;
  EXPECT_EQ(v.out, "run.krvr: OK (600 frames)\n");
  replay::Replay parsed;
  ASSERT_TRUE(replay::ParseReplay(bytes, parsed).Ok());
  EXPECT_EQ(parsed.started_utc, std::optional<int64_t>(1798921800));
  EXPECT_EQ(record("again.krvr"), bytes);
}

}  // namespace

namespace {

// Watching (the game's --replay, here through krv-sim's) ends on the world
// the recording ended on, whether each recorded picture is drawn or, at four
// times the speed, most of them are only taken. Fast-forward starts at each
// of four frames, so that the boss caution's draws from the generator fall
// on a picture that is only taken in most of the runs.
TEST_F(VerifyRun, WatchingEndsOnTheRecordedWorldAtEitherSpeed) {
  const std::string name = "stage1_clear";
  const replay::Replay r = Stored(name);
  char end_hash[32];
  std::snprintf(end_hash, sizeof end_hash, "%016llx", static_cast<unsigned long long>(r.checks.back().hash));
  for (const int fast_from : {-1, 0, 1, 2, 3}) {
    TempDir game;
    fs::copy_file(kArchive, game / "data.prs");
    const uint32_t frames = fast_from < 0 ? r.frames : fast_from + (r.frames - fast_from + 3) / 4;
    std::vector<std::string> argv = {kSim, "--dir", game.path().string(), "--frames", std::to_string(frames),
                                     "--replay", (kReplayDir / (name + ".krvr")).string(), "--hash", "--dump",
                                     work_ / "hashes"};
    if (fast_from >= 0) {
      WriteFile(work_ / "fast", std::to_string(fast_from) + " Z\n");
      argv.insert(argv.end(), {"--input", work_ / "fast"});
    }
    const auto run = RunProcess(argv, work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = Lines(ReadFile(work_ / "hashes").value_or(""));
    ASSERT_EQ(lines.size(), frames);
    EXPECT_NE(lines.back().find(end_hash), std::string::npos) << "fast from " << fast_from << ": " << lines.back();
    EXPECT_EQ(run.err.find("played differently"), std::string::npos) << run.err;
  }
}

}  // namespace
