// Where the installed game finds its archive and the folder it runs in.
#include "shell/game_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using krv_test::TempDir;
using shell::FolderEnvironment;

// Checks how the game picks its folder from the environment, makes it, warns when others may write
// in it, and finds the installed archive from the program's folder. The choice of path is tested
// on strings alone; the other tests work on real folders under a TempDir, with modes set and read
// through the file system. Umask belongs to the whole process and modes outlast a check, so the
// tests that change them set them back before they end.
TEST(GameFolder, PathFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    // In order: XDG_DATA_HOME, HOME, and the home from the password database; nullptr stands for
    // one that is not set.
    FolderEnvironment env;
    std::string path;
  };
  // XDG_DATA_HOME takes the place of home and '.local/share' together, so only '/project-krv'
  // follows it. Trailing slashes go before anything is joined: '/home/a/' becomes '/home/a', and
  // '/' becomes an empty start that gives '/.local/share/project-krv', which must not be taken for
  // a missing home.
  const Case cases[] = {
      {"XDG_DATA_HOME first", {"/x/data", "/home/a", "/home/p"}, "/x/data/project-krv"},
      {"its trailing slashes go", {"/x/data//", "/home/a", nullptr}, "/x/data/project-krv"},
      {"a relative XDG_DATA_HOME is ignored", {"data", "/home/a", nullptr}, "/home/a/.local/share/project-krv"},
      {"an empty one too", {"", "/home/a", nullptr}, "/home/a/.local/share/project-krv"},
      {"HOME next", {nullptr, "/home/a/", "/home/p"}, "/home/a/.local/share/project-krv"},
      {"the password database last", {nullptr, "", "/home/p"}, "/home/p/.local/share/project-krv"},
      {"a relative HOME is ignored", {nullptr, "a", "/home/p"}, "/home/p/.local/share/project-krv"},
      {"home at the root", {nullptr, "/", nullptr}, "/.local/share/project-krv"},
      {"no home at all", {nullptr, nullptr, nullptr}, ""},
  };
  for (const Case& c : cases) {
    // Starts with old text so that the last row proves a failed call empties the path.
    std::string path = "left from before";
    const platform::Status found = shell::GetGameFolderPath(c.env, path);
    EXPECT_EQ(path, c.path) << c.name;
    EXPECT_EQ(found.Ok(), !c.path.empty()) << c.name << ": " << found.Why();
  }
}

