// A virtual clock that only moves when told to, or when slept on.
#include "platform/clock_headless.h"

#include <ctime>

namespace platform::headless {
namespace {
uint32_t g_now = 0;
uint64_t g_slept = 0;

bool g_wall_fixed = false;
int64_t g_wall_base = 0;
uint64_t g_virtual_ms = 0;  // the virtual clock's moves since the wall clock was fixed

uint32_t TimeGetTime() { return g_now; }

int64_t WallSeconds() {
  if (!g_wall_fixed) return static_cast<int64_t>(std::time(nullptr));
  return g_wall_base + static_cast<int64_t>(g_virtual_ms / 1000);
}

void SleepMs(uint32_t ms) {
  g_slept += ms;
  g_now += ms;
  g_virtual_ms += ms;
}

}  // namespace

const ClockForm kClockForm = {.time_get_time = TimeGetTime, .sleep_ms = SleepMs, .wall_seconds = WallSeconds};

void SetClock(uint32_t ms) {
  // Forward moves count towards the wall clock; a jump back does not take it back.
  const uint32_t ahead = ms - g_now;
  if (ahead < 0x80000000u) g_virtual_ms += ahead;
  g_now = ms;
}
void AdvanceClock(uint32_t ms) {
  g_now += ms;
  g_virtual_ms += ms;
}
void SetWallClock(int64_t seconds) {
  g_wall_fixed = true;
  g_wall_base = seconds;
  g_virtual_ms = 0;
}
uint64_t SleptMs() { return g_slept; }

}  // namespace platform::headless
