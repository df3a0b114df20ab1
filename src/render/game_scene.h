#pragma once

#include "world/world.h"

// The picture of a play. It takes the world itself, not a copy: the boss
// warning's banner draws its variant from the game's random generator, so
// drawing a frame can advance the world's random state.

namespace render {

void DrawGameScene(world::World& w);

}  // namespace render
