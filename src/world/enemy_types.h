#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The enemy types and what each one starts with. The stage script names the
// ordinary types and the two bosses; the escorts are summoned by the second
// boss. Types 10 to 19 are unused: nothing sets them up or gives them a
// behaviour.

namespace world {

enum EnemyType : int32_t {
  kEnemyNone = 0,
  kTohu1 = 1,       // dives in from the right, one aimed shot at age 60
  kTohu2 = 2,       // as TOHU_1, never fires
  kHaniwa1 = 3,     // slides in from the right, then drifts diagonally firing sideways
  kHaniwa2 = 4,     // drifts in from the left, then curves away firing sideways
  kDownpage1 = 5,   // big: swoops in, fires fans to the left
  kDownpage2 = 6,   // big: as DOWNPAGE_1, with a charged beam
  kDaikon1 = 7,     // rises or drops in, follows the player sideways, aimed fans
  kDaikon2 = 8,     // as DAIKON_1 with turning bullets
  kPanda1 = 9,      // homes in on the player
  kBossFirst = 20,
  kBossSecond = 21,
  kEscortFirst = 22,
  kEscortSecond = 23,
};

constexpr int kEnemyTypeCount = 24;  // type numbers 0 to 23

// How a type's animation runs: `frames` pictures, each shown for tick_limit + 1
// processed frames.
struct EnemyFacts {
  const char* script_name;  // the name a stage script spawns it by; nullptr: none
  int32_t hp;
  int32_t score;            // the kill's points at spawn
  int32_t radius;
  int32_t frames;           // animation frames
  int32_t tick_limit;       // the frame advances once the tick is above this
};

// Indexed by type. Unused type numbers keep the spawn defaults (no hit points
// set, radius 16, score 100) and the two-frame animation.
constexpr EnemyFacts kUnusedEnemy{.script_name = nullptr, .hp = 0, .score = 100, .radius = 16, .frames = 2, .tick_limit = 30};

constexpr std::array<EnemyFacts, kEnemyTypeCount> kEnemyFacts = {{
    kUnusedEnemy,
    {.script_name = "TOHU_1", .hp = 1, .score = 10, .radius = 16, .frames = 2, .tick_limit = 30},
    {.script_name = "TOHU_2", .hp = 1, .score = 10, .radius = 16, .frames = 2, .tick_limit = 30},
    {.script_name = "HANIWA_1", .hp = 4, .score = 20, .radius = 16, .frames = 4, .tick_limit = 15},
    {.script_name = "HANIWA_2", .hp = 5, .score = 20, .radius = 16, .frames = 4, .tick_limit = 15},
    {.script_name = "DOWNPAGE_1", .hp = 40, .score = 200, .radius = 32, .frames = 2, .tick_limit = 30},
    {.script_name = "DOWNPAGE_2", .hp = 40, .score = 300, .radius = 32, .frames = 2, .tick_limit = 30},
    {.script_name = "DAIKON_1", .hp = 6, .score = 50, .radius = 16, .frames = 2, .tick_limit = 30},
    {.script_name = "DAIKON_2", .hp = 6, .score = 50, .radius = 16, .frames = 2, .tick_limit = 30},
    {.script_name = "PANDA_1", .hp = 4, .score = 20, .radius = 16, .frames = 2, .tick_limit = 30},
    kUnusedEnemy, kUnusedEnemy, kUnusedEnemy, kUnusedEnemy, kUnusedEnemy,  // 10 to 14
    kUnusedEnemy, kUnusedEnemy, kUnusedEnemy, kUnusedEnemy, kUnusedEnemy,  // 15 to 19
    {.script_name = "BOSS_1", .hp = 600, .score = 1600, .radius = 48, .frames = 2, .tick_limit = 30},
    {.script_name = "BOSS_2", .hp = 1000, .score = 3200, .radius = 48, .frames = 4, .tick_limit = 10},
    {.script_name = nullptr, .hp = 6, .score = 10, .radius = 16, .frames = 4, .tick_limit = 10},
    {.script_name = nullptr, .hp = 10, .score = 15, .radius = 16, .frames = 4, .tick_limit = 10},
}};
static_assert(kEnemyFacts.size() == kEnemyTypeCount);

// The facts of any type number; out-of-range numbers read as unused.
constexpr const EnemyFacts& FactsOfEnemy(int type) {
  return type >= 0 && type < kEnemyTypeCount ? kEnemyFacts[static_cast<size_t>(type)] : kUnusedEnemy;
}

}  // namespace world
