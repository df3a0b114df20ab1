// The sound-effect module: start-up, the twenty effects by SoundId, shut-down.
#include "platform/sound.h"

#include <array>
#include <utility>

#include "platform/backend.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/wave_sound.h"

namespace platform {
namespace {

uint32_t g_initialised = 0;
std::array<WaveSound*, kSoundCount> g_effects{};
std::vector<int> g_started;
bool g_no_audio_device = false;

bool ValidId(int id) { return id >= 0 && id < kSoundCount; }

}  // namespace

bool IsSoundInitialised() { return g_initialised != 0; }

bool InitSound() {
  if (g_initialised) {
    TraceSound("すでに初期化は完了しています\n");
    return false;
  }
  if (IsHeadless()) {
    if (g_no_audio_device) {
      TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
      return false;
    }
  } else {
    switch (OpenMixer()) {
      case MixerResult::Ok: break;
      case MixerResult::NoAudio:
        TraceSound("DirectX8が正しくインストールされていない可能性があります\n");
        return false;
      case MixerResult::NoDevice:
        TraceSound("DirectSound8 オブジェクトの初期化が出来ませんでした\n");
        return false;
    }
  }
  g_initialised = 1;
  return true;
}

void ShutdownSound() {
  while (WaveSound* newest = GetNewestSound()) newest->Destroy();
  g_effects.fill(nullptr);
  g_initialised = 0;
  CloseMusicPlayer();  // music plays on the same device
  CloseMixer();
}

void LoadSounds() {
  for (int id = 0; id < kSoundCount; ++id) {
    if (!g_effects[id]) g_effects[id] = new WaveSound;
  }
  // Results are not looked at: an effect whose file failed stays silent.
  for (int id = 0; id < kSoundCount; ++id) g_effects[id]->Load(kSoundFiles[id]);
  CreateMusicPlayer();
}

void ReleaseSounds() {
  StopSoundEffect(-1);
  for (WaveSound*& effect : g_effects) {
    if (effect) effect->Destroy();
    effect = nullptr;
  }
  CloseMusicPlayer();
}

void PlaySoundEffect(int id) {
  if (!ValidId(id)) return;
  if (IsHeadless()) g_started.push_back(id);
  if (WaveSound* effect = g_effects[id]) {
    effect->Stop();
    effect->Play(0);
  }
}

void StopSoundEffect(int id) {
  if (id < 0) {
    for (int each = 0; each < kSoundCount; ++each) StopSoundEffect(each);
    return;
  }
  if (ValidId(id) && g_effects[id]) g_effects[id]->Stop();
}

WaveSound* GetSoundEffect(int id) { return ValidId(id) ? g_effects[id] : nullptr; }

namespace headless {
std::vector<int> TakeStartedSounds() { return std::exchange(g_started, {}); }
void SetNoAudioDevice(bool no_device) { g_no_audio_device = no_device; }
}  // namespace headless

}  // namespace platform
