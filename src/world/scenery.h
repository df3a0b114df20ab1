#pragma once
#include "world/world.h"

// The scrolling 3D landscape behind the play: 256 slots and the scroll easing.
// The layout and the scroll come with the stage content; a play calls these
// at fixed points of its start and of each frame.

namespace world {

// Builds the first layout of a play. It draws random numbers before the play
// seeds the generator, so it runs on the previous play's random state.
void ResetScenery(World& w);
void UpdateScenery(World& w);

}  // namespace world
