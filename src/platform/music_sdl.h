#pragma once
#include "platform/forms.h"

// The real music player: SDL_mixer's music stream on the device that
// InitSound opened.

namespace platform::sdl {

extern const MusicForm kMusicForm;

}  // namespace platform::sdl
