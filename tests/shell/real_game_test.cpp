// The game on a real (virtual) X display: its window appears and a quit
// request from the system ends it through the full shut-down. Needs
// xvfb-run and xwininfo; skipped without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;

TEST(RealGame, OpensItsWindowAndShutsDownOnQuit) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run") || !std::filesystem::exists("/usr/bin/xwininfo"))
    GTEST_SKIP() << "xvfb-run or xwininfo missing";
  TempDir game_dir, runtime;
  std::filesystem::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  const std::string game = krv_test::kGameProgram;
  // Start the game, wait for its window, report the window's size, then ask
  // it to quit the way the desktop does (SIGTERM, which the game takes as a quit).
  const std::string script =
      "\"$0\" & pid=$!\n"
      "for i in $(seq 300); do\n"
      "  line=$(xwininfo -root -tree | grep '\"Project-KRV\"') && break\n"
      "  sleep 0.1\n"
      "done\n"
      "sleep 1\n"
      "echo \"window: $(xwininfo -root -tree | grep '\"Project-KRV\"')\" >&2\n"
      "kill -TERM $pid\n"
      "wait $pid\n"
      "echo \"exit=$?\" >&2\n";
  // The GL tests start their own server from display 99 on; searching from
  // another number keeps two servers started at the same moment apart.
  std::map<std::string, std::optional<std::string>> env = {
      {"XDG_RUNTIME_DIR", runtime.path().string()}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", std::nullopt}};
#ifdef __SANITIZE_ADDRESS__
  // The system's GL driver is unloaded when the display closes, before the
  // leak check at exit, so its own small leaks come without a library name
  // and cannot be told from the game's; this one run of the real window
  // goes without the leak check (the game's own code is leak-checked in the
  // headless runs).
  env["ASAN_OPTIONS"] = "detect_leaks=0";
#endif
  const auto r = RunProcess({"/usr/bin/xvfb-run", "-a", "-n", "137", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c", script, game},
                            game_dir.path().string(), env);
  EXPECT_NE(r.err.find("exit=0"), std::string::npos) << r.err;
  // The window was there under its title, covering the whole screen even
  // though a bare X server has no window manager to make it full screen.
  EXPECT_NE(r.err.find("window: ") , std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"Project-KRV\": (\"project-krv\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1024x768+0+0"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("All Complete.\n"), std::string::npos) << r.out;
  EXPECT_EQ(ListDir(game_dir.path()), (std::vector<std::string>{"data.prs", "option.cfg"}));
  EXPECT_EQ(ReadFile(game_dir / "option.cfg"), std::string("\x00\x02\x01\x00\x01\x02\x03\x04\x00", 9));
}

}  // namespace
