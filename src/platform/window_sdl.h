#pragma once
#include "platform/forms.h"

// The real main window and event queue (SDL).

namespace platform::sdl {

extern const WindowForm kWindowForm;

// Has Mesa's software renderer draw on the calling thread, starting no
// drawing threads of its own, unless the user set their count
// (LP_NUM_THREADS); the video start does this before GL starts, and the
// frame benchmark to draw as the game does.
void ChooseSoftwareRendererThreads();

}  // namespace platform::sdl
