#pragma once
#include "world/world.h"

// The enemy table: 64 slots, bosses and escorts included. The behaviour of the
// enemy types comes with the stage content; the table operations the rest of
// the world relies on are here.

namespace world {

constexpr int kBossFirst = 20;
constexpr int kBossSecond = 21;

void ClearEnemies(World& w);
// Takes a slot (the first free one, else the last) and sets it up for `type`;
// returns the slot. Called by the stage script's spawn events and the second
// boss's summons.
int SpawnEnemy(World& w, float x, float y, float vx, float vy, int type);
void FreeEnemy(World& w, int slot);
bool IsBoss(const World& w, int slot);
int CountEnemies(const World& w);
// In use and not dying: what a homing shot may choose as its target.
bool IsEnemyTargetable(const World& w, int slot);
bool HasTargetableEnemy(const World& w);
// One frame of every enemy and boss; no enemy behaviour yet.
void UpdateEnemies(World& w);

}  // namespace world
