#pragma once

// The real message box (SDL); only message_box.cpp calls it.

namespace platform::sdl {

void ShowErrorBox(const char* text, const char* caption);

}  // namespace platform::sdl
