#include "shell/pacing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A virtual machine for the pacing unit: a millisecond timer that the test
// sets, and actions that can take time (a slow draw, say).
struct Machine {
  uint32_t now = 0;
  uint32_t draw_ms = 0;
  uint32_t spin_ms = 0;  // time a pass that does nothing costs
  std::string log;       // D draw, U update, S<n> sleep
  int draws = 0, updates = 0;

  shell::PacingHooks Hooks() {
    shell::PacingHooks h;
    h.now = [this] { return now; };
    h.sleep = [this](uint32_t ms) {
      log += "S" + std::to_string(ms);
      now += ms;
    };
    h.draw = [this] {
      log += "D";
      ++draws;
      now += draw_ms;
    };
    h.update = [this] {
      log += "U";
      ++updates;
    };
    return h;
  }
};

TEST(Pacing, OnePassAtAGivenTime) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t frame_count;
    uint32_t elapsed;
    std::string log;
    int32_t count_after;
  };
  const Case cases[] = {
      {"mode 1 not due", 1, 0, 16, "", 0},
      {"mode 1 due: draw then update", 1, 0, 17, "DU", 1},
      {"mode 1 behind: the draw is left out", 1, 0, 34, "U", 1},
      {"mode 1 just before falling behind", 1, 3, 83, "DU", 4},
      {"a damaged mode paces like 1", 7, 0, 17, "DU", 1},
      {"a negative mode paces like 1", -1, 0, 10, "", 0},
      {"mode 0 with 12.3 ms left sleeps 7", 0, 4, 71, "S7", 4},
      {"mode 0 with 4.9 ms left sleeps 0", 0, 14, 245, "S0", 14},
      {"mode 0 with 5.x ms left sleeps 0", 0, 0, 11, "S0", 0},
      {"mode 0 due", 0, 0, 17, "DU", 1},
      {"mode 2 not due after one period", 2, 0, 33, "", 0},
      {"mode 2 due: one draw, two updates", 2, 0, 34, "DUU", 2},
      {"mode 2 behind: updates only", 2, 0, 67, "UU", 2},
  };
  for (const Case& c : cases) {
    Machine m;
    m.now = 1000 + c.elapsed;
    shell::FrameClock clock{1000, c.frame_count};
    shell::RunPacedPass(clock, c.mode, m.Hooks());
    EXPECT_EQ(m.log, c.log) << c.name;
    EXPECT_EQ(clock.frame_count, c.count_after) << c.name;
  }
}

TEST(Pacing, ElapsedTimeSurvivesATimerWrap) {
  Machine m;
  m.now = 2;  // the timer wrapped 18 ms after the base
  shell::FrameClock clock{0xFFFFFFF0u, 0};
  shell::RunPacedPass(clock, 1, m.Hooks());
  EXPECT_EQ(m.log, "DU");
}

TEST(Pacing, RebasesAfter300Frames) {
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t lag_ms;
  };
  for (const Case& c : {Case{"on time", 1, 0}, Case{"40 ms late", 1, 40}, Case{"pairs", 2, 0}}) {
    Machine m;
    shell::FrameClock clock;
    shell::StartPacing(clock, 0);
    std::vector<int32_t> counts;
    bool lagged = false;
    // Walk to frame 300 (4998 ms after the base), arriving there late by
    // lag_ms: the loop is held up just before its last step.
    for (int pass = 0; pass < 10000; ++pass) {
      if (!lagged && m.updates == 300 - (c.mode == 2 ? 2 : 1)) {
        m.now += c.lag_ms;
        lagged = true;
      }
      const int32_t before = clock.frame_count;
      shell::RunPacedPass(clock, c.mode, m.Hooks());
      if (clock.frame_count != before) counts.push_back(clock.frame_count);
      if (clock.frame_count == 0 && before != 0) break;  // re-based
      m.now += 1;
    }
    EXPECT_EQ(m.updates, 300) << c.name;
    EXPECT_EQ(clock.frame_count, 0) << c.name;
    EXPECT_EQ(clock.frame_base, m.now) << c.name;
    if (c.mode == 2) {
      // The counter steps 2, 4, ... 300 (then re-bases) and two updates
      // follow each draw.
      ASSERT_EQ(counts.size(), 150u);
      for (size_t i = 0; i + 1 < counts.size(); ++i) EXPECT_EQ(counts[i], int32_t(2 * (i + 1)));
      EXPECT_EQ(m.log.substr(0, 6), "DUUDUU");
    }
    // With the base taken afresh, the next frame is due one period later:
    // no lag is carried over.
    const int before = m.updates;
    m.now = clock.frame_base + 16;
    shell::RunPacedPass(clock, c.mode, m.Hooks());
    EXPECT_EQ(m.updates, before) << c.name;
    m.now = clock.frame_base + (c.mode == 2 ? 34 : 17);
    m.log.clear();
    shell::RunPacedPass(clock, c.mode, m.Hooks());
    EXPECT_EQ(m.log, c.mode == 2 ? "DUU" : "DU") << c.name;
  }
}

// Runs the loop for `seconds` of machine time with draws costing draw_ms.
Machine RunFor(int32_t mode, uint32_t draw_ms, int seconds) {
  Machine m;
  m.draw_ms = draw_ms;
  shell::FrameClock clock;
  shell::StartPacing(clock, 0);
  while (m.now < uint32_t(seconds) * 1000) {
    const int before = m.updates;
    shell::RunPacedPass(clock, mode, m.Hooks());
    if (m.updates == before && m.log.back() != 'S') m.now += 1;  // a spinning pass costs a little
    if (m.log.size() > 4096) m.log.erase(0, 2048);
  }
  return m;
}

TEST(Pacing, HoldsTheLogicRateWhenDrawingIsSlow) {
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t draw_ms;
    int min_draws, max_draws;  // over 10 s
  };
  const Case cases[] = {
      {"10 ms draws: every frame drawn", 1, 10, 595, 601},
      {"40 ms draws: about 25 a second", 1, 40, 240, 260},
      {"mode 0 sleeps and draws every frame", 0, 2, 595, 601},
      {"mode 2 draws at most 30 a second", 2, 2, 295, 301},
  };
  for (const Case& c : cases) {
    const Machine m = RunFor(c.mode, c.draw_ms, 10);
    EXPECT_GE(m.updates, 598) << c.name;
    EXPECT_LE(m.updates, 602) << c.name;
    EXPECT_GE(m.draws, c.min_draws) << c.name;
    EXPECT_LE(m.draws, c.max_draws) << c.name;
  }
}

}  // namespace
