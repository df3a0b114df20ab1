#pragma once
#include "platform/forms.h"

// The real timer and sleep (SDL).

namespace platform::sdl {

extern const ClockForm kClockForm;

}  // namespace platform::sdl
