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

TEST(RealGame, WindowSizesAreBoundedAndOnlyThePlayersAreKept) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run") || !std::filesystem::exists("/usr/bin/xwininfo") ||
      !std::filesystem::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "xvfb-run, xwininfo or xdotool missing";
  TempDir game_dir;
  std::filesystem::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  // run NAME [RESIZE] ARGS...: starts the game, says the window's size,
  // resizes it as the player would when RESIZE is not '-', quits it as the
  // desktop does, and says what settings.cfg keeps of the size.
  const std::string script =
      "run() {\n"
      "  name=$1 resize=$2; shift 2\n"
      "  \"$game\" \"$@\" 2> \"$name.err\" & pid=$!\n"
      "  for i in $(seq 300); do\n"
      "    xwininfo -root -tree | grep -q '\"Project-KRV\"' && break\n"
      "    sleep 0.05\n"
      "  done\n"
      "  sleep 0.5\n"
      "  id=$(xwininfo -root -tree | sed -n 's/^ *\\(0x[0-9a-f]*\\) \"Project-KRV\".*/\\1/p' | head -n 1)\n"
      "  echo \"$name size: $(xwininfo -id $id | sed -n 's/^ *-geometry \\([0-9x]*\\).*/\\1/p')\"\n"
      "  if [ \"$resize\" != - ]; then xdotool windowsize $id ${resize%x*} ${resize#*x}; sleep 0.5; fi\n"
      "  kill -TERM $pid; wait $pid\n"
      "  echo \"$name saved: $(grep '^window_size' settings.cfg 2>/dev/null)\"\n"
      "  echo \"$name note: $(grep -c 'does not fit' \"$name.err\")\"\n"
      "}\n"
      "game=$0\n"
      "run huge - --window=16384x16384\n"
      "run tiny - --window=240x240\n"
      "run resized 700x500 --window=800x600\n"  // a command-line run: not even the player's size is kept
      "printf 'window = window\\nwindow_size = 2000x1500\\n' > settings.cfg\n"
      "run from-settings -\n"
      "run by-player 700x500\n"
      // A save that meets a link is not made, and says so.
      "mv settings.cfg elsewhere.cfg; ln -s elsewhere.cfg settings.cfg\n"
      "run linked 600x450\n"
      "echo \"linked kept: $(readlink settings.cfg) $(grep '^window_size' elsewhere.cfg)\"\n"
      "grep 'not saved' linked.err\n";
  std::map<std::string, std::optional<std::string>> env = {{"SDL_AUDIODRIVER", "dummy"},
                                                           {"SDL_VIDEODRIVER", std::nullopt}};
#ifdef __SANITIZE_ADDRESS__
  env["ASAN_OPTIONS"] = "detect_leaks=0";  // as above: the system's GL driver
#endif
  const auto r = RunProcess({"/usr/bin/xvfb-run", "-a", "-n", "147", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c",
                             script, krv_test::kGameProgram},
                            game_dir.path().string(), env);
  for (const char* line : {
           "huge size: 1024x768\n", "huge saved: \n", "huge note: 1\n",  // bounded by the screen
           "tiny size: 320x240\n", "tiny saved: \n", "tiny note: 1\n",   // by the window's minimum
           "resized saved: \n", "resized note: 0\n",
           "from-settings size: 1024x768\n", "from-settings saved: window_size = 2000x1500\n",
           "by-player saved: window_size = 700x500\n",
           "linked kept: elsewhere.cfg window_size = 700x500\n",
           "Project-KRV: the settings were not saved: settings.cfg: a symbolic link is at its name, which the game "
           "neither writes through nor replaces\n",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out << r.err;
}

TEST(RealGame, AKilledGameLeavesNoBoxProcessHoldingAnything) {
  // The X11 box needs the X server's bitmap fonts (xfonts-base, which make
  // test installs).
  if (!std::filesystem::exists("/usr/bin/xvfb-run") || !std::filesystem::exists("/usr/bin/xwininfo") ||
      !std::filesystem::exists("/usr/share/fonts/X11/misc/fonts.dir"))
    GTEST_SKIP() << "xvfb-run, xwininfo or the X server's fonts missing";
  TempDir game_dir;
  std::filesystem::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  // A start whose sound fails shows its box. While the box is up the game
  // is killed outright: the box's process must go with it, and while it
  // lived it held no lock and let the stop signals end it.
  const std::string script =
      "box() {\n"
      "  for i in $(seq 200); do\n"
      "    xwininfo -root -tree | grep -q '\"WinMain\"' && return 0\n"
      "    sleep 0.05\n"
      "  done\n"
      "  return 1\n"
      "}\n"
      "\"$0\" 2> first.err & pid=$!\n"
      "box || echo 'no box' >&2\n"
      "child=$(ps -o pid= --ppid $pid | tr -d ' ')\n"
      "echo \"box child: ${child:-none}\" >&2\n"
      "for c in $child; do\n"
      "  ls -l /proc/$c/fd | grep -q '/\\.lock$' && echo \"$c holds the lock\" >&2\n"
      "  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$c/status)\n"
      "  [ $(( 0x$mask & 0x4003 )) = 0 ] || echo \"$c catches stop signals: $mask\" >&2\n"
      "done\n"
      "kill -KILL $pid; wait $pid\n"
      "for i in $(seq 40); do\n"
      "  alive=''\n"
      "  for c in $child; do kill -0 $c 2>/dev/null && alive=$c; done\n"
      "  [ -z \"$alive\" ] && break\n"
      "  sleep 0.05\n"
      "done\n"
      "[ -n \"$alive\" ] && { echo \"box left behind: $alive\" >&2; kill -KILL $alive; }\n"
      // The next start is not taken for a second copy: it shows its box again.
      "\"$0\" 2> second.err & pid=$!\n"
      "box && echo 'second box' >&2\n"
      "kill -KILL $pid; wait $pid\n"
      "cat second.err >&2\n";
  std::map<std::string, std::optional<std::string>> env = {{"SDL_AUDIODRIVER", "nosuch"},
                                                           {"SDL_VIDEODRIVER", std::nullopt}};
#ifdef __SANITIZE_ADDRESS__
  env["ASAN_OPTIONS"] = "detect_leaks=0";  // as above: the system's GL driver
#endif
  const auto r = RunProcess({"/usr/bin/xvfb-run", "-a", "-n", "141", "-s", "-screen 0 800x600x24", "/bin/sh", "-c",
                             script, krv_test::kGameProgram},
                            game_dir.path().string(), env);
  EXPECT_EQ(r.err.find("no box"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("box child: none"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("holds the lock"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("catches stop signals"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("box left behind"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("second box"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("already running"), std::string::npos) << r.err;
}

}  // namespace
