#pragma once
#include "world/world.h"

// The scrolling 3D landscape behind the play: 256 slots of flat pictures in
// the scenery camera's world units (x right, y up, z away), the ground in
// slot 0 and the sky in slot 1, every other slot kept in descending depth so
// that the drawing can paint slots 2 to 255 back to front. Everything but the
// ground and the sky slides by its own velocity less the ground's, which
// eases toward the stage script's scroll targets.

namespace world {

enum SceneryActive : int32_t {
  kSceneryFree = 0,
  kSceneryUpright = 1,  // a quad in the x-y plane
  kSceneryFlat = 2,     // a quad in the x-z plane
};

enum SceneryKind : int32_t {
  kScenerySky = 0,
  kSceneryGround = 1,
  kSceneryLow = 2,       // the low row near the ground
  kSceneryLow2 = 3,
  kSceneryHigh = 6,      // the high row, drifting slowly
  kSceneryHigh2 = 7,
};

// A scenery slot is free when its active field is 0.
constexpr bool IsFreeSlot(const SceneryObject& s) { return s.active == 0; }

// Builds the first layout of a play: 74 objects. It draws random numbers
// before the play seeds the generator, so it runs on the previous play's
// random state. The scroll targets stay as the last play's script left them.
void ResetScenery(World& w);
// One frame: the easing every fifth call, then the motion and wrap-around.
void UpdateScenery(World& w);
// Fills the first free slot (else slot 255) and re-sorts.
void SpawnScenery(World& w, float x, float y, float z, float vx, float vy, float vz, int active, int kind);
// Sorts slots lo..hi by depth, farthest first, free slots included.
void SortScenery(World& w, int lo, int hi);
// The stage script's scroll changes: the speed eases toward `target` by
// `step` per eased frame. Kept from play to play.
void SetScrollX(World& w, float target, float step);
void SetScrollZ(World& w, float target, float step);

}  // namespace world
