#include "world/bosses.h"

namespace world {

void SetUpBoss(World&, int) {}
void StepBoss(World&, int) {}
void StepBossDeath(World&, int) {}

}  // namespace world
