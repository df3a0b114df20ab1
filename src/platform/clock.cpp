// The timer of whichever platform form this process uses.
#include "platform/clock.h"

#include <string>

#include "platform/backend.h"
#include "platform/clock_headless.h"
#include "platform/clock_sdl.h"
#include "platform/steps.h"

namespace platform {

uint32_t TimeGetTime() { return IsHeadless() ? headless::TimeGetTime() : sdl::TimeGetTime(); }

void SleepMs(uint32_t ms) {
  if (IsWatchingSteps()) NoteStep("sleep", std::to_string(ms).c_str());
  if (IsHeadless()) {
    headless::SleepMs(ms);
  } else {
    sdl::SleepMs(ms);
  }
}

}  // namespace platform
