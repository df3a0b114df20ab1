#pragma once
#include "platform/forms.h"

// The real main window and event queue (SDL).

namespace platform::sdl {

extern const WindowForm kWindowForm;

}  // namespace platform::sdl
