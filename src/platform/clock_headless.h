#pragma once
#include <cstdint>

// The virtual clock of the headless platform and its controls for tests and
// krv-sim.

namespace platform::headless {

// The clock's form of clock.h; clock.cpp calls these.
uint32_t TimeGetTime();
void SleepMs(uint32_t ms);

void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
// Total of all SleepMs calls made on the headless clock, for tests of pacing.
uint64_t SleptMs();

}  // namespace platform::headless
