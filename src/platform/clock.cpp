// The timer of whichever platform form this process uses.
#include "platform/clock.h"

#include <string>

#include "platform/forms.h"
#include "platform/steps.h"

namespace platform {

uint32_t TimeGetTime() { return Forms().clock->time_get_time(); }
int64_t WallClockSeconds() { return Forms().clock->wall_seconds(); }

void SleepMs(uint32_t ms) {
  if (IsWatchingSteps()) NoteStep("sleep", std::to_string(ms).c_str());
  Forms().clock->sleep_ms(ms);
}

}  // namespace platform
