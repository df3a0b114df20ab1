#include "platform/monotonic.h"

#include <time.h>

#include <cerrno>

namespace platform {

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

uint32_t MonotonicReading() { return static_cast<uint32_t>(uint64_t(MonotonicNs()) / 1000000u); }

int64_t MomentOfReading(uint32_t reading) {
  const int64_t now = MonotonicNs();
  const int64_t now_ms = now / 1000000;
  const uint32_t ahead = reading - static_cast<uint32_t>(now_ms);
  if (ahead == 0 || ahead > 0x7FFFFFFFu) return now;
  return (now_ms + int64_t(ahead)) * 1000000;
}

void SleepUntil(int64_t moment) {
  const timespec at{time_t(moment / 1000000000), long(moment % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// A sleep of 0 ms still blocks: the system ends it when its timer slack
// (about 50 us) has run, which gives the processor up, where a yield
// (sched_yield) returns at once on an idle processor and so spins: busy play
// in pacing mode 0, whose last 5 ms before each frame are such sleeps, used
// 0.41 processors on the main thread with yields against 0.18 with sleeps.
void SleepFor(uint32_t ms) {
  timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace platform
