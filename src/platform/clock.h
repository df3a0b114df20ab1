#pragma once
#include <cstdint>

// The millisecond timer and the sleep of the main loop.
// TimeGetTime is an unsigned 32-bit count of milliseconds that wraps; callers
// take differences as unsigned 32-bit values. On the headless platform the
// clock is virtual: it only moves when the runner advances it (and SleepMs
// advances it); clock_headless.h holds its controls.

namespace platform {

uint32_t TimeGetTime();
void SleepMs(uint32_t ms);

}  // namespace platform
