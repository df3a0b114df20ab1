#pragma once
#include "world/enemy_types.h"
#include "world/world.h"

// The two bosses (types 20 and 21) and the second boss's escorts (types 22
// and 23): their set-up, their behaviour step and the boss death sequence.
// They live in the enemy table like any other enemy; the enemy update calls
// in here for these four types.

namespace world {

inline bool IsBossOrEscortType(int type) { return type >= kBossFirst && type <= kEscortSecond; }

// The set-up of a boss or escort in slot `slot`, run by SpawnEnemy after its
// defaults (the velocity given at spawn stays).
void SetUpBoss(World& w, int slot);
// One processed-frame behaviour step of the boss or escort in `slot`.
void StepBoss(World& w, int slot);
// One step of a dying boss's 300-step death sequence.
void StepBossDeath(World& w, int slot);

}  // namespace world
