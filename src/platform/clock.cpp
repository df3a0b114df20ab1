// Placeholder until the real clock lands.
#include "platform/clock.h"

namespace platform {
namespace {
uint32_t g_now = 0;
uint64_t g_slept = 0;
}
uint32_t TimeGetTime() { return g_now; }
void SleepMs(uint32_t ms) { g_now += ms; g_slept += ms; }
namespace headless {
void SetClock(uint32_t ms) { g_now = ms; }
void AdvanceClock(uint32_t ms) { g_now += ms; }
uint64_t SleptMs() { return g_slept; }
}  // namespace headless
}  // namespace platform
