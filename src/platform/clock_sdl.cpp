// The real timer counts milliseconds from the machine's start, as the classic
// millisecond timer does, truncated to 32 bits so that it wraps the same way.
// It must not start with the process: the frame-rate counter takes its first
// reading as a whole second after its zero publication time and so shows the
// first count at once only on a clock that was already running. The monotonic
// clock is used, which neither jumps with the wall clock nor runs on through
// a suspend (the loop would otherwise find itself far behind on resume).
// The sleep is the system's own on the same clock (monotonic.h), with its
// sub-millisecond resolution.
#include "platform/clock_sdl.h"

#include <ctime>

#include "platform/monotonic.h"

namespace platform::sdl {
namespace {

uint32_t TimeGetTime() { return MonotonicReading(); }

void SleepMs(uint32_t ms) { SleepFor(ms); }

int64_t WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

const ClockForm kClockForm = {.time_get_time = TimeGetTime, .sleep_ms = SleepMs, .wall_seconds = WallSeconds};

}  // namespace platform::sdl
