#pragma once
#include "world/world.h"

// The player's craft: steering, the push of the companion's throws and
// catches, fire bursts, shot charge and the charged attack, slow motion and
// its gauge, lives and extends, the hit-chain bonus, death and respawn.

namespace world {

// Internal scores to pass for the five extra lives.
inline constexpr std::array<int32_t, 5> kExtendScores{1192, 2929, 4649, 7740, 12345};
constexpr int kDefaultStartLives = 2;

// Invulnerable while the timer runs; above 120 the craft is also frozen.
inline bool IsPlayerInvulnerable(const World& w) { return w.player.invuln > 0; }
// An inactive craft neither moves nor fires, cannot throw and does not graze.
inline bool IsPlayerActive(const World& w) { return w.player.invuln <= 120; }

void ResetPlayerForPlay(World& w, int start_lives);
void RespawnPlayer(World& w);
// One frame of the craft, reading the world's input rows.
void UpdatePlayer(World& w);
void KillPlayer(World& w);

}  // namespace world
