// krv-pack as a program: its archives are what the game unpacks, and it
// refuses what the game could not unpack.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>

#include <string>

#include "shell/archive.h"
#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kPackProgram;

// Holds each byte value from 0 to 255 once, in order, so a round trip of it meets NUL, CR, LF and
// the high bytes. The counter is an int because a char could not reach 256 and the loop would not
// end.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(KrvPack, WritesExactlyTheHeaderAndScrambledBodies) {
  TempDir dir;
  WriteFile(dir / "a.txt", "xyz");
  WriteFile(dir / "b.bin", "");
  const auto r = RunProcess({kPackProgram, "create", "out.prs", dir / "a.txt", dir / "b.bin"}, dir.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Tag, entry count, then a name and a size per entry, each field ended by one space; the bodies
  // start right after the last space. The empty b.bin has size 0 and adds no body bytes.
  std::string expected = "PRS Early1 2 a.txt 3 b.bin 0 ";
  // The cast to uint8_t comes first because a plain char may be signed, and a byte above 127 would
  // otherwise reach the wider type as a negative number.
  for (char c : std::string("xyz")) expected += static_cast<char>(shell::ScrambleByte(static_cast<uint8_t>(c)));
  EXPECT_EQ(ReadFile(dir / "out.prs"), expected);
}

TEST(KrvPack, RoundTripsAFolderThroughCreateListAndExtract) {
  TempDir src, out;
  WriteFile(src / "stage1.txt", "line one\r\nline two\n");
  WriteFile(src / "bytes.bin", AllBytes() + AllBytes());
  WriteFile(src / "empty.dat", "");
  const std::string archive = out / "data.prs";
  auto r = RunProcess({kPackProgram, "create", archive, src / "stage1.txt", src / "bytes.bin", src / "empty.dat"},
                      out.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;

  r = RunProcess({kPackProgram, "list", archive}, out.path().string());
  EXPECT_EQ(r.exit_code, 0);
  // Entries are listed in the order they were given to create. The sizes are those of the plain
  // contents: 10 + 9 = 19 bytes with the CR counted, and 2 * 256 = 512.
  EXPECT_EQ(r.out, "stage1.txt 19\nbytes.bin 512\nempty.dat 0\n");

  r = RunProcess({kPackProgram, "extract", archive, out / "x"}, out.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // This list is in name order, unlike the archive order that the list command prints.
  EXPECT_EQ(ListDir(out / "x"), (std::vector<std::string>{"bytes.bin", "empty.dat", "stage1.txt"}));
  for (const char* name : {"stage1.txt", "bytes.bin", "empty.dat"})
    EXPECT_EQ(ReadFile(out / ("x/" + std::string(name))), ReadFile(src / name)) << name;

  // And the game's own unpack reads it the same way.
  shell::ArchiveTable table;
  ASSERT_TRUE(shell::UnpackArchiveTo(archive.c_str(), (out / "x").c_str(), table, nullptr).Ok());
  EXPECT_EQ(table.count, 3);
}

// The out folder is both the working folder and the place of the output, and the inputs lie
// elsewhere. Anything in it after the run, a partial archive or a temporary file, was therefore
// left by the refused create.
TEST(KrvPack, RefusesWithAMessageAndWritesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // files made in the source folder
    std::vector<std::string> args;   // after "create out.prs"; "@x" is src/x
    int exit_code;
  };
  const std::string long_name(40, 'n');
  // An entry is named by the last part of its path, so a.txt and sub/a.txt collide. The name
  // data.prs is refused as an input even though the output here is called out.prs.
  const Case cases[] = {
      {"a missing file", {}, {"@missing.txt"}, 1},
      {"two files of one name", {"a.txt", "sub/a.txt"}, {"@a.txt", "@sub/a.txt"}, 1},
      {"a name of 40 characters", {long_name}, {"@" + long_name}, 1},
      {"a name with a space", {"a b"}, {"@a b"}, 1},
      {"a folder", {"sub/a.txt"}, {"@sub"}, 1},
      {"the archive's own name", {"data.prs"}, {"@data.prs"}, 1},
  };
  for (const Case& c : cases) {
    TempDir src, out;
    for (const std::string& n : c.names) {
      // Makes sub for a name like sub/a.txt; for a plain name the parent is the source folder
      // itself, and the call changes nothing.
      std::filesystem::create_directories((src.path() / n).parent_path());
      WriteFile(src / n, "body");
    }
    std::vector<std::string> argv = {kPackProgram, "create", out / "out.prs"};
    for (const std::string& a : c.args) argv.push_back(a[0] == '@' ? src / a.substr(1) : a);
    const auto r = RunProcess(argv, out.path().string());
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
    EXPECT_NE(r.err.find("krv-pack: "), std::string::npos) << c.name;
    EXPECT_TRUE(ListDir(out.path()).empty()) << c.name;
  }
}

// The 97 files are empty and have different, short names, f0 to f96, so their number is what gets
// them refused.
TEST(KrvPack, TooManyFilesAreRefused) {
  TempDir src, out;
  std::vector<std::string> argv = {kPackProgram, "create", out / "out.prs"};
  for (int i = 0; i < 97; ++i) {
    WriteFile(src / ("f" + std::to_string(i)), "");
    argv.push_back(src / ("f" + std::to_string(i)));
  }
  const auto r = RunProcess(argv, out.path().string());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(ListDir(out.path()).empty());
}

TEST(KrvPack, DamagedArchivesFailListAndExtract) {
  struct Case {
    const char* name;
    std::string archive;
  };
  // Each archive has one thing wrong. The second promises 10 bytes and holds 3; the third has its
  // full one-byte body, so the name alone must fail it.
  const Case cases[] = {
      {"wrong tag", "PRS Early2 0 "},
      {"cut short", "PRS Early1 1 a.txt 10 abc"},
      {"a name leaving the folder", "PRS Early1 1 ../a 1 q"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "bad.prs", c.archive);
    auto r = RunProcess({kPackProgram, "list", "bad.prs"}, dir.path().string());
    EXPECT_EQ(r.exit_code, 1) << c.name;
    r = RunProcess({kPackProgram, "extract", "bad.prs", "x"}, dir.path().string());
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_NE(r.err.find("krv-pack: "), std::string::npos) << c.name;
    EXPECT_TRUE(ListDir(dir / "x").empty()) << c.name;
    // The target folder x is made before the failure and stays, empty. An entry written through
    // ../a would show up here as a file named a beside bad.prs.
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"bad.prs", "x"})) << c.name;
  }
}

