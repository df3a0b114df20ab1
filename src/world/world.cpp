// The shared random generator, slow motion, the freeze
// flash and the world's sound and input seams.
#include "world/world.h"

#include "platform/sound.h"

namespace world {
namespace {
// Both are process-wide, not part of a World, so a listener or a silence applies to all worlds at
// once.
SoundListener g_sound_listener = nullptr;
bool g_silenced = false;
}  // namespace

void SeedRandom(World& w, uint32_t seed) { w.random_state = seed; }

// The maps reflect the tables as they stand now; a type field written directly afterwards leaves
// its map stale until the next rebuild.
void OpenSlotIndex(World& w) {
  BuildSlotMap(w.slots.bullets, w.bullets);
  BuildSlotMap(w.slots.effects, w.effects);
  BuildSlotMap(w.slots.enemies, w.enemies);
  w.slots.live = true;
}

void CloseSlotIndex(World& w) { w.slots = SlotIndex{}; }

void SetSlowMotion(World& w, bool on) { w.slow.on = on; }

void StartFreezeFlash(World& w) {
  w.flash.active = true;
  w.flash.timer = 0;
}

void ClearFreezeFlash(World& w) { w.flash.active = false; }

void PlaySound(int sound_id) {
  if (g_silenced) return;
  platform::PlaySoundEffect(sound_id);
  if (g_sound_listener != nullptr) g_sound_listener(sound_id);
}

void SetSoundListener(SoundListener listener) { g_sound_listener = listener; }

// Keeps the earlier value so that scopes nest: an inner one ending inside an outer one restores
// true, and the silence lasts until the outer one ends.
SilencedSounds::SilencedSounds() : was_(g_silenced) { g_silenced = true; }
SilencedSounds::~SilencedSounds() { g_silenced = was_; }
bool AreSoundsSilenced() { return g_silenced; }

// These queries read w.input as last filled, so on a frame that does not poll they answer from
// older rows.
bool IsLeft(const World& w, int row) { return platform::IsLeft(w.input, row); }
bool IsRight(const World& w, int row) { return platform::IsRight(w.input, row); }
bool IsUp(const World& w, int row) { return platform::IsUp(w.input, row); }
bool IsDown(const World& w, int row) { return platform::IsDown(w.input, row); }
bool IsHeld(const World& w, int button, int row) { return platform::IsHeld(w.input, button, row); }
bool IsPressed(const World& w, int button, int row) { return platform::IsPressed(w.input, button, row); }

}  // namespace world
