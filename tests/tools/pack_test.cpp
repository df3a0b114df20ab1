// krv-pack as a program: its archives are what the game unpacks, and it
// refuses what the game could not unpack.
#include <gtest/gtest.h>

#include <string>

#include "shell/archive.h"
#include "shell/test_support.h"

namespace {

using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;

const std::string kPack = std::string(KRV_RUN_DIR) + "/krv-pack";

std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(KrvPack, WritesExactlyTheHeaderAndScrambledBodies) {
  TempDir dir;
  WriteFile(dir / "a.txt", "xyz");
  WriteFile(dir / "b.bin", "");
  const auto r = RunProcess({kPack, "create", "out.prs", dir / "a.txt", dir / "b.bin"}, dir.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string expected = "PRS Early1 2 a.txt 3 b.bin 0 ";
  for (char c : std::string("xyz")) expected += static_cast<char>(shell::ScrambleByte(static_cast<uint8_t>(c)));
  EXPECT_EQ(ReadFile(dir / "out.prs"), expected);
}

TEST(KrvPack, RoundTripsAFolderThroughCreateListAndExtract) {
  TempDir src, out;
  WriteFile(src / "stage1.txt", "line one\r\nline two\n");
  WriteFile(src / "bytes.bin", AllBytes() + AllBytes());
  WriteFile(src / "empty.dat", "");
  const std::string archive = out / "data.prs";
  auto r = RunProcess({kPack, "create", archive, src / "stage1.txt", src / "bytes.bin", src / "empty.dat"},
                      out.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;

  r = RunProcess({kPack, "list", archive}, out.path().string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "stage1.txt 19\nbytes.bin 512\nempty.dat 0\n");

  r = RunProcess({kPack, "extract", archive, out / "x"}, out.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ListDir(out / "x"), (std::vector<std::string>{"bytes.bin", "empty.dat", "stage1.txt"}));
  for (const char* name : {"stage1.txt", "bytes.bin", "empty.dat"})
    EXPECT_EQ(ReadFile(out / ("x/" + std::string(name))), ReadFile(src / name)) << name;

  // And the game's own unpack reads it the same way.
  shell::ArchiveTable table;
  ASSERT_TRUE(shell::UnpackArchiveTo(archive.c_str(), (out / "x").c_str(), table, nullptr));
  EXPECT_EQ(table.count, 3);
}

TEST(KrvPack, RefusesWithAMessageAndWritesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // files made in the source folder
    std::vector<std::string> args;   // after "create out.prs"; "@x" is src/x
    int exit_code;
  };
  const std::string long_name(40, 'n');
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
      std::filesystem::create_directories((src.path() / n).parent_path());
      WriteFile(src / n, "body");
    }
    std::vector<std::string> argv = {kPack, "create", out / "out.prs"};
    for (const std::string& a : c.args) argv.push_back(a[0] == '@' ? src / a.substr(1) : a);
    const auto r = RunProcess(argv, out.path().string());
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
    EXPECT_NE(r.err.find("krv-pack: "), std::string::npos) << c.name;
    EXPECT_TRUE(ListDir(out.path()).empty()) << c.name;
  }
}

TEST(KrvPack, TooManyFilesAreRefused) {
  TempDir src, out;
  std::vector<std::string> argv = {kPack, "create", out / "out.prs"};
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
  const Case cases[] = {
      {"wrong tag", "PRS Early2 0 "},
      {"cut short", "PRS Early1 1 a.txt 10 abc"},
      {"a name leaving the folder", "PRS Early1 1 ../a 1 q"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "bad.prs", c.archive);
    auto r = RunProcess({kPack, "list", "bad.prs"}, dir.path().string());
    EXPECT_EQ(r.exit_code, 1) << c.name;
    r = RunProcess({kPack, "extract", "bad.prs", "x"}, dir.path().string());
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_NE(r.err.find("krv-pack: "), std::string::npos) << c.name;
    EXPECT_TRUE(ListDir(dir / "x").empty()) << c.name;
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"bad.prs", "x"})) << c.name;
  }
}

TEST(KrvPack, UsageAndHelp) {
  TempDir dir;
  auto r = RunProcess({kPack, "--help"}, dir.path().string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("krv-pack create"), std::string::npos);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"create"}, {"list"}, {"extract", "a"}, {"frobnicate", "x"}}) {
    std::vector<std::string> argv = {kPack};
    argv.insert(argv.end(), args.begin(), args.end());
    r = RunProcess(argv, dir.path().string());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
}

}  // namespace
