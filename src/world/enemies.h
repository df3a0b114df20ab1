#pragma once
#include "world/enemy_types.h"
#include "world/world.h"

// The enemy table: 64 slots, bosses and escorts included. Spawning with each
// type's set-up, the per-frame update (move, leave the area, animation,
// behaviour, the boss death step) and the behaviour of the nine ordinary
// types. The bosses and escorts have their set-up and behaviour in
// world/bosses.cpp; hits and kills are the collision pass's.

namespace world {

// Every slot's type and dying flag to 0; the start of a play.
void ClearEnemies(World& w);
// Takes a slot (the first free one, else the last) and sets it up for `type`;
// returns the slot. Called by the stage script's spawn events and the second
// boss's summons. A velocity of exactly (0, 0) means "given no velocity":
// several types then choose their own entry.
int SpawnEnemy(World& w, float x, float y, float vx, float vy, int type);
void FreeEnemy(World& w, int slot);
bool IsBoss(const World& w, int slot);
// Whether a boss of either kind holds a slot, dying or not.
bool HasBoss(const World& w);
// Slots in use, dying bosses included; what the script's enemy wait counts.
int CountEnemies(const World& w);
// In use and not dying: what a homing shot may choose as its target.
bool IsEnemyTargetable(const World& w, int slot);
bool HasTargetableEnemy(const World& w);
// One frame of every enemy and boss, slots in order. Not called while the
// play is paused or halted by the freeze flash.
void UpdateEnemies(World& w);

}  // namespace world
