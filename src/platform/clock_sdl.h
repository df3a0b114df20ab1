#pragma once
#include "platform/forms.h"

// The real timer and sleep (SDL).

namespace platform::sdl {

extern const ClockForm kClockForm;

// For the SDL window's wait: the moment, in nanoseconds on CLOCK_MONOTONIC,
// at which the timer first reads `reading` (a reading up to half the
// timer's range ahead of now is in the future, anything else is taken as
// gone by: the moment is now); now on the same clock; a sleep to a moment.
int64_t MomentOfReading(uint32_t reading);
int64_t MonotonicNs();
void SleepUntil(int64_t moment);

}  // namespace platform::sdl
