#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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

bool InitSound();
void ShutdownSound();
void LoadSounds();    // the twenty effects and the music player
void ReleaseSounds(); // stops and destroys them, closes the music player
void PlaySoundEffect(int id);
void StopSoundEffect(int id);  // negative: all

namespace headless {
// Every effect started (by PlaySoundEffect) since the last TakeStartedSounds,
// in order. The runner takes them once per frame.
std::vector<int> TakeStartedSounds();
}  // namespace headless

}  // namespace platform
