#pragma once
#include <cstdint>

#include "platform/window.h"

// The headless stand-in for the window: no window, an event queue fed only by
// PostEvent, and a switch for tests that plays a machine without a display.

namespace platform::headless {

// The window's form of window.h; window.cpp calls these.
bool InitVideo();
bool CreateMainWindow();
bool PollEvent(WindowEvent& event);
bool WaitForEvent(uint32_t timeout_ms);
void ShutdownVideo();
void PostEvent(WindowEvent event);

// Make InitVideo fail, as on a machine with no display.
void SetNoDisplay(bool no_display);

}  // namespace platform::headless
