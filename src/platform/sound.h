#pragma once
#include "platform/status.h"
#include <cstdint>

// The twenty sound effects, addressed by SoundId. Playing an effect that still
// sounds cuts it off and starts it again; different effects mix freely.

namespace platform {

enum SoundId : int {
  kSoundShot = 0,
  kSoundShot2 = 1,
  kSoundHit1 = 2,
  kSoundHit2 = 3,
  kSoundExplode1 = 4,
  kSoundExplode2 = 5,
  kSoundExplode3 = 6,
  kSoundCharge1 = 7,
  kSoundCharge2 = 8,
  kSoundFlash = 9,
  kSoundPassive = 10,
  kSoundJump = 11,
  kSoundBeam = 12,
  kSoundBcharge = 13,
  kSoundCaution = 14,
  kSoundClick = 15,
  kSoundGameClear = 16,
  kSoundGameOver = 17,
  kSoundExtend = 18,
  kSoundFakeShot = 19,
};
constexpr int kSoundCount = 20;

// The WAV file of each SoundId, unpacked from the archive into the working
// directory.
constexpr const char* kSoundFiles[kSoundCount] = {
    "shot.wav",     "shot2.wav",   "hit1.wav",     "hit2.wav",      "explode1.wav",
    "explode2.wav", "explode3.wav", "charge1.wav", "charge2.wav",   "flash.wav",
    "passive.wav",  "jump.wav",    "beam.wav",     "bcharge.wav",   "caution.wav",
    "click.wav",    "gameclear.wav", "gameover.wav", "extend.wav",  "fakeshot.wav",
};

// Starts the sound module: on the real platform SDL's audio and the default
// device through SDL_mixer. Fails (with its trace text) when already started
// or when no audio device can be opened; start-up then shows its message.
Status InitSound();
// Destroys any sound still alive, then closes the device.
void ShutdownSound();
void LoadSounds();    // the twenty effects and the music player
void ReleaseSounds(); // stops and destroys them, closes the music player
// Stop, then play from the start, not looping. Ids 0 to 19; others and
// effects that are not loaded do nothing.
void PlaySoundEffect(int id);
void StopSoundEffect(int id);  // negative: all

class WaveSound;
// The object of a SoundId between LoadSounds and ReleaseSounds, else nullptr.
WaveSound* GetSoundEffect(int id);

}  // namespace platform
