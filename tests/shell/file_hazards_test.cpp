// What the game does when something other than its own file sits at one of
// the names it reads or writes: the whole program runs on the headless
// platform in a folder prepared with one hazard at one place.
#include <gtest/gtest.h>

#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"
#include "platform/input.h"
#include "platform/input_headless.h"
#include "platform/message_box.h"
#include "platform/message_box_headless.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "platform/window.h"
#include "platform/window_headless.h"
#include "render/recording_device.h"
#include "shell/archive_format.h"
#include "shell/game.h"
#include "shell/option_file.h"
#include "shell/scenes.h"
#include "support/archive_text.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using krv_test::InTempDir;
using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::Scramble;
using krv_test::WriteFile;

const std::string kArchive = "pack Early1 2 one.txt 3 two.txt 2 " + Scramble("abcde");
const std::string kVictim = "keep me";

// Limits the size of any file this process writes, for the length of a run:
// a stand-in for a full disk that works for every user.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

struct Outcome {
  shell::RunResult result;
  std::string detail;  // what standard error said beyond the message box
  int scene = -1;      // the scene after the last update
  std::string err;     // all of standard error
};

class FileHazards : public testing::Test {
 protected:
  void SetUp() override { platform::UseBackend(platform::Backend::Headless); }
  void TearDown() override { Reset(); }

  // Back to a clean platform between the cases of a table.
  void Reset() {
    platform::headless::ClearMessageBoxes();
    platform::headless::ReleaseAllKeys();
    platform::WindowEvent e;
    while (platform::PollEvent(e)) {
    }
    platform::headless::TakeMusicCommands();
    platform::headless::TakeStartedSounds();
  }

  // Six frames, with Z pressed on the fourth so that the menu starts and
  // loads the game's textures.
  Outcome Run(rlim_t size_limit) {
    int updates = 0;
    Outcome outcome{};
    const auto game = std::make_unique<shell::Game>();
    shell::GameServices s;
    s.create_device = [](std::unique_ptr<render::Device>& d) {
      d = render::CreateRecordingDevice();
      return platform::Status{};
    };
    s.before_pass = [] { platform::headless::AdvanceClock(17); };
    s.before_update = [&updates] {
      platform::headless::SetKey(platform::headless::Key::Z, updates == 3);
      return updates < 6;
    };
    s.after_update = [&] {
      ++updates;
      outcome.scene = game->scene;
    };
    {
      std::optional<FileSizeLimit> limit;
      if (size_limit > 0) limit.emplace(size_limit);
      testing::internal::CaptureStderr();
      outcome.result = shell::RunGame(*game, s);
      outcome.err = testing::internal::GetCapturedStderr();
    }
    if (!platform::headless::MessageBoxes().empty()) {
      EXPECT_EQ(platform::headless::MessageBoxes()[0].text, "Unpackに失敗しますた。");
      outcome.detail = platform::headless::MessageBoxes()[0].detail;
    }
    return outcome;
  }

  krv_test::TempDir outside_;
};

