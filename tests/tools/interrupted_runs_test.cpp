// Runs ended by a signal: a start stopped during the unpack removes what it
// wrote; a run killed outright leaves hidden new files that the next start
// (or krv-pack run) removes; a stop signal during play ends the game with the
// full shut-down. Each case watches the folder with inotify and sends the
// signal when the k-th hidden file appears, so it lands inside the unpack.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
using krv_test::kPackProgram;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

// A program started in the background, its output in files.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& cwd) {
    const std::string out = capture_ / "out", err = capture_ / "err";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (chdir(cwd.c_str()) != 0) _exit(127);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  void Signal(int sig) { kill(pid_, sig); }
  // The exit code, or -N when signal N ended it.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  std::string Out() const { return ReadFile(capture_ / "out").value_or(""); }
  std::string Err() const { return ReadFile(capture_ / "err").value_or(""); }

 private:
  TempDir capture_;
  pid_t pid_ = -1;
  bool waited_ = false;
};

// The hidden new files a run writes beside their names; the run folder's
// lock file is hidden too but is none of them.
bool IsNewFileName(const std::string& name) { return name[0] == '.' && name != ".lock"; }

// Counts the hidden new files created in a folder from the moment it is made.
class HiddenFileWatch {
 public:
  explicit HiddenFileWatch(const fs::path& dir) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
  }
  ~HiddenFileWatch() { close(fd_); }
  // Waits until `count` hidden files were created; false after 20 s.
  bool WaitFor(int count) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    alignas(inotify_event) char buffer[8192];
    while (seen_ < count) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && IsNewFileName(e->name)) ++seen_;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    return true;
  }

 private:
  int fd_;
  int seen_ = 0;
};

std::vector<std::string> HiddenFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (const std::string& name : ListDir(dir))
    if (IsNewFileName(name)) out.push_back(name);
  return out;
}

std::vector<std::string> With(std::vector<std::string> names, const std::string& extra,
                              const std::string& more = "") {
  names.push_back(extra);
  if (!more.empty()) names.push_back(more);
  std::sort(names.begin(), names.end());
  return names;
}

class InterruptedRuns : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kRunArchive));
    fs::copy_file(kRunArchive, game_.path() / "data.prs");
    WriteFile(game_ / "notes.txt", "the player's own file");
    before_ = ListDir(game_.path());
  }
  std::vector<std::string> SimArgs(int frames) const {
    return {kSimProgram, "--dir", game_.path().string(), "--frames", std::to_string(frames)};
  }
  // A normal start after whatever happened: it runs and leaves the folder as
  // it was plus option.cfg.
  void ExpectCleanStart() {
    const krv_test::ProcessResult r = RunProcess(SimArgs(3), game_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ListDir(game_.path()), With(before_, "option.cfg"));
  }

  TempDir game_;
  std::vector<std::string> before_;
};

// The points inside the unpack: the k-th of its 47 hidden files.
constexpr int kPoints[] = {1, 8, 25, 47};

TEST_F(InterruptedRuns, StopSignalDuringTheUnpackRemovesWhatItWrote) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const int point : kPoints) {
      SCOPED_TRACE("signal " + std::to_string(sig) + " at hidden file " + std::to_string(point));
      {
        HiddenFileWatch watch(game_.path());
        Child sim(SimArgs(1000000), game_.path().string());
        ASSERT_TRUE(watch.WaitFor(point));
        sim.Signal(sig);
        const int code = sim.Wait();
        EXPECT_TRUE(HiddenFiles(game_.path()).empty()) << HiddenFiles(game_.path())[0];
        const std::vector<std::string> after = ListDir(game_.path());
        if (sim.Err().find("the start was interrupted") != std::string::npos) {
          // Ended as a failed start: nothing of the unpack left, nothing saved.
          EXPECT_EQ(code, 1);
          EXPECT_EQ(after, before_);
        } else {
          // The signal came after the last body: the game ran and quit as by Escape.
          EXPECT_EQ(code, 0) << sim.Err();
          EXPECT_EQ(after, With(before_, "option.cfg"));
        }
      }
      ExpectCleanStart();
      fs::remove(game_.path() / "option.cfg");
    }
  }
}

TEST_F(InterruptedRuns, StartAfterAKilledStartRemovesItsLeftovers) {
  int killed_with_leftovers = 0;
  for (const int point : kPoints) {
    SCOPED_TRACE("killed at hidden file " + std::to_string(point));
    {
      HiddenFileWatch watch(game_.path());
      Child sim(SimArgs(1000000), game_.path().string());
      ASSERT_TRUE(watch.WaitFor(point));
      sim.Signal(SIGKILL);
      EXPECT_EQ(sim.Wait(), -SIGKILL);
    }
    if (!HiddenFiles(game_.path()).empty()) ++killed_with_leftovers;
    ExpectCleanStart();
    fs::remove(game_.path() / "option.cfg");
  }
  // Five kills in one folder, with leftovers piling up between them.
  for (int i = 0; i < 5; ++i) {
    HiddenFileWatch watch(game_.path());
    Child sim(SimArgs(1000000), game_.path().string());
    ASSERT_TRUE(watch.WaitFor(10));
    sim.Signal(SIGKILL);
    sim.Wait();
  }
  EXPECT_FALSE(HiddenFiles(game_.path()).empty());
  ExpectCleanStart();
  EXPECT_GT(killed_with_leftovers, 0) << "no kill landed inside the unpack";
}

