#pragma once

// The real audio device (SDL_mixer) under the sound module; only sound.cpp
// calls these.

namespace platform::sdl {

// Opens the default device; false, with the module's trace text, when the
// audio subsystem will not start or no device opens.
bool OpenAudioDevice();
void CloseAudioDevice();

}  // namespace platform::sdl
