#pragma once
#include <cstdint>

#include "platform/window.h"

// The real main window and event queue (SDL); only window.cpp calls these.

namespace platform::sdl {

bool InitVideo();
bool CreateMainWindow();
bool PollEvent(WindowEvent& event);
bool WaitForEvent(uint32_t timeout_ms);
void ShowCursor(bool show);
void DestroyMainWindow();
void ShutdownVideo();
void PostEvent(WindowEvent event);
void* NativeWindow();

}  // namespace platform::sdl
