#pragma once
#include <cstdint>

#include "world/world.h"

// The heads-up display: the panel at the top left with the score, the two
// gauges (slow motion and shot charge), the lives in reserve and the frame
// rate; and the two layers of the freeze flash, the darkening glow behind the
// player and the colour band with the boss portrait in front. The game scene
// calls DrawHud at the end of its scenery pass, so every sprite of the play
// passes over the display.

namespace render {

// The display's own counters, zero when the run starts and never reset: a
// gauge that is full when a play starts flashes again only after it has
// dropped below full once. The run holds them (inside SceneCounters).
struct HudCounters {
  int32_t gauge_flash = 0;   // 0..20: drawn frames the slow-motion gauge has been full
  int32_t charge_flash = 0;  // 0..20: drawn frames the charge gauge has been full
  int32_t frames_counted = 0;     // drawn frames since the last publication
  int32_t shown_frame_rate = 0;   // the count published last
  uint32_t last_publication = 0;  // clock of the last publication, milliseconds
};

// Panel, gauges, lives, frame counter, frame rate and score, in that order.
void DrawHud(const world::World& w, int32_t pacing_mode, HudCounters& hud);
void DrawGauges(const world::Player& p, HudCounters& hud);
void DrawLives(const world::Player& p);
// Counts one drawn frame, two in pacing mode 2 (which draws one frame for
// every two updates, so the display shows updates per second), and publishes
// the count once a second by the millisecond clock.
void CountDrawnFrame(int32_t pacing_mode, HudCounters& hud);

// While the freeze flash is active: the darkened screen with the glow
// growing around the boss, between the enemy bullets and the player...
void DrawFreezeBackdrop(const world::World& w);
// ...and the band with the stage's boss portrait, after all effects.
void DrawFreezeBand(const world::World& w);

}  // namespace render
