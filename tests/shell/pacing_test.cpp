#include "shell/pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A virtual machine for the pacing unit: a millisecond timer that the test
// sets, and actions that can take time (a slow draw, say).
struct Machine {
  uint32_t now = 0;
  uint32_t draw_ms = 0;
  uint32_t spin_ms = 0;  // time a pass that does nothing costs
  std::string log;       // D draw, U update, S<n> sleep
  int draws = 0, updates = 0;
  uint64_t slept_ms = 0;  // all sleeps together

  shell::PacingHooks Hooks() {
    shell::PacingHooks h;
    h.now = [this] { return now; };
    h.sleep = [this](uint32_t ms) {
      log += "S" + std::to_string(ms);
      now += ms;
      slept_ms += ms;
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
    const uint64_t slept_before = m.slept_ms;
    shell::RunPacedPass(clock, mode, m.Hooks());
    // A pass that neither updated nor slept a while (spinning, or sleeping
    // 0 ms) costs a little.
    if (m.updates == before && m.slept_ms == slept_before) m.now += 1;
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
    uint64_t min_sleep_ms, max_sleep_ms;
  };
  // Mode 0 sleeps until 5 ms before each frame is due: with 2 ms draws,
  // about 9 of each 16.66 ms; the other modes never sleep.
  const Case cases[] = {
      {"10 ms draws: every frame drawn", 1, 10, 595, 601, 0, 0},
      {"40 ms draws: about 25 a second", 1, 40, 240, 260, 0, 0},
      {"mode 0 sleeps and draws every frame", 0, 2, 595, 601, 5000, 6000},
      {"mode 2 draws at most 30 a second", 2, 2, 295, 301, 0, 0},
  };
  for (const Case& c : cases) {
    const Machine m = RunFor(c.mode, c.draw_ms, 10);
    EXPECT_GE(m.updates, 598) << c.name;
    EXPECT_LE(m.updates, 602) << c.name;
    EXPECT_GE(m.draws, c.min_draws) << c.name;
    EXPECT_LE(m.draws, c.max_draws) << c.name;
    EXPECT_GE(m.slept_ms, c.min_sleep_ms) << c.name;
    EXPECT_LE(m.slept_ms, c.max_sleep_ms) << c.name;
  }
}

TEST(Pacing, WaitsForTheFirstReadingAtWhichTheFrameIsDue) {
  // For every frame of a cycle, in both waiting modes and across a wrap of
  // the timer: one millisecond before the reading the wait asks for, the
  // pass is early and waits for exactly that reading; at the reading, the
  // frame runs.
  for (const int32_t mode : {1, 2}) {
    for (const uint32_t base : {0u, 1000u, 0xFFFFFF00u}) {
      for (int32_t n = 0; n < 300; n += mode) {
        Machine m;
        shell::PacingHooks h = m.Hooks();
        std::vector<uint32_t> asked;
        h.wait_until = [&asked](uint32_t reading) { asked.push_back(reading); };
        const uint32_t due = shell::DueReading(shell::FrameClock{base, n}, (n + mode) * shell::kFramePeriod);
        shell::FrameClock clock{base, n};
        m.now = due - 1;
        shell::RunPacedPass(clock, mode, h);
        ASSERT_EQ(m.updates, 0) << "mode " << mode << " frame " << n;
        ASSERT_EQ(asked, std::vector<uint32_t>{due}) << "mode " << mode << " frame " << n;
        m.now = due;
        shell::RunPacedPass(clock, mode, h);
        ASSERT_EQ(m.updates, mode) << "mode " << mode << " frame " << n;
        ASSERT_EQ(asked.size(), 1u) << "a due pass does not wait";
      }
    }
  }
}

// The whole main loop on the virtual machine. Window events arrive at given
// times and each takes a pass of its own before any frame; a pass that
// neither draws nor updates nor waits costs a millisecond (a spin). With
// waiting, a pass that is early waits until the reading it asks for or the
// next event's arrival. The trace holds every event, draw and update with
// its time.
struct Loop {
  int32_t mode = 1;
  bool waiting = false;
  uint32_t draw_ms = 0;
  std::vector<uint32_t> events;  // arrival times, rising
  int lag_after_update = -1;     // the loop is held up after this update...
  uint32_t lag_ms = 0;           // ...for this long

