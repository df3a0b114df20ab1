// The stage scripts as written: every line read whole, every loop able to
// end a step, the blocks laid out off the respawn point and the beam craft
// where their charge is seen, as docs/stages.md asks of a stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/loader.h"
#include "support/files.h"
#include "world/world.h"

namespace {

std::string Stage(int n) {
  return krv_test::ReadFile(std::string(KRV_SOURCE_DIR) + "/data/stage" + std::to_string(n) + ".txt").value_or("");
}

struct Loaded {
  int kept = 0;
  std::unique_ptr<script::ScriptTable> table = std::make_unique<script::ScriptTable>();
};

Loaded Load(const std::string& bytes) {
  Loaded out;
  auto w = std::make_unique<world::World>();
  out.kept = script::LoadScriptBytes(*w, *out.table, bytes);
  return out;
}

bool Has(const script::ScriptLine& line, const char* keyword) {
  return script::TextOf(line.texts[0]).find(keyword) != std::string_view::npos;
}

// Where a block's path crosses the craft's column, and whether it flies
// through the band around the respawn point; "" when it keeps clear.
std::string RespawnCrossing(const script::ScriptLine& line) {
  const int y = line.numbers[2];
  const int vx = line.numbers[3], vy = line.numbers[4];
  if (vx == 0 && vy == 0) {
    // Its own swoop: entering at y < 240 it passes x 120 near y + 122, below
    // 240 near y - 122.
    if ((y >= 86 && y <= 154) || (y >= 326 && y <= 394)) return "swoops through the respawn point";
    return "";
  }
  if (vx == 0) return "";
  // Its own course, a straight line (the block slows and speeds up along it).
  const double at = y + (120.0 - line.numbers[1]) * vy / vx;
  if (std::fabs(at - 240.0) < 24.0) return "its course passes x 120 at y " + std::to_string(static_cast<int>(at));
  return "";
}

TEST(StageScripts, EachLineIsReadWholeAndTheScriptFitsItsTable) {
  for (int n : {0, 1, 2, 3}) {
    const std::string text = Stage(n);
    ASSERT_FALSE(text.empty()) << n;
    std::istringstream in(text);
    std::string physical;
    for (int number = 1; std::getline(in, physical); ++number)
      EXPECT_LT(physical.size(), 128u) << "stage" << n << ".txt:" << number << " is cut";
    // Slot 511 is never run.
    EXPECT_LT(Load(text).kept, script::kEndLine) << n;
  }
}

TEST(StageScripts, EveryLoopHoldsAnEventLineThatWaits) {
  for (int n : {1, 2, 3}) {
    const Loaded s = Load(Stage(n));
    int loop_start = -1;
    bool waits = false;
    for (int i = 0; i < s.kept; ++i) {
      const script::ScriptLine& line = s.table->lines[static_cast<size_t>(i)];
      if (Has(line, "\\LOOP_START")) {
        loop_start = i;
        waits = false;
      } else if (Has(line, "\\LOOP_END")) {
        EXPECT_TRUE(waits) << "stage " << n << ": the loop from line " << loop_start << " to " << i;
        loop_start = -1;
      } else if (loop_start >= 0 && line.texts[0][0] != '\\' && line.texts[0][0] != '\0' && line.numbers[0] >= 2) {
        waits = true;
      }
    }
  }
}

TEST(StageScripts, BlocksKeepOffTheRespawnPoint) {
  // The rule finds what it should: a table of lines and whether they cross.
  const struct {
    const char* line;
    bool crosses;
  } cases[] = {
      {"1:TOHU_2:0:60", false},          {"1:TOHU_2:0:120", true},  {"1:TOHU_1:0:390", true},
      {"1:TOHU_1:0:420", false},         {"1:TOHU_1:700:240:-3:0", true},
      {"1:TOHU_1:700:200:-3:0", false},  {"1:TOHU_1:700:100:-3:1", false},
      {"1:TOHU_2:700:380:-3:-1", false}, {"1:TOHU_1:700:40:-3:1", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!RespawnCrossing(script::ParseScriptLine(c.line)).empty(), c.crosses) << c.line;
  for (int n : {1, 2, 3}) {
    const Loaded s = Load(Stage(n));
    for (int i = 0; i < s.kept; ++i) {
      const script::ScriptLine& line = s.table->lines[static_cast<size_t>(i)];
      if (!Has(line, "TOHU_")) continue;
      const std::string why = RespawnCrossing(line);
      EXPECT_EQ(why, "") << "stage " << n << ", script line " << i << ": a block at y " << line.numbers[2];
    }
  }
}

// A beam craft shows its charge ring a second before it fires: it must come
// in from its own edge (no velocity of its own, so it cannot charge off the
// screen) and stop on the screen, about 115 pixels right of its x.
TEST(StageScripts, BeamCraftComeInFromTheirEdgeAndStopOnTheScreen) {
  for (int n : {1, 2, 3}) {
    const Loaded s = Load(Stage(n));
    int beams = 0;
    for (int i = 0; i < s.kept; ++i) {
      const script::ScriptLine& line = s.table->lines[static_cast<size_t>(i)];
      if (!Has(line, "DOWNPAGE_2")) continue;
      ++beams;
      EXPECT_TRUE(line.numbers[3] == 0 && line.numbers[4] == 0) << "stage " << n << ", script line " << i;
      const int stop = line.numbers[1] + 115;
      EXPECT_TRUE(stop >= 64 && stop <= 600) << "stage " << n << ", script line " << i << " stops at x " << stop;
    }
    EXPECT_GT(beams, 0) << n;
  }
}

}  // namespace
