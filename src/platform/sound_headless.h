#pragma once
#include <vector>

#include "platform/forms.h"

// The headless sound module has no device: it records which effects were
// started, and can play a machine without an audio device.

namespace platform::headless {

extern const SoundForm kSoundForm;

// Every effect started (by PlaySoundEffect) since the last TakeStartedSounds,
// in order. The runner takes them once per frame.
std::vector<int> TakeStartedSounds();
// Make the next InitSound fail as on a machine without an audio device.
void SetNoAudioDevice(bool no_device);

}  // namespace platform::headless
