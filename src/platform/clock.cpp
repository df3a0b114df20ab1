// The timer of whichever platform form this process uses.
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/clock_headless.h"
#include "platform/clock_sdl.h"

namespace platform {

uint32_t TimeGetTime() { return IsHeadless() ? headless::TimeGetTime() : sdl::TimeGetTime(); }

void SleepMs(uint32_t ms) {
  if (IsHeadless()) {
    headless::SleepMs(ms);
  } else {
    sdl::SleepMs(ms);
  }
}

}  // namespace platform
