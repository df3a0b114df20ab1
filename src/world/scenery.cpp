#include "world/scenery.h"

namespace world {

void ResetScenery(World&) {}
void UpdateScenery(World&) {}

}  // namespace world
