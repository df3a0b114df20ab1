#pragma once
#include <array>
#include <cfloat>
#include <cstdint>

#include "platform/input.h"
#include "world/area.h"
#include "world/slots.h"

// The game world: every table and record of one play, in one plain aggregate.
// No pointers, no heap: a World can be copied (a snapshot), compared, reset by
// assignment and hashed. The running program's world is owned by the scene
// manager; tests and the headless runner build their own.

namespace world {

// The world's float arithmetic must give the same bits everywhere: every
// float operation is done in float (no wider evaluation), and the build turns
// off fused multiply-add contraction.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");

constexpr float kPi = 3.141592f;  // the game's own value of pi

constexpr int kBulletSlots = 256;
constexpr int kEffectSlots = 256;
constexpr int kEnemySlots = 64;
constexpr int kScenerySlots = 256;

enum PlayState : int32_t {
  kPlaying = 0,
  kGameOver = 1,
  kBackdrop = 2,
  kStageClear = 3,
  kPaused = 4,
};

// Logical buttons as the world uses them (input row 0 unless said otherwise).
constexpr int kButtonShot = 0;
constexpr int kButtonSlow = 1;
constexpr int kButtonThrow = 2;
constexpr int kButtonPause = 4;

struct Bullet {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  int32_t damage = 0;
  int32_t radius = 6;
  int32_t type = 0;  // 0 free
  int32_t timer = 0;
  int32_t target = -1;  // homing shots: enemy slot, -1 none, -10 lost
  bool operator==(const Bullet&) const = default;
};

struct Effect {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  int32_t size = 0;
  int32_t type = 0;  // 0 free
  int32_t life = 0;
  int32_t initial_life = 0;
  bool operator==(const Effect&) const = default;
};

struct Enemy {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float aim_angle = 0;
  int32_t hp = 0;
  int32_t radius = 16;
  int32_t type = 0;  // 0 free; 1-9 ordinary, 20/21 bosses, 22/23 escorts
  int32_t age = 0;
  int32_t death_timer = 0;
  int32_t frame = 0;
  int32_t frame_tick = 0;
  uint8_t dying = 0;
  int32_t score = 0;
  bool operator==(const Enemy&) const = default;
};

struct SceneryObject {
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
  float w = 0, h = 0;
  int32_t active = 0;  // 0 free, 1 upright quad, 2 flat quad
  int32_t kind = 0;    // which picture: 0 sky, 1 ground, 2/3 low row, 6/7 high row
  bool operator==(const SceneryObject&) const = default;
};

// Scroll easing of the scenery; survives from play to play.
struct ScrollState {
  float x_target = 0.3f;
  float x_step = 0.005f;
  float z_target = 0;
  float z_step = 0;
  int32_t ease_divider = 0;
  bool operator==(const ScrollState&) const = default;
};

struct Player {
  float x = 120, y = 240;
  float steer_x = 0, steer_y = 0;
  float push_x = 0, push_y = 0;
  int32_t hit_radius = 8;
  int32_t graze_radius = 40;
  int32_t lives = 2;
  int32_t score = 0;  // internal points; never below 0
  int32_t invuln = 0;
  float gauge = 64;   // slow-motion gauge, 0..128
  float charge = 0;   // shot charge, nominally 0..128
  bool charged = false;
  int32_t hit_count = 0;
  int32_t chain_level = 0;
  float bank = 0;
  int32_t shot_timer = 0;
  int32_t charged_shots = 0;
  int32_t extend_index = 0;
  bool gauge_full = false;
  bool charge_full = false;
  int32_t slow_release = 0;
  bool operator==(const Player&) const = default;
};

struct Companion {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  int32_t radius = 24;
  int32_t cooldown = 15;
  int32_t face = 0;
  bool held = true;
  float spin = 0;
  int32_t chain = 1;  // chain multiplier, 1..8
  int32_t bounces = 0;
  int32_t idle = 0;   // two-controller mode: frames toward a forced bounce
  bool operator==(const Companion&) const = default;
};

struct PlayContext {
  int32_t state = kBackdrop;
  int32_t stage = 0;
  int32_t end_timer = 0;
  int32_t pause_hold = 0;
  // Buttons 0 to 3 that have been up at least once since the play was paused
  // (bit n for button n). The long hold counts only once all four have: a fire
  // button held into the pause is not a request to quit.
  int32_t pause_released = 0;
  bool two_controllers = false;
  bool operator==(const PlayContext&) const = default;
};

struct SlowMotion {
  bool on = false;
  int32_t divider = 0;  // 0..4, one step per completed update
  bool operator==(const SlowMotion&) const = default;
};

struct FreezeFlash {
  bool active = false;
  int32_t timer = 0;
  bool operator==(const FreezeFlash&) const = default;
};

// The stage script's interpreter state; LoadScript sets all three to 0. The
// script's line table itself only changes when a script is loaded and lives
// beside the world, in the script module.
struct ScriptState {
  int32_t cursor = 0;      // the line under examination, 0..511 (511: the end)
  int32_t line_wait = 0;   // examinations of timed lines since the last event ran
  int32_t counter = 0;     // steps, capped at 65000
  bool operator==(const ScriptState&) const = default;
};

// Each boss type's working values. A boss's set-up resets only state, step,
// last attack and the rage flag or phase; everything else starts at 0 when
// the program starts and carries over from one fight to the next.
struct Boss1Work {
  int32_t state = 0;        // -1 entry, 0 choose, 1..7 attacks, 9 rest
  int32_t step = 0;
  int32_t rest = 0;
  int32_t last_attack = 0;  // -1 none
  int32_t rage = 0;         // 1 once below 400 hit points
  int32_t cadence1 = 0;
  int32_t cadence4 = 0;
  float spiral_angle = 0;   // attack 1: the cross's start angle, in degrees
  float spiral_turn = 0;    // attack 1: degrees per volley, -1.5 or +1.5
  float target_x = 0, target_y = 0;  // attack 3
  float aim6 = 0, aim7 = 0;
  bool operator==(const Boss1Work&) const = default;
};

struct Boss2Work {
  int32_t state = 0;        // -1 entry, 0 choose, 1..8 attacks, 9 rest
  int32_t step = 0;
  int32_t rest = 0;
  int32_t last_attack = 0;  // -1 none
  int32_t phase = 0;        // 0 above 800, 1 below 800, 2 below 400 hit points
  int32_t summon_timer = 0;
  int32_t cadence1 = 0;
  int32_t cadence4 = 0;
  int32_t parity = 0;                // attack 4: acts on every other step
  float spiral_angle = 0;            // attack 1
  float target_x = 0, target_y = 0;  // attacks 3, 5, 8
  float aim2 = 0, aim6 = 0;
  bool operator==(const Boss2Work&) const = default;
};

// The free-slot bitmaps of a play frame (see world/slots.h): on only while
// UpdatePlay runs, and all zero outside it, so it never tells two worlds apart.
struct SlotIndex {
  bool live = false;
  SlotMap<kBulletSlots> bullets;
  SlotMap<kEffectSlots> effects;
  SlotMap<kEnemySlots> enemies;
  bool operator==(const SlotIndex&) const = default;
};

struct World {
  PlayContext play;
  SlowMotion slow;
  FreezeFlash flash;
  uint32_t random_state = 0;
  int32_t graze_cadence = 0;  // shared by every bullet, 0..4, never reset
  Player player;
  Companion companion;
  std::array<Bullet, kBulletSlots> bullets{};
  std::array<Effect, kEffectSlots> effects{};
  std::array<Enemy, kEnemySlots> enemies{};
  std::array<SceneryObject, kScenerySlots> scenery{};
  ScrollState scroll;
  ScriptState script;
  Boss1Work boss1;
  Boss2Work boss2;
  // The input rows as last polled by this world's play update.
  platform::InputState input;
  SlotIndex slots;
  bool operator==(const World&) const = default;
};

// The shared generator, 0..32767: a linear congruential generator whose
// result is bits 16 to 30 of the new state. Inline: a busy frame draws
// thousands of numbers.
inline int Rand(World& w) {
  w.random_state = w.random_state * 214013u + 2531011u;
  return static_cast<int>((w.random_state >> 16) & 0x7fffu);
}
void SeedRandom(World& w, uint32_t seed);
// A drawn value as a random fraction: value / 32767, 0 to 1 inclusive,
// formed in float like every other float quantity of the world.
constexpr float ToFraction(int drawn) { return static_cast<float>(drawn) / 32767.0f; }
// The same for the next draw.
inline float RandomFraction(World& w) { return ToFraction(Rand(w)); }
// The few places that divide by 32768 instead: 0 up to just below 1.
inline float RandomFraction32768(World& w) { return static_cast<float>(Rand(w)) / 32768.0f; }

// The free-slot index of a play frame: opened when the frame starts (built
// from the tables), closed (emptied) when it ends.
void OpenSlotIndex(World& w);
void CloseSlotIndex(World& w);
inline SlotMap<kBulletSlots>* BulletSlotMap(World& w) { return w.slots.live ? &w.slots.bullets : nullptr; }
inline SlotMap<kEffectSlots>* EffectSlotMap(World& w) { return w.slots.live ? &w.slots.effects : nullptr; }
inline SlotMap<kEnemySlots>* EnemySlotMap(World& w) { return w.slots.live ? &w.slots.enemies : nullptr; }
// After a spawn or removal changed a slot's type: keeps the index true.
template <size_t N, typename T>
inline void NoteSlot(SlotMap<N>* map, int slot, const T& record) {
  if (map != nullptr) map->Set(static_cast<size_t>(slot), IsFreeSlot(record));
}

// Slow motion and the frame divider.
void SetSlowMotion(World& w, bool on);
inline bool IsSlowMotion(const World& w) { return w.slow.on; }
inline float TimeFactor(const World& w) { return w.slow.on ? 0.2f : 1.0f; }
inline bool IsSkippedFrame(const World& w) { return w.slow.on && w.slow.divider != 0; }

// The freeze flash a boss starts: the world halts for 61 updates.
void StartFreezeFlash(World& w);
void ClearFreezeFlash(World& w);
inline bool IsFreezeFlashActive(const World& w) { return w.flash.active; }
inline float FreezeFlashProgress(const World& w) { return static_cast<float>(w.flash.timer) / 60.0f; }

// Every sound the world makes goes through here to the platform.
void PlaySound(int sound_id);
// Tests watch the world's sounds through this (nullptr: nobody watches).
using SoundListener = void (*)(int sound_id);
void SetSoundListener(SoundListener listener);
// While one lives, the world's sounds and its script's music commands go
// nowhere: a world played in the background (a record's replay being
// checked) is heard by nobody and cuts off none of the sounds or the music
// of what is shown.
class SilencedSounds {
 public:
  SilencedSounds();
  ~SilencedSounds();
  SilencedSounds(const SilencedSounds&) = delete;
  SilencedSounds& operator=(const SilencedSounds&) = delete;

 private:
  bool was_;
};
bool AreSoundsSilenced();

// Input queries on the world's copy of the rows.
bool IsLeft(const World& w, int row = 0);
bool IsRight(const World& w, int row = 0);
bool IsUp(const World& w, int row = 0);
bool IsDown(const World& w, int row = 0);
bool IsHeld(const World& w, int button, int row = 0);
bool IsPressed(const World& w, int button, int row = 0);

}  // namespace world
