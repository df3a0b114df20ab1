#pragma once
#include <cstdint>

#include "platform/forms.h"

// The virtual clock of the headless platform and its controls for tests and
// krv-sim.

namespace platform::headless {

extern const ClockForm kClockForm;

void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
// Total of all SleepMs calls made on the headless clock, for tests of pacing.
uint64_t SleptMs();
// Fixes the wall clock at `seconds` now, from where it runs on with the
// virtual clock; until then it is the system's.
void SetWallClock(int64_t seconds);

}  // namespace platform::headless
