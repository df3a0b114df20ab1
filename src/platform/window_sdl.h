#pragma once
#include "platform/forms.h"

// The real main window and event queue (SDL).

namespace platform::sdl {

extern const WindowForm kWindowForm;

// Sets how many drawing threads Mesa's software renderer starts (at most
// two), unless the user set it; the video start does this before GL starts,
// and the frame benchmark to draw as the game does.
void LimitSoftwareRendererThreads();

}  // namespace platform::sdl
