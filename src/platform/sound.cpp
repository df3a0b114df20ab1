// The sound-effect module: start-up, the twenty effects by SoundId, shut-down.
#include "platform/sound.h"

#include <array>

#include "platform/forms.h"
#include "platform/music.h"
#include "platform/steps.h"
#include "platform/wave_sound.h"

namespace platform {
namespace {

uint32_t g_initialised = 0;
std::array<WaveSound*, kSoundCount> g_effects{};

bool ValidId(int id) { return id >= 0 && id < kSoundCount; }

}  // namespace

bool IsSoundInitialised() { return g_initialised != 0; }

Status InitSound() {
  if (g_initialised) {
    TraceSound("すでに初期化は完了しています\n");
    return Status::Fail("the sound is started already");
  }
  if (Status opened = Forms().sound->open_audio_device(); !opened.Ok()) return opened;
  // Raised only once the device is open, so a start that failed can be tried again.
  g_initialised = 1;
  NoteStep("sound up");
  return {};
}

void ShutdownSound() {
  NoteStep("sound down");
  while (WaveSound* newest = GetNewestSound()) newest->Destroy();
  // The loop above destroyed the effects as well. Pointers left here would make LoadSounds skip
  // creating new objects and load into destroyed ones.
  g_effects.fill(nullptr);
  g_initialised = 0;
  CloseMusicPlayer();  // music plays on the same device
  Forms().sound->close_audio_device();
}

void LoadSounds() {
  NoteStep("load sounds");
  for (int id = 0; id < kSoundCount; ++id) {
    // A second call keeps the objects it finds and only loads their files again.
    if (!g_effects[id]) g_effects[id] = new WaveSound;
  }
  // Results are not looked at: an effect whose file failed stays silent.
  for (int id = 0; id < kSoundCount; ++id) g_effects[id]->Load(kSoundFiles[id]);
  CreateMusicPlayer();
}

void ReleaseSounds() {
  NoteStep("release sounds");
  StopSoundEffect(-1);
  for (WaveSound*& effect : g_effects) {
    if (effect) effect->Destroy();
    // With the slot cleared, GetSoundEffect gives nullptr and the next LoadSounds makes a new
    // object.
    effect = nullptr;
  }
  CloseMusicPlayer();
}

void PlaySoundEffect(int id) {
  if (!ValidId(id)) return;
  // Noted before the slot is looked at, so a valid id counts as started even when its effect was
  // never loaded.
  Forms().sound->note_effect_started(id);
  if (WaveSound* effect = g_effects[id]) {
    effect->Stop();
    effect->Play(0);
  }
}

void StopSoundEffect(int id) {
  if (id < 0) {
    // Each call made here has an id from 0 up and takes the branch below, so the recursion goes
    // one level deep.
    for (int each = 0; each < kSoundCount; ++each) StopSoundEffect(each);
    return;
  }
  if (ValidId(id) && g_effects[id]) g_effects[id]->Stop();
}

WaveSound* GetSoundEffect(int id) { return ValidId(id) ? g_effects[id] : nullptr; }

}  // namespace platform
