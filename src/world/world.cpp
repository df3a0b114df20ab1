// The shared random generator, slow motion, the freeze
// flash and the world's sound and input seams.
#include "world/world.h"

#include "platform/sound.h"

namespace world {
namespace {
// Shared by all worlds and kept outside them, so copying or comparing a world leaves it out.
SoundListener g_sound_listener = nullptr;

// A row or button out of range reads as neutral input instead of indexing past the arrays.
bool RowValid(int row) { return row >= 0 && row < 2; }
bool ButtonValid(int button) { return button >= 0 && button < platform::kLogicalButtons; }
}  // namespace

void SeedRandom(World& w, uint32_t seed) { w.random_state = seed; }

// Rebuilding from the tables picks up slots changed while the index was off.
void OpenSlotIndex(World& w) {
  BuildSlotMap(w.slots.bullets, w.bullets);
  BuildSlotMap(w.slots.effects, w.effects);
  BuildSlotMap(w.slots.enemies, w.enemies);
  w.slots.live = true;
}

// Replaces the whole index, since leftover bits would make otherwise equal worlds compare unequal.
void CloseSlotIndex(World& w) { w.slots = SlotIndex{}; }

void SetSlowMotion(World& w, bool on) { w.slow.on = on; }

void StartFreezeFlash(World& w) {
  w.flash.active = true;
  w.flash.timer = 0;
}

// The timer keeps its value; the next start sets it to 0.
void ClearFreezeFlash(World& w) { w.flash.active = false; }

void PlaySound(int sound_id) {
  platform::PlaySoundEffect(sound_id);
  if (g_sound_listener != nullptr) g_sound_listener(sound_id);
}

void SetSoundListener(SoundListener listener) { g_sound_listener = listener; }

bool IsLeft(const World& w, int row) { return RowValid(row) && w.input.rows[row].x < 0; }
bool IsRight(const World& w, int row) { return RowValid(row) && w.input.rows[row].x > 0; }
bool IsUp(const World& w, int row) { return RowValid(row) && w.input.rows[row].y < 0; }
bool IsDown(const World& w, int row) { return RowValid(row) && w.input.rows[row].y > 0; }

bool IsHeld(const World& w, int button, int row) {
  return RowValid(row) && ButtonValid(button) && w.input.rows[row].held[button] != 0;
}

bool IsPressed(const World& w, int button, int row) {
  // IsHeld comes first because it also checks the indices before the previous row is read.
  return IsHeld(w, button, row) && w.input.rows[row].previous[button] == 0;
}

}  // namespace world
