#pragma once

#include "screens/options.h"
#include "screens/scene_id.h"
#include "world/world.h"

// The menu scene: the title, the main menu and the option screen, in front of
// the stage-0 backdrop play. For now it runs the backdrop, waits for logical
// button 0 and asks for a play of stage 1; it draws nothing and holds no
// texture yet.

namespace screens {

// One logic frame: the backdrop play, then the menu. Returns kSceneGame when
// a play is to start (GetMenuStage tells which stage).
SceneId UpdateMenu(world::World& backdrop, Options& options);
void DrawMenu(world::World& backdrop);

void LoadTitleTextures(bool true_color);
void ReleaseTitleTextures();

// The stage the player chose (1 or 2).
int GetMenuStage();

}  // namespace screens
