/*
 * Stands in for an audio device through a SoundForm table: opening succeeds or fails by a flag,
 * and the ids of started effects gather in a list until they are taken.
 */
#include "platform/sound_headless.h"

#include <utility>

#include "platform/wave_sound.h"

namespace platform::headless {
namespace {
std::vector<int> g_started;
bool g_no_audio_device = false;

Status OpenAudioDevice() {
  if (!g_no_audio_device) return {};
  TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
  return Status::Fail("no audio device");
}

void CloseAudioDevice() {}

void NoteEffectStarted(int id) { g_started.push_back(id); }

}  // namespace

const SoundForm kSoundForm = {
    .open_audio_device = OpenAudioDevice,
    .close_audio_device = CloseAudioDevice,
    .note_effect_started = NoteEffectStarted,
};

// The exchange leaves an empty list behind, so no start is handed out twice.
std::vector<int> TakeStartedSounds() { return std::exchange(g_started, {}); }
void SetNoAudioDevice(bool no_device) { g_no_audio_device = no_device; }

}  // namespace platform::headless
