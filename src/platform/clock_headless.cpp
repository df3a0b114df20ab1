// A virtual clock that only moves when told to, or when slept on.
#include "platform/clock_headless.h"

namespace platform::headless {
namespace {
uint32_t g_now = 0;
uint64_t g_slept = 0;

uint32_t TimeGetTime() { return g_now; }

void SleepMs(uint32_t ms) {
  g_slept += ms;
  g_now += ms;
}

}  // namespace

const ClockForm kClockForm = {.time_get_time = TimeGetTime, .sleep_ms = SleepMs};

void SetClock(uint32_t ms) { g_now = ms; }
void AdvanceClock(uint32_t ms) { g_now += ms; }
uint64_t SleptMs() { return g_slept; }

}  // namespace platform::headless
