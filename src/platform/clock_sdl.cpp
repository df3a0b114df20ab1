// The real timer counts milliseconds from the machine's start, as the classic
// millisecond timer does, truncated to 32 bits so that it wraps the same way.
// It must not start with the process: the frame-rate counter takes its first
// reading as a whole second after its zero publication time and so shows the
// first count at once only on a clock that was already running. The monotonic
// clock is used, which neither jumps with the wall clock nor runs on through
// a suspend (the loop would otherwise find itself far behind on resume).
// The sleeps are the system's own on the same clock, with its sub-millisecond
// resolution, so that a wait for a reading ends when the timer shows it and
// not up to a millisecond later.
#include "platform/clock_sdl.h"

#include <time.h>

#include <cerrno>

namespace platform::sdl {

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntil(int64_t moment) {
  const timespec at{time_t(moment / 1000000000), long(moment % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

int64_t MomentOfReading(uint32_t reading) {
  const int64_t now = MonotonicNs();
  const int64_t now_ms = now / 1000000;
  const uint32_t ahead = reading - static_cast<uint32_t>(now_ms);
  if (ahead == 0 || ahead > 0x7FFFFFFFu) return now;
  return (now_ms + int64_t(ahead)) * 1000000;
}

namespace {

uint32_t TimeGetTime() { return static_cast<uint32_t>(uint64_t(MonotonicNs()) / 1000000u); }

// A sleep of 0 ms still blocks: the system ends it at the next timer tick
// of its slack (about 50 us), which gives the processor up, where a yield
// (sched_yield) returns at once on an idle processor and so spins: busy play
// in pacing mode 0, whose last 5 ms before each frame are such sleeps, used
// 0.41 processors on the main thread with yields against 0.18 with sleeps.
void SleepMs(uint32_t ms) {
  timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace

const ClockForm kClockForm = {.time_get_time = TimeGetTime, .sleep_ms = SleepMs};

}  // namespace platform::sdl
