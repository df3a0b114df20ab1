#pragma once

// Play control: the entry points the scene manager calls. The world itself is
// one plain aggregate (see world.h once it lands); these operate on the
// process's world.

namespace world {

void StartPlay(int stage);
void UpdatePlay();
int GetStageNumber();

// The world asks for a scene switch (at the end of a play) through this hook,
// which the scene manager installs; the world never calls the shell directly.
using SwitchSceneHook = void (*)(int scene);
void SetSwitchSceneHook(SwitchSceneHook hook);

}  // namespace world
