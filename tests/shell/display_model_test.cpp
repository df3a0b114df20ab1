#include "shell/display_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shell::DisplayModel;
using shell::PacingFigures;
using shell::PresentWait;

// The game's present (vertical sync, queued the way drivers queue a swap)
// on the displays players have, through the main loop's pacing in each
// mode, over a minute of play: no picture is lost, no state that should be
// drawn goes undrawn, each picture stays for the refreshes the rate gives
// (once at 60 Hz, twice at 120, one or two at 75, two or three at 144), and
// the logic keeps its rate, slowed only to the display's at 59.94 Hz.
TEST(DisplayModel, TheGamesPresentKeepsEveryPictureOnEveryDisplay) {
  struct Case {
    double hz;
    int mode;
    int fewest, most;  // refreshes a picture stays
    double min_updates_per_second;
    double max_interval_sd_ms;
  } cases[] = {
      {59.94, 1, 1, 1, 59.9, 0.01}, {60.0, 1, 1, 1, 59.99, 0.01}, {60.0, 0, 1, 1, 59.99, 0.01},
      {75.0, 1, 1, 2, 59.99, 6.0},  {120.0, 1, 2, 2, 59.99, 0.01}, {144.0, 1, 2, 3, 59.99, 3.5},
      {60.0, 2, 2, 2, 59.99, 0.01}, {120.0, 2, 4, 4, 59.99, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " Hz, mode " + std::to_string(c.mode));
    DisplayModel display;
    display.hz = c.hz;
    display.wait = PresentWait::kQueued;
    const PacingFigures f = shell::RunPacingModel(display, c.mode, 60.0);
    EXPECT_EQ(f.pictures_never_shown, 0);
    EXPECT_EQ(f.states_not_drawn, 0);
    for (int k = 1; k <= 4; ++k) {
      if (k < c.fewest || k > c.most) {
        EXPECT_EQ(f.held[k], 0) << "pictures held for " << k << " refreshes";
      }
    }
    EXPECT_GE(f.UpdatesPerSecond(), c.min_updates_per_second);
    EXPECT_LE(f.UpdatesPerSecond(), 60.03);
    EXPECT_LE(f.interval_sd_ms, c.max_interval_sd_ms);
    EXPECT_GT(f.pictures_presented, int64_t(f.seconds * (c.mode == 2 ? 29.0 : 59.0)));
  }
}

// The faults the model is there to show: a present that blocks until its
// refresh loses one refresh each time the loop takes its base afresh (every
// 300 frames), so at 60 Hz one picture in 300 stays twice and the logic
// slows; without vertical sync a 59.94 Hz display never shows some
// pictures at all; and a machine that draws slower than the logic rate
// leaves states undrawn but keeps the updates.
TEST(DisplayModel, ShowsWhatOtherPresentsCost) {
  DisplayModel blocking;
  blocking.wait = PresentWait::kVerticalSync;
  PacingFigures f = shell::RunPacingModel(blocking, 1, 60.0);
  EXPECT_NEAR(double(f.held[2]), f.seconds / 5.0, 2.0);
  EXPECT_LT(f.UpdatesPerSecond(), 59.9);

  DisplayModel tearing;
  tearing.hz = 59.94;
  tearing.wait = PresentWait::kNone;
  f = shell::RunPacingModel(tearing, 1, 60.0);
  EXPECT_GT(f.pictures_never_shown, 20);
  EXPECT_NEAR(f.UpdatesPerSecond(), 60.0, 0.03);

  DisplayModel slow;
  slow.draw_ms = 25.0;
  f = shell::RunPacingModel(slow, 1, 60.0);
  EXPECT_GT(f.states_not_drawn, f.updates / 3);
  EXPECT_NEAR(f.UpdatesPerSecond(), 60.0, 0.5);
}

}  // namespace
