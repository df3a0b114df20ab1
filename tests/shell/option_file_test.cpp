/*
 * These tests drive loading and saving of the game's nine-byte option file, from defaults through
 * damaged contents to names that cannot be written. Tests plant bytes or an obstacle at
 * shell::kOptionFile, call LoadOptions or SaveOptions, then compare the record in memory or the
 * bytes on disk. The fixture supplies one Options record, reset around each test, and a temporary
 * folder in which the relative file names are resolved. Table-driven tests also reset the record
 * for each row, so a row never starts from the last one's values.
 */
#include "shell/option_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/input.h"
#include "support/files.h"

namespace {

using krv_test::InTempDir;
using krv_test::ReadFile;
using krv_test::WriteFile;

// The fields are filled by position in the case tables, so their order must match the rows. Plain
// ints keep -1, a byte the file did not have, apart from 255, a byte that was there.
struct Loaded {
  int true_color, start_lives, pacing_mode;
  std::array<int, 5> joy;
  int games_started;
  bool operator==(const Loaded&) const = default;
};

Loaded Current(const shell::Options& o) {
  Loaded l{o.true_color, o.start_lives, o.pacing_mode, {}, o.games_started};
  for (int b = 0; b < 5; ++b) l.joy[b] = o.joy_buttons[b];
  return l;
}

// Builds the string from numbers because a zero byte would end a plain string literal; values up
// to 255 become one char each.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// gtest runs SetUp after the members are built and TearDown before they are destroyed, so here_
// covers both resets.
class OptionFile : public testing::Test {
 protected:
  void SetUp() override { shell::ResetOptions(options_); }
  void TearDown() override { shell::ResetOptions(options_); }
  shell::Options options_;
  InTempDir here_;
};

// The bytes are colour, lives, pacing, five buttons, plays started. Colour is inverted: 0 gives
// true_color 1, anything else 0. Each byte past the end reads as -1, so {0, 3, 2} gives 1, 3, 2
// and then -1 six times; in an empty file the colour's own -1 is non-zero, hence colour off.
TEST_F(OptionFile, LoadsWhatTheFileHolds) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    Loaded expected;
  };
  const Case cases[] = {
      {"no file keeps the defaults", std::nullopt, {1, 2, 1, {0, 1, 2, 3, 4}, 0}},
      {"the default file", Bytes({0, 2, 1, 0, 1, 2, 3, 4, 0}), {1, 2, 1, {0, 1, 2, 3, 4}, 0}},
      {"first byte 1 is 16-bit colour", Bytes({1, 5, 2, 7, 6, 5, 4, 3, 9}), {0, 5, 2, {7, 6, 5, 4, 3}, 9}},
      {"any non-zero first byte is 16-bit colour", Bytes({7, 2, 0, 0, 1, 2, 3, 4, 200}),
       {0, 2, 0, {0, 1, 2, 3, 4}, 200}},
      {"empty file: -1 everywhere, colour off", "", {0, -1, -1, {-1, -1, -1, -1, -1}, -1}},
      {"three bytes", Bytes({0, 3, 2}), {1, 3, 2, {-1, -1, -1, -1, -1}, -1}},
      {"out-of-range values are kept", Bytes({0, 255, 255, 255, 255, 255, 255, 255, 255}),
       {1, 255, 255, {255, 255, 255, 255, 255}, 255}},
      {"a longer file is read in its first 9 bytes", Bytes({0, 4, 0, 1, 1, 1, 1, 1, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}),
       {1, 4, 0, {1, 1, 1, 1, 1}, 3}},
  };
  for (const Case& c : cases) {
    shell::ResetOptions(options_);
    // Clears the last row's file, so that the nullopt row really finds none; removing a missing
    // file is no error.
    std::filesystem::remove(shell::kOptionFile);
    if (c.file) WriteFile(shell::kOptionFile, *c.file);
    shell::LoadOptions(options_);
    EXPECT_EQ(Current(options_), c.expected) << c.name;
  }
}

// The caps apply to the bytes written, not to the record: 256 plays are saved as 255 and stay 256
// in memory, while 300 lives are saved as the default 2 and stay 300.
TEST_F(OptionFile, SavesNineBytesWithTheCaps) {
  struct Case {
    const char* name;
    void (*change)(shell::Options&);
    std::string expected;
    int lives_after, games_after;  // the record after the save: as it was
  };
  const Case cases[] = {
      {"defaults", [](shell::Options&) {}, Bytes({0, 2, 1, 0, 1, 2, 3, 4, 0}), 2, 0},
      {"two plays started", [](shell::Options& o) { o.games_started = 2; }, Bytes({0, 2, 1, 0, 1, 2, 3, 4, 2}), 2, 2},
      {"256 plays are saved as 255", [](shell::Options& o) { o.games_started = 256; }, Bytes({0, 2, 1, 0, 1, 2, 3, 4, 255}), 2, 256},
      {"lives 255 stay 255", [](shell::Options& o) { o.start_lives = 255; }, Bytes({0, 255, 1, 0, 1, 2, 3, 4, 0}), 255, 0},
      {"lives above 255 fall back to 2", [](shell::Options& o) { o.start_lives = 300; }, Bytes({0, 2, 1, 0, 1, 2, 3, 4, 0}), 300, 0},
      {"16-bit colour, pacing 2, new buttons",
       [](shell::Options& o) {
         o.true_color = 0;
         o.pacing_mode = 2;
         for (int b = 0; b < 5; ++b) o.joy_buttons[b] = 7 - b;
       },
       Bytes({1, 2, 2, 7, 6, 5, 4, 3, 0}), 2, 0},
  };
  for (const Case& c : cases) {
    shell::ResetOptions(options_);
    c.change(options_);
    ASSERT_TRUE(shell::SaveOptions(options_).Ok()) << c.name;
    EXPECT_EQ(ReadFile(shell::kOptionFile), c.expected) << c.name;
    EXPECT_EQ(options_.start_lives, c.lives_after) << c.name;
    EXPECT_EQ(options_.games_started, c.games_after) << c.name;
  }
}

