// One copy of the game per game folder, with real processes: the lock is a
// file in the folder, so neither another runtime folder nor none at all lets
// a second copy in, and a copy that ends leaves no lock file behind.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "shell/archive_format.h"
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

// A child that takes the folder's lock, says so through a pipe and waits to
// be killed.
pid_t StartHolder(const std::string& folder) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    bool in_use = false;
    const char answer = platform::AcquireFolderLock(folder.c_str(), in_use).Ok() ? 'y' : 'n';
    if (write(fds[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(fds[1]);
  char answer = 0;
  if (read(fds[0], &answer, 1) != 1 || answer != 'y') {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    return -1;
  }
  close(fds[0]);
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(FolderLock, OneProcessHoldsAFoldersLockUntilItDiesOrGivesItUp) {
  TempDir folder, other;
  const pid_t holder = StartHolder(folder.path());
  ASSERT_GT(holder, 0);
  EXPECT_EQ(ModeOf(folder / ".lock"), 0600u);
  bool in_use = false;
  const platform::Status refused = platform::AcquireFolderLock(folder.path().c_str(), in_use);
  EXPECT_FALSE(refused.Ok());
  EXPECT_TRUE(in_use);
  EXPECT_EQ(refused.Why(), folder / ".lock" + ": held by another process");
  ASSERT_TRUE(platform::AcquireFolderLock(other.path().c_str(), in_use).Ok());  // other folders are free
  EXPECT_FALSE(in_use);
  // Killed without any clean-up: the system drops the lock; the file stays
  // and is taken again as it is.
  Stop(holder);
  EXPECT_TRUE(platform::AcquireFolderLock(folder.path().c_str(), in_use).Ok());
  // Given up in order, each lock file goes.
  platform::ReleaseFolderLocks();
  EXPECT_TRUE(ListDir(folder.path()).empty());
  EXPECT_TRUE(ListDir(other.path()).empty());
}

TEST(FolderLock, WhatIsAtTheLockFilesNameIsNeverFollowedNorTakenOver) {
  TempDir folder, elsewhere;
  WriteFile(elsewhere / "target", "theirs");
  const struct {
    const char* name;
    void (*make)(const TempDir& folder, const TempDir& elsewhere);
    std::string why;
  } cases[] = {
      {"a link", [](const TempDir& f, const TempDir& e) { fs::create_symlink(e / "target", f / ".lock"); },
       ": a symbolic link is at its name"},
      {"a dangling link", [](const TempDir& f, const TempDir& e) { fs::create_symlink(e / "none", f / ".lock"); },
       ": a symbolic link is at its name"},
      {"a folder", [](const TempDir& f, const TempDir&) { fs::create_directory(f / ".lock"); },
       ": a folder is at its name"},
      {"a pipe", [](const TempDir& f, const TempDir&) { ASSERT_EQ(mkfifo((f / ".lock").c_str(), 0600), 0); },
       ": a named pipe is at its name"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder / ".lock");
    c.make(folder, elsewhere);
    bool in_use = true;
    const platform::Status s = platform::AcquireFolderLock(folder.path().c_str(), in_use);
    EXPECT_FALSE(s.Ok()) << c.name;
    EXPECT_FALSE(in_use) << c.name;
    EXPECT_EQ(s.Why(), folder / ".lock" + c.why) << c.name;
    EXPECT_EQ(ListDir(folder.path()), std::vector<std::string>{".lock"}) << c.name;
  }
  EXPECT_EQ(ReadFile(elsewhere / "target"), "theirs");
  EXPECT_EQ(ListDir(elsewhere.path()), std::vector<std::string>{"target"});
}

// A tiny archive of one entry.
void WriteArchive(const TempDir& dir) {
  std::string archive = "pack Early1 1 stage0.txt 2 ";
  archive += static_cast<char>(shell::ScrambleByte('o'));
  archive += static_cast<char>(shell::ScrambleByte('k'));
  WriteFile(dir / "data.prs", archive);
}

TEST(FolderLock, ASecondGameOnTheSameFolderEndsAtOnceWhateverItsEnvironmentSaying) {
  TempDir game_dir, runtime_a, runtime_b;
  WriteArchive(game_dir);
  WriteFile(game_dir / "stage0.txt", "the running copy's file");
  const pid_t holder = StartHolder(game_dir.path());
  ASSERT_GT(holder, 0);
  // The runtime folder the first copy had, another one, none, a relative one.
  const std::optional<std::string> runtimes[] = {runtime_a.path().string(), runtime_b.path().string(), std::nullopt,
                                                 std::string("relative")};
  for (const auto& runtime : runtimes) {
    const krv_test::ProcessResult second =
        RunProcess({krv_test::kGameProgram}, game_dir.path().string(),
                   {{"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "Project-KRV: the game is already running in " + game_dir.path().string() +
                              "; this start ends\n");
  }
  Stop(holder);
  EXPECT_EQ(ListDir(game_dir.path()), (std::vector<std::string>{".lock", "data.prs", "stage0.txt"}));
  EXPECT_EQ(ReadFile(game_dir / "stage0.txt"), "the running copy's file");
  EXPECT_TRUE(ListDir(runtime_a.path()).empty());
  EXPECT_TRUE(ListDir(runtime_b.path()).empty());
}

// A replay opened from the desktop while the game runs: a desktop shows no
// standard error, so the start says so in a box too (here without a display
// the box cannot show; its line on standard error is the box's text). A plain
// second start keeps to its one line (above).
TEST(FolderLock, AReplayOpenedWhileTheGameRunsSaysSoInABox) {
  TempDir game_dir, elsewhere;
  fs::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  const std::string replay = elsewhere / "a play.krvr";
  fs::copy_file(std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_clear.krvr", replay);
  const pid_t holder = StartHolder(game_dir.path());
  ASSERT_GT(holder, 0);
  const krv_test::ProcessResult second =
      RunProcess({krv_test::kGameProgram, replay}, game_dir.path().string(),
                 {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
  Stop(holder);
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "Project-KRV: the game is already running in " + game_dir.path().string() +
                            "; this start ends\n"
                            "Project-KRV: Project-KRV is already running. Close it, then open the replay again "
                            "to watch it. (the replay " + replay + " was not opened)\n");
  EXPECT_EQ(ListDir(game_dir.path()), (std::vector<std::string>{".lock", "data.prs"}));
  EXPECT_EQ(ListDir(elsewhere.path()), std::vector<std::string>{"a play.krvr"});
}

// The same on a display: the box shows (a window of its own named like the
// game's; the running copy here is only a holder of the lock, with no window).
TEST(FolderLock, AReplayOpenedWhileTheGameRunsShowsItsBoxOnADisplay) {
  // The X11 box needs the X server's bitmap fonts (xfonts-base, which make
  // test installs).
  if (!fs::exists("/usr/bin/xvfb-run") || !fs::exists("/usr/bin/xwininfo") ||
      !fs::exists("/usr/share/fonts/X11/misc/fonts.dir"))
    GTEST_SKIP() << "xvfb-run, xwininfo or the X server's fonts missing";
  TempDir game_dir;
  fs::copy_file(krv_test::kRunArchive, game_dir / "data.prs");
  fs::copy_file(std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_clear.krvr", game_dir / "a.krvr");
  const pid_t holder = StartHolder(game_dir.path());
  ASSERT_GT(holder, 0);
  const std::string script =
      "\"$0\" a.krvr 2> second.err & pid=$!\n"
      "for i in $(seq 200); do\n"
      "  xwininfo -root -children | grep -q '\"Project-KRV\": ()' && { echo 'box shown'; break; }\n"
      "  sleep 0.05\n"
      "done\n"
      "kill -KILL $pid; wait $pid\n"
      "cat second.err >&2\n";
  std::map<std::string, std::optional<std::string>> env = {{"SDL_AUDIODRIVER", "dummy"},
                                                           {"SDL_VIDEODRIVER", std::nullopt}};
#ifdef __SANITIZE_ADDRESS__
  env["ASAN_OPTIONS"] = "detect_leaks=0";  // the system's X and GL libraries
#endif
  const krv_test::ProcessResult r =
      RunProcess({"/usr/bin/xvfb-run", "-a", "-n", "157", "-s", "-screen 0 800x600x24", "/bin/sh", "-c", script,
                  krv_test::kGameProgram},
                 game_dir.path().string(), env);
  Stop(holder);
  EXPECT_EQ(r.out, "box shown\n") << r.err;
  EXPECT_NE(r.err.find("Project-KRV: Project-KRV is already running. Close it, then open the replay again"),
            std::string::npos)
      << r.err;
}

TEST(FolderLock, AFailedStartExitsWith1AndLeavesNothingBehind) {
  TempDir game_dir;
  WriteArchive(game_dir);
  const krv_test::ProcessResult run = RunProcess({krv_test::kGameProgram}, game_dir.path().string(),
                                                 {{"DISPLAY", std::nullopt},
                                                  {"WAYLAND_DISPLAY", std::nullopt},
                                                  {"SDL_VIDEODRIVER", std::nullopt},
                                                  {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Unpacking stage0.txt @ 2\n   Complete.\nAll Complete.\n");
  EXPECT_NE(run.err.find("Model: Direct3Dの作成に失敗しました (no display: "), std::string::npos) << run.err;
  EXPECT_EQ(ListDir(game_dir.path()), std::vector<std::string>{"data.prs"});
}

}  // namespace
