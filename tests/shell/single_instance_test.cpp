// The single-instance rule with real processes. Each test points
// XDG_RUNTIME_DIR at a folder of its own, so the lock never meets a game the
// user is running, nor another test.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/archive_format.h"
#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;

class SingleInstance : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) old_runtime_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  }
  void TearDown() override {
    if (old_runtime_) setenv("XDG_RUNTIME_DIR", old_runtime_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // The game's environment: this test's lock folder, and no display.
  std::map<std::string, std::optional<std::string>> GameEnv() const {
    return {{"XDG_RUNTIME_DIR", runtime_.path().string()},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"}};
  }
  TempDir runtime_;
  std::optional<std::string> old_runtime_;
};

// A child that takes the lock, says so through a pipe and waits to be killed.
pid_t StartHolder(const char* name) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const char answer = platform::AcquireSingleInstance(name) ? 'y' : 'n';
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

TEST_F(SingleInstance, OnlyOneProcessHoldsTheLockUntilItDies) {
  const pid_t holder = StartHolder("Project-KRV");
  ASSERT_GT(holder, 0);
  EXPECT_FALSE(platform::AcquireSingleInstance("Project-KRV"));
  EXPECT_TRUE(platform::AcquireSingleInstance("Project-KRV-other"));
  // Killed without any clean-up: the system drops the lock.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(platform::AcquireSingleInstance("Project-KRV"));
}

TEST_F(SingleInstance, ASecondGameEndsAtOnceSilentlyTouchingNothing) {
  TempDir game_dir;
  std::string archive = "pack Early1 1 stage0.txt 2 ";
  archive += static_cast<char>(shell::ScrambleByte('o'));
  archive += static_cast<char>(shell::ScrambleByte('k'));
  WriteFile(game_dir / "data.prs", archive);
  WriteFile(game_dir / "stage0.txt", "the running copy's file");
  const std::string game = krv_test::kGameProgram;

  const pid_t holder = StartHolder("Project-KRV");
  ASSERT_GT(holder, 0);
  const krv_test::ProcessResult second = RunProcess({game}, game_dir.path().string(), GameEnv());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(ListDir(game_dir.path()), (std::vector<std::string>{"data.prs", "stage0.txt"}));
  EXPECT_EQ(ReadFile(game_dir / "stage0.txt"), "the running copy's file");
}

TEST_F(SingleInstance, AGameWithoutADisplayReportsItAndCleansUp) {
  TempDir game_dir;
  std::string archive = "pack Early1 1 stage0.txt 2 ";
  archive += static_cast<char>(shell::ScrambleByte('o'));
  archive += static_cast<char>(shell::ScrambleByte('k'));
  WriteFile(game_dir / "data.prs", archive);
  const std::string game = krv_test::kGameProgram;

  const krv_test::ProcessResult run = RunProcess({game}, game_dir.path().string(), GameEnv());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Unpacking stage0.txt @ 2\n   Complete.\nAll Complete.\n");
  EXPECT_NE(run.err.find("Model: Direct3Dの作成に失敗しました (no display: "), std::string::npos) << run.err;
  EXPECT_EQ(ListDir(game_dir.path()), std::vector<std::string>{"data.prs"});
}

}  // namespace
