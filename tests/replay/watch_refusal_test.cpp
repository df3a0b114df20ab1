// A replay given to the game to watch that it cannot play is refused before
// anything is written: exit status 1, a line on standard error saying why
// and the line of the box that says so on a display (a replay opened from
// the desktop has no terminal), the game's folder as it was (nothing
// unpacked, no option.cfg).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "replay/replay_file.h"
#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

namespace fs = std::filesystem;
using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;

// The stored replay of a stage 1 play, changed by `change` and written
// again with a fitting checksum.
template <typename Change>
std::string Changed(Change change) {
  const std::string bytes =
      ReadFile(std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_pacing2_left.krvr").value_or("");
  replay::Replay r;
  EXPECT_EQ(replay::ReplayErrorOf(replay::ParseReplay(bytes, r)), replay::ReplayError::kNone);
  change(r);
  return replay::EncodeReplay(r);
}

TEST(WatchRefusal, EveryRefusedReplayExits1BeforeAnythingIsWritten) {
  TempDir game_dir, files;
  fs::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  WriteFile(files / "other-rules.krvr", Changed([](replay::Replay& r) { r.rules_digest ^= 1; }));
  WriteFile(files / "stage5.krvr", Changed([](replay::Replay& r) { r.stage = 5; }));
  WriteFile(files / "stage0.krvr", Changed([](replay::Replay& r) { r.stage = 0; }));
  WriteFile(files / "text.krvr", "10 Z\n");
  { std::ofstream(files / "huge.krvr", std::ios::binary); }
  ASSERT_EQ(truncate((files / "huge.krvr").c_str(), off_t{3} << 30), 0);  // sparse: takes no disk
  const std::string most = std::to_string(replay::MaxReplayFileBytes());
  const struct {
    std::string file, why;
  } cases[] = {
      {"other-rules.krvr", "the replay was recorded with other rules (game "},
      {"stage5.krvr", "a damaged replay (no such stage: 5 (a play is of stage 1 to "},
      {"stage0.krvr", "a damaged replay (no such stage: 0 (a play is of stage 1 to "},
      {"text.krvr", "not a replay of this game"},
      {"huge.krvr", "a file of 3221225472 bytes, larger than any replay (at most " + most + ")"},
  };
  for (const auto& c : cases) {
    for (const bool operand : {false, true}) {
      const std::string path = files / c.file;
      std::vector<std::string> argv = {krv_test::kGameProgram};
      argv.push_back(operand ? path : "--replay=" + path);
      const krv_test::ProcessResult r = RunProcess(
          argv, game_dir.path().string(), {{"DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
      EXPECT_EQ(r.exit_code, 1) << c.file << ": " << r.err;
      EXPECT_EQ(r.out, "") << c.file;
      EXPECT_EQ(r.err.rfind("project-krv: " + path + ": " + c.why, 0), 0u) << r.err;
      EXPECT_NE(r.err.find("\nProject-KRV: This replay cannot be watched.\n"), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
      EXPECT_EQ(ListDir(game_dir.path()), std::vector<std::string>{"data.prs"}) << c.file;
    }
  }
}

TEST(WatchRefusal, AHugeFileUnderAMemoryLimitIsRefusedNotAnEndOfTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  TempDir game_dir;
  fs::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  { std::ofstream(game_dir / "huge.krvr", std::ios::binary); }
  ASSERT_EQ(truncate((game_dir / "huge.krvr").c_str(), off_t{3} << 30), 0);
  // A relative name, from the folder the game is started in.
  const krv_test::ProcessResult r =
      RunProcess({"/bin/sh", "-c", "ulimit -v 1000000; exec \"$0\" huge.krvr", krv_test::kGameProgram},
                 game_dir.path().string(), {{"DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("project-krv: huge.krvr: a file of 3221225472 bytes, larger than any replay"),
            std::string::npos)
      << r.err;
}

}  // namespace
