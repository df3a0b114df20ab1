#include "platform/sound_sdl.h"

#include <SDL.h>

#include "platform/mixer.h"
#include "platform/wave_sound.h"

namespace platform::sdl {
namespace {

// What SDL said of the failed step, or else the step.
Status AudioFailure(const char* step) {
  const char* error = SDL_GetError();
  return Status::Fail(error != nullptr && error[0] != '\0' ? error : step);
}

// The kind of failure picks the trace; the cause is SDL's.
Status OpenAudioDevice() {
  switch (OpenMixer()) {
    case MixerResult::Ok: return {};
    case MixerResult::NoAudio:
      TraceSound("DirectX8が正しくインストールされていない可能性があります\n");
      return AudioFailure("SDL's audio did not start");
    case MixerResult::NoDevice:
      TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
      return AudioFailure("no audio device opens");
  }
  return Status::Fail("no audio device opens");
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
