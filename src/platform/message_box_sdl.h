#pragma once
#include "platform/forms.h"

// The real message box (SDL).

namespace platform::sdl {

extern const MessageBoxForm kMessageBoxForm;

}  // namespace platform::sdl