// The -1 of each missing byte is written as 255, and colour off as 1. Loading that file gives 255
// instead of -1, so the values differ from the first load but hold from then on.
TEST_F(OptionFile, AnEmptyFileRoundTripsToAllFF) {
  WriteFile(shell::kOptionFile, "");
  shell::LoadOptions(options_);
  ASSERT_TRUE(shell::SaveOptions(options_).Ok());
  EXPECT_EQ(ReadFile(shell::kOptionFile), Bytes({1, 255, 255, 255, 255, 255, 255, 255, 255}));
  shell::ResetOptions(options_);
  shell::LoadOptions(options_);
  EXPECT_EQ(Current(options_), (Loaded{0, 255, 255, {255, 255, 255, 255, 255}, 255}));
}

TEST_F(OptionFile, ALongFileIsCutToNineBytesOnSave) {
  WriteFile(shell::kOptionFile, std::string(20, '\0'));
  shell::LoadOptions(options_);
  ASSERT_TRUE(shell::SaveOptions(options_).Ok());
  EXPECT_EQ(ReadFile(shell::kOptionFile)->size(), 9u);
}

// Each row's make puts an obstacle at the name, and still_there checks that the save left it
// alone. For the last two rows still_there also undoes the limit or the folder's mode, so it has
// to run before the next row.
TEST_F(OptionFile, ASaveThatCannotBeMadeSaysWhyAndLeavesWhatIsThere) {
  WriteFile("elsewhere", "the player's other file");
  struct Case {
    const char* name;
    bool (*make)();
    bool (*still_there)();
    std::string why;
    bool needs_permissions;  // root writes in a read-only folder
  };
  const Case cases[] = {
      {"a folder", [] { return std::filesystem::create_directory(shell::kOptionFile); },
       [] { return std::filesystem::is_directory(shell::kOptionFile); }, "option.cfg: a folder is at its name", false},
      // Nobody holds the other end of the pipe: neither the save nor the load
      // may wait for one.
      {"a named pipe", [] { return mkfifo(shell::kOptionFile, 0600) == 0; },
       [] { return std::filesystem::is_fifo(shell::kOptionFile); }, "option.cfg: a named pipe is at its name", false},
      // A link is neither written through nor replaced.
      {"a symbolic link", [] { return symlink("elsewhere", shell::kOptionFile) == 0; },
       [] { return std::filesystem::is_symlink(shell::kOptionFile) && ReadFile("elsewhere") == "the player's other file"; },
       "option.cfg: a symbolic link is at its name, which the game neither writes through nor replaces", false},
      // A full disk: files may grow to 4 bytes, the 9 of the save do not fit.
      {"a full disk",
       [] {
         // These three bytes fit under the limit of 4 and must be written before it is set. With
         // SIGXFSZ ignored, the write past the limit fails with an error; by default the signal
         // would end the test program.
         WriteFile(shell::kOptionFile, "old");
         signal(SIGXFSZ, SIG_IGN);
         // Only the soft limit drops to 4. The hard one stays unlimited, which lets an ordinary
         // process raise the soft one again.
         const rlimit limit{4, RLIM_INFINITY};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
       },
       [] {
         const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         const bool restored = setrlimit(RLIMIT_FSIZE, &none) == 0;
         signal(SIGXFSZ, SIG_DFL);
         return restored && ReadFile(shell::kOptionFile) == "old";
       },
       "option.cfg: File too large", false},
      {"a folder that cannot be written",
       [] { return WriteFile(shell::kOptionFile, "old"), chmod(".", 0500) == 0; },
       [] { return chmod(".", 0700) == 0 && ReadFile(shell::kOptionFile) == "old"; },
       "option.cfg: Permission denied", true},
  };
  for (const Case& c : cases) {
    if (c.needs_permissions && geteuid() == 0) continue;
    SCOPED_TRACE(c.name);
    shell::ResetOptions(options_);
    std::filesystem::remove(shell::kOptionFile);
    ASSERT_TRUE(c.make());
    options_.games_started = 5;
    const platform::Status saved = shell::SaveOptions(options_);
    // These checks are EXPECT, not ASSERT, so a failure here still reaches still_there and its
    // clean-up.
    EXPECT_FALSE(saved.Ok());
    EXPECT_EQ(saved.Why(), c.why);
    EXPECT_TRUE(c.still_there());
    // is_regular_file follows links, so the link row is passed over along with the two that hold
    // "old"; the folder and the pipe go on to the load. The 5 plays and colour 1 set before must
    // survive it, where an empty file would have given -1 and 0.
    if (!std::filesystem::is_regular_file(shell::kOptionFile)) {
      shell::LoadOptions(options_);  // it cannot be read as the file either
      EXPECT_EQ(options_.games_started, 5);
      EXPECT_EQ(options_.true_color, 1);
    }
  }
}

}  // namespace
