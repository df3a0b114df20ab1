#pragma once
#include "world/world.h"

// The collision pass: once per playing frame, before the player moves, every
// contact of the world is judged on the positions the previous frame left,
// and most of the scoring happens here.

namespace world {

// Square boxes: on each axis the distance of the centres, truncated to an
// integer, must be below the sum of the radii (strictly).
bool Touches(float ax, float ay, int ra, float bx, float by, int rb);
void RunCollisions(World& w);

}  // namespace world
