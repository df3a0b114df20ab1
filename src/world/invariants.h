#pragma once
#include <cstdint>
#include <string>

#include "platform/status.h"
#include "world/world.h"

// What must hold of the world after every frame, whatever the input, the
// script or the settings: no float that is not a number or infinite, every
// slot of a known kind, every counter and timer within the range its rules
// keep it in, the score never below 0, the lives no more than a play can
// reach, the gauges within what their rules allow. The fuzz targets, the
// soak and krv-sim --check in debug builds check a world with it.

namespace world {

struct InvariantContext {
  // The lives option the current play started with; the lives are checked
  // against it outside the menu's backdrop play (the option screen can change
  // the option while that play runs). kUnknownLives: not checked.
  static constexpr int32_t kUnknownLives = INT32_MIN;
  int32_t start_lives = kUnknownLives;
};

// Fails at the first invariant broken, with the field and its value
// ("bullets[12].type = 57").
platform::Status CheckWorldInvariants(const World& w, const InvariantContext& context = {});

// The live slots of each table (type or active not 0).
struct TableCounts {
  int bullets = 0, effects = 0, enemies = 0, scenery = 0;
};
TableCounts CountLiveSlots(const World& w);

}  // namespace world
