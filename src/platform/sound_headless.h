#pragma once
#include <vector>

// The headless sound module has no device: it records which effects were
// started, and can play a machine without an audio device.

namespace platform::headless {

// The module's form (see sound_sdl.h); only sound.cpp calls these.
bool OpenAudioDevice();
void NoteEffectStarted(int id);

// Every effect started (by PlaySoundEffect) since the last TakeStartedSounds,
// in order. The runner takes them once per frame.
std::vector<int> TakeStartedSounds();
// Make the next InitSound fail as on a machine without an audio device.
void SetNoAudioDevice(bool no_device);

}  // namespace platform::headless
