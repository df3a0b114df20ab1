#pragma once

#include "platform/input.h"
#include "render/game_scene.h"
#include "screens/front_state.h"
#include "screens/options.h"
#include "screens/practice_menu.h"
#include "screens/progress.h"
#include "screens/replay_shelf.h"
#include "screens/settings_page.h"
#include "screens/scene_id.h"
#include "world/world.h"

// The menu scene: the title, the main menu and the option screen, in front of
// the stage-0 play that keeps running as the backdrop.

namespace screens {

// What the main menu's earned items work with: the progress that opens them,
// the replay shelf and the practice chooser they lead to, and what the menu
// asks the scene manager for beyond a scene (filled by the update, read and
// cleared by the manager after it).
struct MenuHub {
  const Progress* progress = nullptr;  // nullptr: a fresh folder's (every earned item closed)
  bool has_stage3 = false;             // the game can start a stage 3
  Shelf shelf;
  PracticeMenu practice;
  SettingsPage settings;
  enum class Ask : uint8_t {
    kNone,
    kOpenShelf,   // fill hub.shelf (OpenShelf) for the screen that just opened
    kWatch,       // with kSceneGame: watch hub.shelf's line at the cursor
    kToggleKeep,  // keep or stop keeping that line's replay
    kPractise,    // with kSceneGame: practise hub.practice's choice
    kOpenSettings,   // fill hub.settings (OpenSettingsPage) from the run's settings
    kApplySettings,  // hub.settings' volumes and window mode into the run's settings, at once
    kBindKey,        // the action at hub.settings' cursor takes hub.settings.bound_key
    kSaveSettings,   // the page was left: write settings.cfg
  };
  Ask ask = Ask::kNone;
};

// Whether main menu item `item` is open (it acts and shows without the mark).
bool IsMainMenuItemOpen(const MenuHub* hub, int item);

// One logic frame: the backdrop play, the input's take, then the current
// screen. Returns kSceneGame when the main menu starts a play (MenuStage
// tells which stage); the backdrop world then carries the two-controller
// choice into the play.
// Without a hub the earned items stay closed, as on a fresh folder.
SceneId UpdateMenu(FrontEnd& f, world::World& backdrop, Options& options, platform::InputHandOver& input,
                   MenuHub* hub = nullptr);
// One drawn frame: the backdrop play's layers, then the current screen.
void DrawMenu(FrontEnd& f, world::World& backdrop, const Options& options, render::SceneCounters& counters,
              const MenuHub* hub = nullptr);

// The stage the main menu starts: the item chosen plus one (1, 2 or 3).
int MenuStage(const FrontEnd& f);

// The main menu on its own (the menu scene calls them by state).
SceneId UpdateMainMenu(FrontEnd& f, world::World& backdrop, Options& options, MenuHub* hub = nullptr);
void DrawMainMenu(const FrontEnd& f, const MenuHub* hub = nullptr);

// Opens the replay shelf as the main menu's REPLAYS does (the scene manager
// after a watch from it): the menu scene shows the shelf.
void ShowShelf(FrontEnd& f);

constexpr int kMainMenuItems = 6;  // stage 1, stage 2, stage 3, practice, replays, options
constexpr int kMainMenuOptionsItem = 5;

}  // namespace screens
