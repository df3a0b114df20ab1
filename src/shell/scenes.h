#pragma once
#include <cstdint>

#include "shell/game_state.h"

// The scene manager: which of the three top-level scenes runs, the forwarding
// of the main loop's update and draw to it, the switches between scenes and
// the textures each scene holds. The scenes run in the cycle credits, menu,
// game, credits. Scenes never switch themselves: each update or draw returns
// what it asks for, and the manager carries the switch out at once.

namespace shell {

// Start-up: the credit screen with its textures (loaded before the options
// are read, so with the default colour option).
void InitScenes(Game& game);

// The devices are read once, then three tests in the order credits, menu,
// game, each reading the scene afresh:
// a scene that asks for a switch during its update lets the next scene in
// that order run its first update in the same frame. A play that ends hands
// over after its frame; the credits' first update comes in the next frame.
void UpdateScene(Game& game);
void DrawScene(Game& game);

// Leaves the scene that runs (every scene texture released; a play left, its
// recording saved and the music stopped), then enters the target: the
// credit screen, the menu with the backdrop play of stage 0, or a play of the
// stage the menu chose.
void SwitchScene(Game& game, SceneId target);

// Straight into a play of `stage`, past the front-end (krv-sim's --stage):
// the scene textures released, the play started, the game set loaded.
void StartStageDirectly(Game& game, int stage);

// Straight into the play of the replay loaded into game.watch (the game's
// --replay), once the game has started: the rules checked, the scene
// textures released, the world put at the play's start, the game set
// loaded. False when the replay's rules are not this game's (the message is
// printed; the game ends).
bool StartWatchedPlay(Game& game);

// The window lost the focus during a play: the play pauses as by its pause
// button (the recording notes it); a replay being watched pauses instead.
void PauseRunningPlay(Game& game);

// Shut-down while a play runs: the play being recorded is saved.
void LeaveRecordedPlay(Game& game);

// Shut-down: every scene texture, before the device goes.
void ReleaseScenes();

}  // namespace shell
