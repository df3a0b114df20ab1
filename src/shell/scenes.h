#pragma once
#include <cstdint>

// The scene manager: which of the three top-level scenes runs, the forwarding
// of the main loop's update and draw to it, the switches between scenes and
// the textures each scene holds. The scenes run in the cycle credits, menu,
// game, credits.

namespace shell {

enum SceneId : int32_t {
  kSceneCredits = 0,
  kSceneGame = 1,
  kSceneMenu = 2,
};

// Start-up: the credit screen with its textures (loaded before the options
// are read, so with the default colour option). Also installs the world's
// hooks into the shell (scene switch, start lives).
void InitScenes();

// Three tests in the order credits, menu, game, each reading the scene afresh:
// a scene that switches during its update lets the next scene in that order
// run its first update in the same frame.
void UpdateScene();
void DrawScene();

// Releases every scene texture, then starts what the target needs: the
// backdrop play of stage 0 into the menu, the chosen stage into a play, and
// the credit screen (music stopped) out of a play.
void SwitchScene(int32_t target);

// Shut-down: every scene texture, before the device goes.
void ReleaseScenes();

int32_t GetSceneId();

}  // namespace shell
