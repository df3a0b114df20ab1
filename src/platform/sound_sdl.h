#pragma once
#include "platform/forms.h"

// The real audio device (SDL_mixer) under the sound module.

namespace platform::sdl {

// The device is SDL_mixer's on the default output; opening it fails, with
// the module's trace text, when the audio subsystem will not start or no
// device opens.
extern const SoundForm kSoundForm;

}  // namespace platform::sdl
