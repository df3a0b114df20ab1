#pragma once
#include <cstdint>

// The millisecond timer and the sleep of the main loop.
// TimeGetTime is an unsigned 32-bit count of milliseconds that wraps; callers
// take differences as unsigned 32-bit values. In the headless form the clock is
// virtual: it only moves when the runner advances it (and SleepMs advances it).

namespace platform {

uint32_t TimeGetTime();
void SleepMs(uint32_t ms);

namespace headless {
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
// Total of all SleepMs calls made on the headless clock, for tests of pacing.
uint64_t SleptMs();
}  // namespace headless

}  // namespace platform
