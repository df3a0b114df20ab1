// The millisecond timer and sleep. The real form reads SDL's tick counter
// (truncated to 32 bits, so it wraps like the classic timer); the headless
// form is a virtual clock that only moves when told to, or when slept on.
#include "platform/clock.h"

#include <SDL.h>

#include "platform/backend.h"

namespace platform {
namespace {
uint32_t g_virtual_now = 0;
uint64_t g_slept = 0;
}  // namespace

uint32_t TimeGetTime() {
  if (IsHeadless()) return g_virtual_now;
  return static_cast<uint32_t>(SDL_GetTicks64());
}

void SleepMs(uint32_t ms) {
  g_slept += ms;
  if (IsHeadless()) {
    g_virtual_now += ms;
    return;
  }
  SDL_Delay(ms);
}

namespace headless {
void SetClock(uint32_t ms) { g_virtual_now = ms; }
void AdvanceClock(uint32_t ms) { g_virtual_now += ms; }
uint64_t SleptMs() { return g_slept; }
}  // namespace headless

}  // namespace platform