// A kill while the new files are renamed into place leaves an older file
// with a second, hidden name beside it; the next start clears that name and
// replaces the older file as any other.
TEST_F(InterruptedRuns, StartAfterAKillAmongTheRenamesReplacesTheFileKeptAside) {
  WriteFile(game_ / "readme.txt", "an older readme");
  fs::create_hard_link(game_.path() / "readme.txt", game_.path() / ".readme.txt.Kept01");
  const krv_test::ProcessResult r = RunProcess(SimArgs(3), game_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Replaced by the unpack and removed at the end, as the game does with a
  // plain file at an entry's name.
  EXPECT_EQ(ListDir(game_.path()), With(before_, "option.cfg"));
}

// A kill while option.cfg, settings.cfg or a replay was saved leaves its
// hidden new file; the next start removes exactly those, in the game's
// folder and in replays/.
TEST_F(InterruptedRuns, StartRemovesTheNewFilesOfSavesAKilledRunLeft) {
  enum Kind { kFile, kFolder, kLink };
  struct Case {
    const char* folder;  // "" for the game's folder
    const char* name;
    Kind kind;
    bool removed;
  };
  const Case cases[] = {
      {"", ".option.cfg.a1B2c3", kFile, true},
      {"", ".settings.cfg.Zz9900", kFile, true},
      {"replays", ".2026-12-18_21-04-33_stage1_0123450.krvr.abc123", kFile, true},
      {"replays", ".2026-12-18_21-04-33_stage3_0000000-2.krvr.XyZ789", kFile, true},
      // Look-alikes: wrong length or characters, not hidden, not a plain
      // file, another name's pattern, or the right pattern in the other folder.
      {"", ".option.cfg.a1B2c", kFile, false},
      {"", ".option.cfg.a1B2c34", kFile, false},
      {"", ".settings.cfg.ab-def", kFile, false},
      {"", "option.cfg.abcdef", kFile, false},
      {"", ".option.cfg.Dir123", kFolder, false},
      {"", ".settings.cfg.Lnk123", kLink, false},
      {"", ".notes.txt.abc123", kFile, false},
      {"", ".option.cfg2.abc123", kFile, false},
      {"", ".2026-12-18_21-04-33_stage1_0123450.krvr.abc123", kFile, false},
      {"replays", ".option.cfg.abc123", kFile, false},
      {"replays", ".settings.cfg.abc123", kFile, false},
      {"replays", ".2026-12-18_21-04-33_stage1_0123450.krvr.abc12", kFile, false},
      {"replays", ".2026-12-18_21-04-33_stage1_012345.krvr.abc123", kFile, false},
      {"replays", ".not-a-replay.krvr.abc123", kFile, false},
      {"replays", ".2026-12-18_21-04-33_stage1_0123450.krvr.Dir123", kFolder, false},
      {"replays", ".2026-12-18_21-04-33_stage1_0123450.krvr.Lnk123", kLink, false},
      {"replays", "2026-12-18_21-04-33_stage1_0123450.krvr", kFile, false},
  };
  fs::create_directory(game_.path() / "replays");
  for (const Case& c : cases) {
    const fs::path path = game_.path() / c.folder / c.name;
    if (c.kind == kFile) WriteFile(path, "left");
    if (c.kind == kFolder) fs::create_directory(path);
    if (c.kind == kLink) fs::create_symlink(game_.path() / "notes.txt", path);
  }
  const krv_test::ProcessResult r = RunProcess(SimArgs(3), game_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const Case& c : cases) {
    const fs::path path = game_.path() / c.folder / c.name;
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed) << path;
  }
  EXPECT_EQ(ReadFile(game_ / "notes.txt").value_or(""), "the player's own file");
}

TEST_F(InterruptedRuns, StopSignalDuringPlayEndsWithTheFullShutDown) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    Child sim(SimArgs(100000000), game_.path().string());
    // Past the unpack and into the main loop.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sim.Out().find("All Complete.") == std::string::npos && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sim.Signal(sig);
    EXPECT_EQ(sim.Wait(), 0) << sim.Err();
    EXPECT_NE(sim.Err().find("the game quit after"), std::string::npos) << sim.Err();
    EXPECT_EQ(ListDir(game_.path()), With(before_, "option.cfg"));
    fs::remove(game_.path() / "option.cfg");
  }
}

