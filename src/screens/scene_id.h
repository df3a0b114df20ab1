#pragma once
#include <cstdint>

// The three top-level scenes, run in the cycle credits, menu, game, credits.
// A screen asks the scene manager for a switch by returning the scene it wants
// next; kSceneNone asks for nothing.

namespace screens {

enum SceneId : int32_t {
  kSceneNone = -1,
  kSceneCredits = 0,
  kSceneGame = 1,
  kSceneMenu = 2,
};

}  // namespace screens