// Keeps the permission bits along with set-id and sticky. A missing path gives 0, which no check
// expects, so a folder that was never made fails the comparison.
mode_t ModeOf(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(GameFolder, MakesEveryMissingFolderPrivateAndKeepsThoseThere) {
  TempDir home;
  fs::create_directories(home.path() / ".local");
  // Set explicitly, because the mode create_directories gives depends on the umask.
  fs::permissions(home.path() / ".local", fs::perms(0755));
  // Under a mask of 0077 a folder asked for with 0777 would still come out as 0700, and the checks
  // below would pass for the wrong reason.
  const mode_t old_mask = umask(0);  // what umask allows must not widen the mode
  const std::string folder = (home.path() / ".local/share/project-krv").string();
  platform::Status made = shell::MakeGameFolder(folder);
  EXPECT_TRUE(made.Ok()) << made.Why();
  // The check before this is an EXPECT, so a failure there still reaches this line and the mask is
  // put back.
  umask(old_mask);
  EXPECT_EQ(ModeOf(home.path() / ".local"), 0755u);
  EXPECT_EQ(ModeOf(home.path() / ".local/share"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  // A second start finds it as it is.
  fs::permissions(folder, fs::perms(0750));
  made = shell::MakeGameFolder(folder);
  EXPECT_TRUE(made.Ok()) << made.Why();
  // 0750 differs from the 0700 of a new folder, so a second start that set the mode again would
  // show here.
  EXPECT_EQ(ModeOf(folder), 0750u);
}

TEST(GameFolder, SaysWhyAFolderCannotBeUsed) {
  TempDir home;
  krv_test::WriteFile(home / "file", "x");
  fs::create_directories(home.path() / "locked");
  fs::create_directories(home.path() / "ro");
  struct Case {
    std::string path;
    std::string why;
    bool needs_permissions;  // root may write anywhere
  };
  // The reason names the place that stopped it, not always the folder asked for: the file in the
  // middle of the path, or 'locked/share', the first folder that could not be made.
  const Case cases[] = {
      {home / "file", "a plain file is there in its place", false},
      {home / "file/project-krv", "a plain file is in the way: " + home / "file", false},
      {"relative/project-krv", "not an absolute path", false},
      {home / "locked/share/project-krv", "cannot make " + home / "locked/share" + ": Permission denied", true},
      {home / "ro", "cannot write in it: Permission denied", true},
  };
  // 0500 takes away writing but still lets the owner list and enter the folder. It comes after
  // both folders are made.
  fs::permissions(home.path() / "locked", fs::perms(0500));
  fs::permissions(home.path() / "ro", fs::perms(0500));
  for (const Case& c : cases) {
    // Root is not held back by these modes, so the calls would succeed and the rows would fail.
    if (c.needs_permissions && geteuid() == 0) continue;
    const platform::Status made = shell::MakeGameFolder(c.path);
    EXPECT_FALSE(made.Ok()) << c.path;
    EXPECT_EQ(made.Why(), c.why) << c.path;
  }
  // Looked at while 'locked' is still 0500, which allows the look; nothing may be left behind by
  // the failed call.
  EXPECT_FALSE(fs::exists(home.path() / "locked/share"));
  fs::permissions(home.path() / "locked", fs::perms(0700));
  fs::permissions(home.path() / "ro", fs::perms(0700));
}

TEST(GameFolder, WarnsWhenOthersMayWriteInIt) {
  TempDir folder;
  const std::string path = folder.path().string();
  // Only the write bits for group (0020) and others (0002) count, so 0755 passes. 01777 has both,
  // and the wider one, every user, is named; its sticky bit does not silence the warning and is
  // printed in the mode.
  const struct {
    mode_t mode;
    std::string warning;  // "" for none
  } cases[] = {
      {0700, ""},
      {0755, ""},
      {0500, ""},
      {0770, "the game's folder " + path + " may be written by its group (mode 0770); 'chmod go-w " + path +
                 "' keeps it the player's own"},
      {0702, "the game's folder " + path + " may be written by every user (mode 0702); 'chmod go-w " + path +
                 "' keeps it the player's own"},
      {01777, "the game's folder " + path + " may be written by every user (mode 1777); 'chmod go-w " + path +
                  "' keeps it the player's own"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(shell::LooseFolderWarning(path), c.warning) << std::oct << c.mode;
  }
  chmod(path.c_str(), 0700);
}

// Both layouts the install rules know, each found from its own program
// folder and never from the other's.
TEST(GameFolder, FindsTheArchiveOnlyInTheInstalledLayout) {
  struct Layout {
    const char* name;
    const char* program;    // the program's folder under the prefix
    const char* data;       // the data folder under the prefix
    const char* relative;   // the data folder from the program's
  };
  // The last column must lead from the program's folder to the data folder: 'usr/bin' with
  // '../share/project-krv' is 'usr/share/project-krv'.
  const Layout layouts[] = {
      {"plain", "usr/bin", "usr/share/project-krv", "../share/project-krv"},
      {"games", "usr/games", "usr/share/games/project-krv", "../share/games/project-krv"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempDir root;
    const fs::path data = root.path() / layout.data;
    // The program's folder has to exist, as the system resolves the '..' in the path through it.
    fs::create_directories(root.path() / layout.program);
    fs::create_directories(data);
    const std::string program = (root.path() / layout.program).string();
    EXPECT_EQ(shell::FindInstalledArchive(program, layout.relative), "");  // no archive yet
    fs::create_directories(data / "data.prs");
    EXPECT_EQ(shell::FindInstalledArchive(program, layout.relative), "");  // a folder is no archive
    // The empty folder has to go before a plain file can take its name.
    fs::remove(data / "data.prs");
    krv_test::WriteFile(data / "data.prs", "PRS 0\n");
    // The path is joined as it stands, with the '..' left in it, so a change that tidied the path
    // would fail here.
    EXPECT_EQ(shell::FindInstalledArchive(program, layout.relative),
              program + "/" + layout.relative + "/data.prs");
    // Without a program folder the join would start at the root of the file system, so the answer
    // must be none.
    EXPECT_EQ(shell::FindInstalledArchive("", layout.relative), "");
    // The build's own folder is not an installed layout.
    EXPECT_EQ(shell::FindInstalledArchive(KRV_RUN_DIR, layout.relative), "");
    // Each layout's data is out of the other's reach.
    for (const Layout& other : layouts) {
      // Compares addresses, which works because both loops take references into the same array;
      // copies would never be equal.
      if (&other != &layout) {
        EXPECT_EQ(shell::FindInstalledArchive(program, other.relative), "") << other.name;
      }
    }
  }
  // The game itself looks where this build's layout installs the data.
  EXPECT_TRUE(std::string(shell::kDataFromProgram) == layouts[0].relative ||
              std::string(shell::kDataFromProgram) == layouts[1].relative)
      << shell::kDataFromProgram;
}

}  // namespace
