#include "render/game_scene.h"

namespace render {

void DrawGameScene(world::World&) {}

}  // namespace render
