#pragma once
#include <cstdint>
#include <vector>

#include "shell/pacing.h"

// A display of a given refresh rate on a virtual clock, and the main loop's
// real pacing (RunPacedPass) run against it, so that how logic frames reach
// the screen can be worked out for displays nobody here has: 60, 75, 120 or
// 144 Hz, or 59.94.
//
// The clock counts fractional milliseconds; the pacing code sees it through
// the millisecond timer (whole milliseconds, rounded down). A present with
// vertical sync either blocks until the display's next refresh, which shows
// the picture, or (as most drivers do) queues it and returns at once unless
// a picture already waits; without it the present returns at once and each
// refresh shows the last picture presented before it (on a real display the
// change would tear mid-scan). Drawing and updating take modelled time.

namespace shell {

enum class PresentWait {
  kNone,          // returns at once; the next refresh shows the picture (tearing on a real display)
  kVerticalSync,  // blocks until the refresh that shows it (a queue of one)
  kQueued,        // vertical sync with a queue of two: returns at once unless a picture
                  // already waits for its refresh, and each refresh shows the next in line
};

struct DisplayModel {
  double hz = 60.0;
  PresentWait wait = PresentWait::kVerticalSync;
  double draw_ms = 2.0;    // drawing a frame, before its present
  double update_ms = 0.3;  // one logic update
  double pass_ms = 0.01;   // a pass of the loop that finds nothing due
  double oversleep_ms = 0.1;  // a sleep or a wait ends this much late
};

// What a run showed. A picture is the state after a given number of logic
// updates, drawn once and presented.
struct PacingFigures {
  double seconds = 0;
  int64_t updates = 0;
  int64_t refreshes = 0;
  int64_t pictures_presented = 0;
  int64_t pictures_never_shown = 0;  // presented, then replaced before a refresh showed them
  int64_t states_not_drawn = 0;      // logic states the loop left undrawn (it was behind)
  // Refreshes that each shown picture stayed on the screen: held[k] pictures
  // were shown for k refreshes (k from 1; held[4] counts 4 or more).
  int64_t held[5] = {0, 0, 0, 0, 0};
  // Time between the refreshes at which successive pictures first showed.
  double interval_mean_ms = 0, interval_sd_ms = 0, interval_min_ms = 0, interval_max_ms = 0;
  double UpdatesPerSecond() const { return seconds > 0 ? double(updates) / seconds : 0.0; }
};

// Runs the game's pacing in `pacing_mode` for `seconds` against `display`.
PacingFigures RunPacingModel(const DisplayModel& display, int32_t pacing_mode, double seconds);

}  // namespace shell
