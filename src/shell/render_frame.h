#pragma once

// Drawing one frame through the process's device, and the fixed drawing
// state that start-up and every device reset put into it.

namespace shell {

struct Game;

// Clear to opaque black, draw the current scene between BeginScene and
// EndScene, present. When presenting fails (a lost device) the device is
// reset and the fixed states are set again; a failed reset is simply tried
// again after the next failed present. Does nothing without a device.
void RenderFrame(Game& game);

// Depth test on, lighting off, the screen vertex format, alpha blending with
// source alpha over inverse source alpha, texture alpha modulated by the
// vertex colour, no culling.
void SetupRenderStates();

}  // namespace shell
