#include "world/scenery.h"

namespace world {

void ResetScenery(World&) {}
void UpdateScenery(World&) {}

void SetScrollX(World& w, float target, float step) {
  w.scroll.x_target = target;
  w.scroll.x_step = step;
}

void SetScrollZ(World& w, float target, float step) {
  w.scroll.z_target = target;
  w.scroll.z_step = step;
}

}  // namespace world
