#include "platform/sound_headless.h"

#include <utility>

#include "platform/message_box_headless.h"
#include "platform/wave_sound.h"

namespace platform::headless {
namespace {
std::vector<int> g_started;
bool g_no_audio_device = false;

bool OpenAudioDevice() {
  if (!g_no_audio_device) return true;
  TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
  SetFailureCause("no audio device");
  return false;
}

void CloseAudioDevice() {}

void NoteEffectStarted(int id) { g_started.push_back(id); }

}  // namespace

const SoundForm kSoundForm = {
    .open_audio_device = OpenAudioDevice,
    .close_audio_device = CloseAudioDevice,
    .note_effect_started = NoteEffectStarted,
};

std::vector<int> TakeStartedSounds() { return std::exchange(g_started, {}); }
void SetNoAudioDevice(bool no_device) { g_no_audio_device = no_device; }

}  // namespace platform::headless
