// Placeholder play control until the world lands.
#include "world/play.h"

namespace world {
namespace {
int g_stage = 0;
SwitchSceneHook g_hook = nullptr;
}
void StartPlay(int stage) { g_stage = stage; }
void UpdatePlay() {}
int GetStageNumber() { return g_stage; }
void SetSwitchSceneHook(SwitchSceneHook hook) { g_hook = hook; }
}  // namespace world
