#pragma once
#include "platform/forms.h"

// The headless stand-in for the window: no window, an event queue fed only by
// PostEvent, and a switch for tests that plays a machine without a display.

namespace platform::headless {

extern const WindowForm kWindowForm;

// Make InitVideo fail, as on a machine with no display.
void SetNoDisplay(bool no_display);
// True from CreateMainWindow until the window is hidden or destroyed.
bool IsMainWindowShown();

}  // namespace platform::headless
