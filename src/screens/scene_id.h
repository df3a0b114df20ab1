#pragma once
#include <cstdint>

// The top-level scenes, run in the cycle credits, menu, game, credits; a
// play that entered its stage's records shows the rank screen between the
// game and the credits, and a replay watched from the shelf goes back to the
// menu's shelf instead. A screen asks the scene manager for a switch by
// returning the scene it wants next; kSceneNone asks for nothing.

namespace screens {

enum SceneId : int32_t {
  kSceneNone = -1,
  kSceneCredits = 0,
  kSceneGame = 1,
  kSceneMenu = 2,
  kSceneRank = 3,  // screens/rank_screen.h
};

}  // namespace screens
