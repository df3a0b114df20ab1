// The real timer counts milliseconds from the machine's start, as the classic
// millisecond timer does, truncated to 32 bits so that it wraps the same way.
// It must not start with the process: the frame-rate counter takes its first
// reading as a whole second after its zero publication time and so shows the
// first count at once only on a clock that was already running. The monotonic
// clock is used, which neither jumps with the wall clock nor runs on through
// a suspend (the loop would otherwise find itself far behind on resume).
#include "platform/clock_sdl.h"

#include <SDL.h>
#include <time.h>

namespace platform::sdl {
namespace {

uint32_t TimeGetTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

void SleepMs(uint32_t ms) { SDL_Delay(ms); }

}  // namespace

const ClockForm kClockForm = {.time_get_time = TimeGetTime, .sleep_ms = SleepMs};

}  // namespace platform::sdl
