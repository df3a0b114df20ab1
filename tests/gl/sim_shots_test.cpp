// krv-sim --gl: the headless runner draws with the real device and saves the
// pictures asked for, as people and later tests look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

TEST(SimShots, SavesTheFramesAskedForAsFullSizePngs) {
  TempDir game, shots;
  std::filesystem::copy_file(krv_test::kRunArchive, game / "data.prs");
  const std::string shot_dir = shots / "out";
  krv_test::ProcessResult run = RunProcess(
      {krv_test::kSimProgram, "--dir", game.path().string(), "--frames", "50",
       "--gl", "--shots", shot_dir, "--shot", "3,40"},
      game.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  for (const char* name : {"frame-000003.png", "frame-000040.png"}) {
    SCOPED_TRACE(name);
    std::optional<std::string> png = ReadFile(shot_dir + "/" + name);
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 33u);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png->substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(*png, 16), 640u);
    EXPECT_EQ(BigEndian32(*png, 20), 480u);
  }
  // Only the frames asked for.
  EXPECT_EQ(krv_test::ListDir(shot_dir).size(), 2u);
}

}  // namespace
