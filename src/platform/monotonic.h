#pragma once
#include <cstdint>

// The system's monotonic clock, which the real millisecond timer reads (its
// reading is this clock's milliseconds, truncated to 32 bits), and the
// sleeps on it, with its sub-millisecond resolution. The SDL forms of the
// clock and of the window's wait share these.

namespace platform {

// Nanoseconds on CLOCK_MONOTONIC.
int64_t MonotonicNs();
// The timer's reading now.
uint32_t MonotonicReading();
// The moment, in nanoseconds on the same clock, at which the reading first
// is `reading`: a reading up to half the timer's range ahead of now is in
// the future; now's own reading, or one behind it, gives now.
int64_t MomentOfReading(uint32_t reading);
// Sleeps until the moment, or for ms milliseconds. A sleep of 0 ms still
// gives the processor up for a moment.
void SleepUntil(int64_t moment);
void SleepFor(uint32_t ms);

}  // namespace platform
