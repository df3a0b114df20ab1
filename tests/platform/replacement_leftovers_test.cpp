// The clean-up of a killed run's hidden new files removes exactly those: a
// plain file named ".NAME.XXXXXX" for a name it is given; a removed name
// that was a hard link leaves the file's other names whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/plain_file.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using krv_test::ListDir;
using krv_test::TempDir;
using krv_test::WriteFile;

TEST(ReplacementLeftovers, RemovesOnlyPlainFilesOfTheExactPatternForTheNamesGiven) {
  TempDir dir, elsewhere;
  const std::string outside = elsewhere / "precious";
  WriteFile(outside, "outside");
  // Removed: what a killed run leaves.
  for (const char* name : {".a.txt.AbC123", ".a.txt.zzzzzz", ".b.dds.000000"}) WriteFile(dir / name, "left");
  fs::create_hard_link(outside, dir / ".b.dds.Hard00");  // an older file kept aside by a killed run
  // Kept: every near miss and everything that is not a plain file.
  const std::vector<std::string> kept_files = {
      "a.txt",          ".a.txt.AbC12",  ".a.txt.AbC1234", ".a.txt.AbC12-", ".a.txt.AbC12.",
      "..a.txt.AbC123", ".a.txtAbC123",  "a.txt.AbC123",   ".c.txt.AbC123", ".a.tx.AbC123",
      ".a.txt..AbC123", ".A.TXT.AbC123", ".b.dds.",        ".a.txt.ab c12",
  };
  for (const std::string& name : kept_files) WriteFile(dir / name, "keep");
  fs::create_directory(dir / ".a.txt.Folder");
  fs::create_symlink(outside, dir / ".a.txt.Link00");
  ASSERT_EQ(mkfifo((dir / ".b.dds.Pipe00").c_str(), 0600), 0);
  const std::vector<std::string> before = ListDir(dir.path());

  EXPECT_EQ(platform::RemoveLeftoverReplacements(dir.path().string(), {"a.txt", "b.dds"}), 4);

  std::vector<std::string> expected;
  for (const std::string& name : before)
    if (name != ".a.txt.AbC123" && name != ".a.txt.zzzzzz" && name != ".b.dds.000000" && name != ".b.dds.Hard00")
      expected.push_back(name);
  EXPECT_EQ(ListDir(dir.path()), expected);
  EXPECT_EQ(krv_test::ReadFile(outside), "outside");
  // A second sweep finds nothing; an empty name matches nothing.
  EXPECT_EQ(platform::RemoveLeftoverReplacements(dir.path().string(), {"a.txt", "b.dds", ""}), 0);
  EXPECT_EQ(platform::RemoveLeftoverReplacements((dir / "missing").c_str(), {"a.txt"}), 0);
}

TEST(ReplacementLeftovers, TheNameAFileReplacementUsesIsTheOneRemoved) {
  TempDir dir;
  std::string left;
  {
    platform::FileReplacement f;
    ASSERT_TRUE(f.Begin(dir / "option.cfg").Ok());
    ASSERT_EQ(ListDir(dir.path()).size(), 1u);
    left = ListDir(dir.path())[0];
  }
  WriteFile(dir / left, "what a kill leaves");  // as if the destructor never ran
  EXPECT_EQ(platform::RemoveLeftoverReplacements(dir.path().string(), {"option.cfg"}), 1);
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

TEST(ReplacementLeftovers, AFolderReachedThroughALinkIsNotSwept) {
  // replays/ as a link to another folder: the saves refuse it, and so does
  // the clean-up, whatever sits in the folder it points to.
  TempDir game, elsewhere;
  WriteFile(elsewhere / ".r.krvr.AbC123", "someone's file");
  fs::create_directory_symlink(elsewhere.path(), game / "replays");
  EXPECT_EQ(platform::RemoveLeftoverReplacementsIf(game / "replays", [](std::string_view) { return true; }), 0);
  EXPECT_EQ(ListDir(elsewhere.path()), std::vector<std::string>{".r.krvr.AbC123"});
  // The same folder by its own name is swept.
  EXPECT_EQ(platform::RemoveLeftoverReplacementsIf(elsewhere.path(), [](std::string_view) { return true; }), 1);
}

TEST(ReplacementLeftovers, AnotherUsersFileStays) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  TempDir dir;
  WriteFile(dir / ".a.txt.AbC123", "theirs");
  ASSERT_EQ(chown((dir / ".a.txt.AbC123").c_str(), 4242, 4242), 0);
  EXPECT_EQ(platform::RemoveLeftoverReplacements(dir.path().string(), {"a.txt"}), 0);
  EXPECT_EQ(ListDir(dir.path()).size(), 1u);
}

}  // namespace
