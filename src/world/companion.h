#pragma once
#include "world/world.h"

// The companion the craft carries and throws. Free, it flies under a light
// gravity, spins, bounces off the screen edges and weakens after three
// bounces; while strong it knocks enemy bullets away and rams enemies (the
// collision pass applies those contacts).

namespace world {

// Held at the player, velocity 0, cooldown 15; the chain multiplier and the
// idle counter keep their values.
void ResetCompanion(World& w);
// One frame, right after the player's update.
void UpdateCompanion(World& w);
// Strong enough to deflect bullets and ram enemies: fewer than three bounces.
inline bool IsCompanionActive(const World& w) { return w.companion.bounces < 3; }
// 2 to the power (multiplier - 1): 1, 2, 4 ... 128.
inline int CompanionChainValue(const World& w) {
  return w.companion.chain <= 1 ? 1 : 1 << (w.companion.chain - 1);
}

}  // namespace world
