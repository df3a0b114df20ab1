#include "platform/sound_sdl.h"

#include "platform/mixer.h"
#include "platform/wave_sound.h"

namespace platform::sdl {
namespace {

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
  return false;
}

void CloseAudioDevice() { CloseMixer(); }

// Effects are heard, not recorded.
void NoteEffectStarted(int) {}

}  // namespace

const SoundForm kSoundForm = {
    .open_audio_device = OpenAudioDevice,
    .close_audio_device = CloseAudioDevice,
    .note_effect_started = NoteEffectStarted,
};

}  // namespace platform::sdl
