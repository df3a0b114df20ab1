/*
 * Stands in for the device with a switch that makes opening fail, and logs effect ids, repeats
 * included, until they are taken.
 */
#include "platform/sound_headless.h"

#include <utility>

#include "platform/wave_sound.h"

namespace platform::headless {
namespace {
std::vector<int> g_started;
bool g_no_audio_device = false;
}  // namespace

bool OpenAudioDevice() {
  if (!g_no_audio_device) return true;
  TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
  return false;
}

void NoteEffectStarted(int id) { g_started.push_back(id); }

std::vector<int> TakeStartedSounds() { return std::exchange(g_started, {}); }
void SetNoAudioDevice(bool no_device) { g_no_audio_device = no_device; }

}  // namespace platform::headless
