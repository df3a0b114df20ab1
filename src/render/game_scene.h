#pragma once
#include <cstdint>

#include "render/hud.h"
#include "world/world.h"

// The picture of a play, drawn once per drawn frame in a fixed order of
// layers: the 3D scenery with the heads-up display, the player's shots, the
// player, the enemy bullets, the enemies and bosses, the companion in flight,
// both layers of effects, the freeze flash's band and the banner of the play
// state. It changes nothing in the world but its random state (below) and
// keeps a few counters of its own that only animate the picture.
//
// DrawGameScene takes the world itself, not a copy: the boss caution banner
// draws its strip variant from the game's random generator, so drawing a
// frame can advance the world's random state, and a run's world depends on
// how many frames were drawn. The pacing mode is the shell's option, passed
// down for the frame-rate counter of the heads-up display.
//
// The menu draws its backdrop play through DrawScenery, DrawEnemyBullets,
// DrawEnemies, DrawEffects and DrawOverlayEffects.
//
// Every layer leaves the device in the normal blend mode and the screen
// vertex format.

namespace render {

// The drawing's own counters, the heads-up display's among them. They start
// at zero when the run starts and are never reset: the pause sign keeps its
// swing from one pause to the next. The run holds them and hands them to
// every picture of a play, the menu's backdrop included.
struct SceneCounters {
  float pause_swing = 0.0f;   // phase of the swinging pause sign
  bool blink_toggle = false;  // flips each time an invulnerable player is considered
  int32_t boss_timer_blink = 0;  // 0..59, one step per boss drawn
  float caution_variant = 0.0f;  // 0..3: the strip row of the boss caution
  HudCounters hud;
};

void DrawGameScene(world::World& w, int32_t pacing_mode, SceneCounters& counters);
// What drawing a picture of the play does besides the picture, for a replay
// that must catch up without showing it: the same draws from the world's
// generator, and the drawing's own counters that follow the drawn pictures
// (the blink of an invulnerable craft).
void TakePictureDraws(world::World& w, SceneCounters& counters);

// The layers, in the order DrawGameScene calls them.
void DrawScenery(const world::World& w, int32_t pacing_mode, HudCounters& hud);  // ends with the heads-up display
void DrawPlayerShots(const world::World& w);
void DrawPlayer(const world::World& w, SceneCounters& counters);
void DrawEnemyBullets(const world::World& w);
void DrawEnemies(const world::World& w, SceneCounters& counters);
void DrawBoss(const world::World& w, int slot, SceneCounters& counters);
void DrawCompanionInFlight(const world::World& w);
void DrawEffects(const world::World& w);
void DrawOverlayEffects(world::World& w, SceneCounters& counters);  // draws the caution variant from the world's generator
// The banner of the game-over, stage-clear and pause states.
void DrawPlayStateBanner(const world::World& w, SceneCounters& counters);

}  // namespace render
