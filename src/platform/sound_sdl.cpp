/*
 * Turns the mixer's three results into success or failure, writing a different trace text for each
 * kind of failure.
 */
#include "platform/sound_sdl.h"

#include "platform/mixer.h"
#include "platform/wave_sound.h"

namespace platform::sdl {

bool OpenAudioDevice() {
  switch (OpenMixer()) {
    case MixerResult::Ok: return true;
    case MixerResult::NoAudio:
      TraceSound("DirectX8が正しくインストールされていない可能性があります\n");
      return false;
    case MixerResult::NoDevice:
      TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
      return false;
  }
  // Reached only by a value outside the three enumerators.
  return false;
}

void CloseAudioDevice() { CloseMixer(); }

}  // namespace platform::sdl