bool IsPlainWithOneLink(const char* name) {
  struct stat info;
  return lstat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

TEST_F(FileHazards, NothingAtANameIsWrittenThroughOrRemovedThatTheRunDidNotWrite) {
  const std::string victim = outside_ / "victim";
  const std::string outside_archive = outside_ / "real.prs";
  WriteFile(outside_archive, kArchive);
  struct Case {
    const char* place;
    const char* hazard;
    std::function<void()> make;
    rlim_t size_limit;  // 0: none
    bool starts;
    // A part of the line on standard error when it does not start, or, when
    // it does, of standard error ("": anything).
    const char* detail;
    std::function<void()> check;
  };
  const std::vector<std::string> run_left = {"data.prs", "option.cfg"};
  const Case cases[] = {
      // An entry's name.
      {"an entry's name", "a symbolic link", [&] { ASSERT_EQ(symlink(victim.c_str(), "one.txt"), 0); }, 0, false,
       "entry 'one.txt': a symbolic link is in the way",
       [] { EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "one.txt"})); EXPECT_TRUE(fs::is_symlink("one.txt")); }},
      {"an entry's name", "a hard link", [&] { ASSERT_EQ(link(victim.c_str(), "one.txt"), 0); }, 0, false,
       "entry 'one.txt': a file with other hard links is in the way",
       [] { EXPECT_EQ(ReadFile("one.txt"), kVictim); }},
      {"an entry's name", "a named pipe", [] { ASSERT_EQ(mkfifo("two.txt", 0600), 0); }, 0, false,
       "entry 'two.txt': a named pipe is in the way",
       [] { EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "two.txt"})); EXPECT_TRUE(fs::is_fifo("two.txt")); }},
      {"an entry's name", "a folder", [] { fs::create_directory("two.txt"); }, 0, false,
       "entry 'two.txt': a folder is in the way",
       [] { EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "two.txt"})); EXPECT_TRUE(fs::is_directory("two.txt")); }},
      {"an entry's name", "files that were there before, and an archive cut inside the second entry",
       [] {
         WriteFile("one.txt", "my one");
         WriteFile("two.txt", "my two");
         WriteFile("data.prs", "pack Early1 2 one.txt 3 two.txt 9 " + Scramble("abcde"));
       },
       0, false, "entry 'two.txt': the archive is cut short 7 bytes before the end of this entry",
       [] { EXPECT_EQ(ReadFile("one.txt"), "my one"); EXPECT_EQ(ReadFile("two.txt"), "my two"); }},
      {"an entry's name", "the running program",
       [] { WriteFile("data.prs", "pack Early1 1 " + std::string(program_invocation_short_name) + " 1 " + Scramble("x")); },
       0, false, "the name of the running program",
       [] { EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"}); }},
      {"an entry's name", "no room for the body", [] {}, 2, false, "entry 'one.txt': File too large",
       [] { EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"}); }},
      // option.cfg: read only when it is a plain file, written by replacing
      // a plain file only, a save that cannot be made said on standard error.
      {"option.cfg", "a symbolic link", [&] { ASSERT_EQ(symlink(victim.c_str(), "option.cfg"), 0); }, 0, true,
       "Project-KRV: the settings were not saved: option.cfg: a symbolic link is at its name",
       [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_TRUE(fs::is_symlink("option.cfg")); }},
      {"option.cfg", "a hard link", [&] { ASSERT_EQ(link(victim.c_str(), "option.cfg"), 0); }, 0, true, "",
       [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_TRUE(IsPlainWithOneLink("option.cfg")); }},
      {"option.cfg", "a named pipe", [] { ASSERT_EQ(mkfifo("option.cfg", 0600), 0); }, 0, true,
       "Project-KRV: the settings were not saved: option.cfg: a named pipe is at its name",
       [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_TRUE(fs::is_fifo("option.cfg")); }},
      {"option.cfg", "a folder", [] { fs::create_directory("option.cfg"); }, 0, true,
       "Project-KRV: the settings were not saved: option.cfg: a folder is at its name",
       [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_TRUE(fs::is_directory("option.cfg")); }},
      // The unpacked files are 3 bytes at most; the 9 of the save do not fit.
      {"option.cfg", "a file that was there before, and a save that fails",
       [] { WriteFile("option.cfg", std::string("\0\2\1\0\1\2\3\4\0 and more", 18)); }, 4, true,
       "",  // standard error is held to 4 bytes too (option_file_test.cpp sees the reason)
       [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_EQ(ReadFile("option.cfg")->size(), 18u); }},
      // data.prs: read only when it is a plain file.
      {"data.prs", "a symbolic link", [&] { fs::remove("data.prs"); ASSERT_EQ(symlink(outside_archive.c_str(), "data.prs"), 0); },
       0, true, "", [&] { EXPECT_EQ(ListDir("."), run_left); EXPECT_EQ(ReadFile(outside_archive), kArchive); }},
      {"data.prs", "a named pipe", [] { fs::remove("data.prs"); ASSERT_EQ(mkfifo("data.prs", 0600), 0); }, 0, false,
       "data.prs: a named pipe, not a plain file", [] { EXPECT_TRUE(fs::is_fifo("data.prs")); }},
      {"data.prs", "a folder", [] { fs::remove("data.prs"); fs::create_directory("data.prs"); }, 0, false,
       "data.prs: a folder, not a plain file", [] { EXPECT_TRUE(fs::is_directory("data.prs")); }},
      // A texture and a sound the archive does not hold count as missing.
      {"a texture", "a named pipe", [] { ASSERT_EQ(mkfifo("system.dds", 0600), 0); }, 0, true, "",
       [] { EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "option.cfg", "system.dds"})); }},
      {"a texture", "a folder", [] { fs::create_directory("system.dds"); }, 0, true, "",
       [] { EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "option.cfg", "system.dds"})); }},
      {"a sound", "a named pipe", [] { ASSERT_EQ(mkfifo(platform::kSoundFiles[0], 0600), 0); }, 0, true, "",
       [] { EXPECT_TRUE(fs::is_fifo(platform::kSoundFiles[0])); }},
      {"a sound", "a folder", [] { fs::create_directory(platform::kSoundFiles[0]); }, 0, true, "",
       [] { EXPECT_TRUE(fs::is_directory(platform::kSoundFiles[0])); }},
  };
  // Opening a pipe that nobody writes to would wait for ever: should any
  // read still block, the alarm ends the test program instead of the test
  // run timing out.
  alarm(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + ", " + c.hazard);
    Reset();
    WriteFile(victim, kVictim);
    InTempDir here;
    WriteFile("data.prs", kArchive);
    c.make();
    const Outcome outcome = Run(c.size_limit);
    if (c.starts) {
      EXPECT_EQ(outcome.result, shell::RunResult::Ran);
      EXPECT_TRUE(platform::headless::MessageBoxes().empty());
      EXPECT_EQ(outcome.scene, shell::kSceneMenu);
      EXPECT_NE(outcome.err.find(c.detail), std::string::npos) << outcome.err;
    } else {
      EXPECT_EQ(outcome.result, shell::RunResult::StartupFailed);
      EXPECT_NE(outcome.detail.find(c.detail), std::string::npos) << outcome.detail;
    }
    EXPECT_EQ(ReadFile(victim), kVictim);
    c.check();
  }
  alarm(0);
}

}  // namespace