  uint32_t now = 0;
  size_t next_event = 0;
  std::string trace;
  int waits = 0, waits_off_due = 0, updates = 0;
  int spun_ms = 0;  // time gone by in passes that only spun
  shell::FrameClock clock;

  void Run(uint32_t end_ms) {
    bool waited = false;
    shell::PacingHooks h;
    h.now = [this] { return now; };
    h.sleep = [this](uint32_t ms) {
      trace += "S" + std::to_string(ms) + "@" + std::to_string(now) + " ";
      now += ms;
    };
    h.draw = [this] {
      trace += "D@" + std::to_string(now) + " ";
      now += draw_ms;
    };
    h.update = [this] {
      trace += "U@" + std::to_string(now) + " ";
      if (++updates == lag_after_update) now += lag_ms;
    };
    if (waiting) {
      h.wait_until = [this, &waited](uint32_t until) {
        waited = true;
        ++waits;
        // The wait must end on the first reading at which the frame is due.
        const double due = (clock.frame_count + (mode == 2 ? 2 : 1)) * shell::kFramePeriod;
        const double at_end = static_cast<uint32_t>(until - clock.frame_base);
        if (!(at_end >= due && at_end - 1 < due)) ++waits_off_due;
        const bool woken = next_event < events.size() && events[next_event] < until;
        now = woken ? std::max(now, events[next_event]) : until;
      };
    }
    shell::StartPacing(clock, now);
    while (now < end_ms) {
      if (next_event < events.size() && events[next_event] <= now) {
        trace += "E@" + std::to_string(now) + " ";
        ++next_event;
        continue;
      }
      waited = false;
      const size_t before = trace.size();
      shell::RunPacedPass(clock, mode, h);
      if (!waited && (trace.size() == before || trace[before] == 'S')) {
        now += 1;
        ++spun_ms;
      }
    }
  }
};

TEST(Pacing, WaitingDrawsAndUpdatesExactlyAsSpinning) {
  std::vector<uint32_t> events;
  for (uint32_t t = 5; t < 6000; t += 37) events.push_back(t);
  events.insert(events.end(), {6001, 6001, 6002, 6500});  // a burst: one pass each
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t draw_ms;
    std::vector<uint32_t> events;
    int lag_after_update;
    uint32_t lag_ms;
  };
  const Case cases[] = {
      {"mode 1, 10 ms draws: every frame drawn", 1, 10, {}, -1, 0},
      {"mode 1, 40 ms draws: about 25 a second", 1, 40, {}, -1, 0},
      {"mode 1, quick draws", 1, 1, {}, -1, 0},
      {"mode 1, 40 ms late at frame 300", 1, 2, {}, 299, 40},
      {"mode 2, pairs", 2, 2, {}, -1, 0},
      {"mode 2, 40 ms draws", 2, 40, {}, -1, 0},
      {"mode 2, 40 ms late at frame 300", 2, 2, {}, 298, 40},
      {"mode 1, events arriving while waiting", 1, 3, events, -1, 0},
      {"mode 2, events arriving while waiting", 2, 3, events, -1, 0},
      {"mode 1, events and 40 ms draws", 1, 40, events, -1, 0},
      {"mode 0 sleeps as it always has", 0, 2, events, 299, 40},
  };
  for (const Case& c : cases) {
    Loop spinning;
    spinning.mode = c.mode;
    spinning.draw_ms = c.draw_ms;
    spinning.events = c.events;
    spinning.lag_after_update = c.lag_after_update;
    spinning.lag_ms = c.lag_ms;
    Loop waiting = spinning;
    waiting.waiting = true;
    spinning.Run(10000);
    waiting.Run(10000);
    EXPECT_EQ(waiting.trace, spinning.trace) << c.name;
    EXPECT_GE(spinning.updates, 594) << c.name;
    EXPECT_EQ(waiting.next_event, c.events.size()) << c.name << ": every event had its pass";
    EXPECT_EQ(waiting.waits_off_due, 0) << c.name;
    if (c.mode == 0) {
      EXPECT_EQ(waiting.waits, 0) << c.name;
    } else {
      // The whole early part of each period goes by in waits: no pass spins.
      EXPECT_GT(waiting.waits, 0) << c.name;
      EXPECT_EQ(waiting.spun_ms, 0) << c.name;
    }
  }
}

}  // namespace
