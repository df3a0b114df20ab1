#pragma once

#include "platform/input.h"
#include "render/game_scene.h"
#include "screens/front_state.h"
#include "screens/options.h"
#include "screens/scene_id.h"
#include "world/world.h"

// The menu scene: the title, the main menu and the option screen, in front of
// the stage-0 play that keeps running as the backdrop.

namespace screens {

// One logic frame: the backdrop play, the input's take, then the current
// screen. Returns kSceneGame when the main menu starts a play (MenuStage
// tells which stage); the backdrop world then carries the two-controller
// choice into the play.
SceneId UpdateMenu(FrontEnd& f, world::World& backdrop, Options& options, platform::InputHandOver& input);
// One drawn frame: the backdrop play's layers, then the current screen.
void DrawMenu(FrontEnd& f, world::World& backdrop, const Options& options, render::SceneCounters& counters);

// The stage the main menu starts: the item chosen plus one (1 or 2).
int MenuStage(const FrontEnd& f);

// The main menu on its own (the menu scene calls them by state).
SceneId UpdateMainMenu(FrontEnd& f, world::World& backdrop, Options& options);
void DrawMainMenu(const FrontEnd& f);

constexpr int kMainMenuItems = 6;  // stage 1, stage 2, three unavailable items, options
constexpr int kMainMenuOptionsItem = 5;

}  // namespace screens
