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

// The wall clock in seconds since 1970 (UTC): when a play began, the time in
// a replay's name. The headless platform reads the system's clock too unless
// a run fixed it (headless::SetWallClock), so that pictures showing a date
// come out the same on every run.
int64_t WallClockSeconds();

}  // namespace platform
