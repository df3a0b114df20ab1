#pragma once

// The main loop's picture step, and the drawing state every scene's drawing
// takes for granted.

namespace shell {

struct Game;

// One picture of the current scene, called by the main loop on the passes
// its pacing draws. A lost device (a failed present) is reset and given the
// base states again at once; a reset that fails is not waited on, only tried
// again at the next failed present, so the loop never stalls on it.
void RenderFrame(Game& game);

// The base states the drawing code relies on and changes only for a draw
// and back: put into the device at start-up and after every reset, in the
// game's order.
void SetupRenderStates();

}  // namespace shell
