#pragma once
#include "platform/input.h"
#include "render/game_scene.h"
#include "replay/play_source.h"
#include "replay/replay_watch.h"
#include "screens/front_state.h"
#include "script/hooks.h"
#include "screens/options.h"
#include "screens/scene_id.h"
#include "shell/archive.h"
#include "shell/game_settings.h"
#include "shell/play_records.h"
#include "world/world.h"

// Everything a run holds that changes while it runs, in one record: the game
// makes one for its whole run and hands it down, krv-sim and the tests make
// their own. Each layer below takes only its own part of it as an argument
// (the world, the front end's state, the drawing's counters, the input).
// What stays process-wide is the machine: the device and its texture
// slots, the window, the sound and the input devices.

namespace shell {

using screens::SceneId;
using screens::kSceneCredits;
using screens::kSceneGame;
using screens::kSceneMenu;
using screens::kSceneRank;

struct Game {
  // The one world: the menu's backdrop and every play, and the stage
  // script its plays run (its table apart from the world's records).
  world::World world;
  script::PlayScript script;
  // The player's settings: both files' and this run's own.
  GameSettings settings;
  // The scene that runs, and the front-end screens' own state.
  SceneId scene = kSceneCredits;
  screens::FrontEnd front;
  // The pictures' own counters (the pause sign's swing, the blinks, the
  // heads-up display's flashes and frame rate).
  render::SceneCounters counters;
  // The logic frame's input on its way from the devices to the scene.
  platform::InputHandOver input;
  // Where the running play takes its rows from: the live play (with the
  // run's recorder) or the replay being watched.
  replay::LivePlay live;
  replay::WatchedReplay watch;
  replay::PlaySource* play = nullptr;  // &live or &watch while the game scene runs
  // The files the start-up unpacked into the working folder, removed at its
  // end.
  ArchiveTable unpacked;
  // Escape, the window closed, a stop signal or a runner's end: the main
  // loop ends after its pass.
  bool quit = false;
  // The player's progress and records, the checks of the records' replays,
  // the rank screen and the menu's earned items.
  Records records;
};

}  // namespace shell
