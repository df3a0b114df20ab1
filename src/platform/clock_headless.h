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

}  // namespace platform::headless