TEST_F(InterruptedRuns, PackRunsRemoveWhatAKilledRunLeft) {
  TempDir out;
  // extract: killed inside, then a whole run.
  {
    HiddenFileWatch watch(out.path());
    Child pack({kPackProgram, "extract", kRunArchive, out.path().string()}, game_.path().string());
    ASSERT_TRUE(watch.WaitFor(5));
    pack.Signal(SIGKILL);
    pack.Wait();
  }
  EXPECT_FALSE(HiddenFiles(out.path()).empty());
  ASSERT_EQ(RunProcess({kPackProgram, "extract", kRunArchive, out.path().string()}, game_.path().string()).exit_code, 0);
  EXPECT_TRUE(HiddenFiles(out.path()).empty());
  // extract stopped by SIGINT: its new files go, the earlier files stay.
  const std::vector<std::string> extracted = ListDir(out.path());
  {
    HiddenFileWatch watch(out.path());
    Child pack({kPackProgram, "extract", kRunArchive, out.path().string()}, game_.path().string());
    ASSERT_TRUE(watch.WaitFor(5));
    pack.Signal(SIGINT);
    pack.Wait();
  }
  EXPECT_EQ(ListDir(out.path()), extracted);

  // create: the hidden copy of the output a kill leaves goes with the next run.
  TempDir made;
  fs::copy_file(kRunArchive, made.path() / "big.bin");
  const std::string target = made / "out.prs";
  for (const int sig : {SIGKILL, SIGTERM}) {
    HiddenFileWatch watch(made.path());
    Child pack({kPackProgram, "create", target, made / "big.bin"}, made.path().string());
    ASSERT_TRUE(watch.WaitFor(1));
    pack.Signal(sig);
    pack.Wait();
    if (sig == SIGTERM) {
      EXPECT_TRUE(HiddenFiles(made.path()).empty());
    }
  }
  ASSERT_EQ(RunProcess({kPackProgram, "create", target, made / "big.bin"}, made.path().string()).exit_code, 0);
  EXPECT_EQ(ListDir(made.path()), (std::vector<std::string>{"big.bin", "out.prs"}));
}

// The game itself on a virtual X display: the terminal closing (SIGHUP)
// ends it as Escape does, with the full shut-down.
TEST_F(InterruptedRuns, TheGameEndsOnSighupWithTheFullShutDown) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run missing";
  TempDir runtime;
  const std::string script =
      "\"$0\" & pid=$!\n"
      "for i in $(seq 300); do grep -q 'All Complete' out.txt 2>/dev/null && break; sleep 0.1; done\n"
      "sleep 1\n"
      "kill -HUP $pid\n"
      "wait $pid\n"
      "echo \"exit=$?\" >&2\n";
  std::map<std::string, std::optional<std::string>> env = {
      {"XDG_RUNTIME_DIR", runtime.path().string()}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", std::nullopt}};
#ifdef __SANITIZE_ADDRESS__
  env["ASAN_OPTIONS"] = "detect_leaks=0";  // the GL driver's own leaks at exit (see real_game_test.cpp)
#endif
  TempDir work;
  const auto r = RunProcess({"/usr/bin/xvfb-run", "-a", "-n", "151", "/bin/sh", "-c",
                             "cd \"$1\" && exec /bin/sh -c \"$2\" \"$0\" > out.txt", krv_test::kGameProgram,
                             game_.path().string(), script},
                            work.path().string(), env);
  EXPECT_NE(r.err.find("exit=0"), std::string::npos) << r.err;
  EXPECT_EQ(ListDir(game_.path()), With(before_, "out.txt", "option.cfg"));
}

}  // namespace

namespace {

// krv-sim --verify without --dir unpacks into a scratch folder of its own;
// stopped by a signal, at the unpack or between frames of a playback, it
// removes that folder and exits 1.
TEST(InterruptedVerify, AStopSignalLeavesNoScratchFolder) {
  const std::string replay = std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_clear.krvr";
  // Enough copies that the run would take far longer than the test waits.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool at_first_line : {false, true}) {
      SCOPED_TRACE("signal " + std::to_string(sig) + (at_first_line ? " after the first replay" : " at once"));
      TempDir tmp;
      const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
      inotify_add_watch(watch, tmp.path().c_str(), IN_CREATE);
      // env execs krv-sim in its own process, with the scratch folder's place.
      std::vector<std::string> argv = {"/usr/bin/env", "TMPDIR=" + tmp.path().string(), kSimProgram, "--verify"};
      for (int i = 0; i < 400; ++i) argv.push_back(replay);
      Child sim(argv, tmp.path().string());
      // The scratch folder appears: then at once, or once a line is out.
      pollfd p{watch, POLLIN, 0};
      ASSERT_EQ(poll(&p, 1, 20000), 1);
      close(watch);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (at_first_line && sim.Out().find("OK (") == std::string::npos)
        ASSERT_LT(std::chrono::steady_clock::now(), give_up);
      sim.Signal(sig);
      EXPECT_EQ(sim.Wait(), 1) << sim.Err();
      EXPECT_TRUE(ListDir(tmp.path()).empty()) << ListDir(tmp.path())[0];
      if (at_first_line) {
        EXPECT_NE(sim.Err().find("stopped by a signal"), std::string::npos) << sim.Err();
      }
    }
  }
}

}  // namespace
