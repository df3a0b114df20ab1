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
// The stage script's scroll changes: the speed eases toward `target` by
// `step` per eased frame. Kept from play to play.
void SetScrollX(World& w, float target, float step);
void SetScrollZ(World& w, float target, float step);

}  // namespace world
