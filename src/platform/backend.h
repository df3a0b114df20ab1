#pragma once
// Which form of the platform layer this process uses. The game runs on the real
// one (SDL2 window, OpenGL, SDL_mixer); krv-sim and the tests choose the
// headless one (virtual clock, scripted input, recording audio, no window)
// before they start anything. Chosen once, at the top of main: UseBackend
// puts that form's tables (forms.h) in place for every module at once.

namespace platform {

enum class Backend { Real, Headless };

void UseBackend(Backend backend);

}  // namespace platform