// Each case plants files in the target, runs an extract that must fail, and compares names and
// contents with what was there before. The archive lies in a folder of its own so that it does not
// appear in the target's listing.
TEST(KrvPack, AFailedExtractLeavesTheTargetFolderAsItWas) {
  struct Case {
    const char* name;
    std::string archive;
    std::function<void(const TempDir&)> plant;  // what the target folder holds first
    std::vector<std::string> left;
    const char* message;
  };
  // The bodies that follow need 1 + 4 + 1 = 6 bytes, as in abbbbc. With just ab, entry a is
  // complete and b has one byte of four, so a good entry ahead of the bad one must not be left
  // behind either.
  const std::string abc = "PRS Early1 3 a 1 b 4 c 1 ";
  const Case cases[] = {
      // The user's own b and c in the target, an archive cut inside b.
      {"a cut archive", abc + "ab",
       [](const TempDir& x) {
         WriteFile(x / "b", "my b");
         WriteFile(x / "c", "my c");
       },
       {"b", "c"}, "entry 'b': the archive is cut short"},
      {"a symbolic link at a name", abc + "abbbbc",
       [](const TempDir& x) { ASSERT_EQ(symlink((x / "b").c_str(), (x / "c").c_str()), 0); }, {"c"},
       "entry 'c': a symbolic link is in the way"},
      {"a hard link at a name", abc + "abbbbc",
       [](const TempDir& x) {
         // Here b and c are one file under two names. Entry b comes first in the archive, so the
         // message names b, not c.
         WriteFile(x / "b", "my b");
         ASSERT_EQ(link((x / "b").c_str(), (x / "c").c_str()), 0);
       },
       {"b", "c"}, "entry 'b': a file with other hard links is in the way"},
      {"a named pipe at a name", abc + "abbbbc", [](const TempDir& x) { ASSERT_EQ(mkfifo((x / "c").c_str(), 0600), 0); },
       {"c"}, "entry 'c': a named pipe is in the way"},
      {"an entry named like the game", "PRS Early1 1 project-krv 1 q", [](const TempDir&) {}, {},
       "entry 'project-krv': the name of one of the game's programs"},
      {"an entry named like the option file", "PRS Early1 1 option.cfg 1 q", [](const TempDir&) {}, {},
       "entry 'option.cfg': the name of the option file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, target;
    WriteFile(dir / "bad.prs", c.archive);
    c.plant(target);
    // The plain files' contents (reading a pipe would wait for a writer).
    std::map<std::string, std::optional<std::string>> before;
    // A symbolic link is followed by this check; the planted one points at a b that does not
    // exist, so it is skipped and just its name is compared later.
    for (const std::string& name : c.left)
      if (std::filesystem::is_regular_file(target / name)) before[name] = ReadFile(target / name);
    const auto r = RunProcess({kPackProgram, "extract", "bad.prs", target.path().string()}, dir.path().string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The general wording must not stand in for, or be added to, the message that names the entry
    // and the cause.
    EXPECT_EQ(r.err.find("missing, damaged"), std::string::npos) << r.err;
    EXPECT_EQ(ListDir(target.path()), c.left);
    for (const auto& [name, contents] : before) EXPECT_EQ(ReadFile(target / name), contents) << name;
    // Wrapped in a std::string so that the text is compared, not two pointers. The listing shows
    // just that the name c is still there; a plain file put in the pipe's place would pass it.
    if (std::string(c.name) == "a named pipe at a name") {
      EXPECT_TRUE(std::filesystem::is_fifo(target / "c"));
    }
  }
}

// The running program under another name in the target folder (a second
// link to it): the entry of that name fails the extract, and the program and
// both its names stay.
TEST(KrvPack, AnExtractNeverReplacesTheRunningProgram) {
  TempDir dir, target;
  const std::string copy = target / "packer";
  // The test runs a copy, so a failure would damage the copy and not the built program that the
  // other tests run.
  std::filesystem::copy_file(kPackProgram, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  ASSERT_EQ(link(copy.c_str(), (target / "other").c_str()), 0);
  const std::string before = *ReadFile(copy);
  WriteFile(dir / "bad.prs", "PRS Early1 1 other 1 q");
  // Started as packer while the entry is called other, so the clash has to be found by the file
  // behind the name and not by comparing names.
  const auto r = RunProcess({copy, "extract", "bad.prs", target.path().string()}, dir.path().string());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("entry 'other': the running program is in the way"), std::string::npos) << r.err;
  EXPECT_EQ(ListDir(target.path()), (std::vector<std::string>{"other", "packer"}));
  // Both names lead to one file, so this catches a replaced other as well as a write that went
  // through it into the running program.
  EXPECT_EQ(ReadFile(target / "other"), before);
}

TEST(KrvPack, CreateWritesThroughAUniqueNameAndRemovesNoInput) {
  TempDir dir;
  // Inputs named as a fixed temporary name would be: the output's name with
  // a suffix.
  WriteFile(dir / "out.prs.part", "input one");
  WriteFile(dir / "out.prs.tmp", "input two");
  const auto r = RunProcess({kPackProgram, "create", "out.prs", "out.prs.part", "out.prs.tmp"}, dir.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Exactly three names: no temporary file is left over and neither input was renamed away. The
  // contents are checked next, since an input used as scratch space could keep its name.
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"out.prs", "out.prs.part", "out.prs.tmp"}));
  EXPECT_EQ(ReadFile(dir / "out.prs.part"), "input one");
  EXPECT_EQ(ReadFile(dir / "out.prs.tmp"), "input two");
}

TEST(KrvPack, UsageAndHelp) {
  TempDir dir;
  auto r = RunProcess({kPackProgram, "--help"}, dir.path().string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("krv-pack create"), std::string::npos);
  // In turn: no command, create and list without an archive, extract without a target folder, and
  // an unknown command. These exit with 2, apart from the 1 of a refused or failed run.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"create"}, {"list"}, {"extract", "a"}, {"frobnicate", "x"}}) {
    std::vector<std::string> argv = {kPackProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    r = RunProcess(argv, dir.path().string());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
}

}  // namespace
