#include "screens/menu.h"

#include "platform/input.h"
#include "world/play.h"

namespace screens {
namespace {
constexpr int kConfirmButton = 0;
int g_menu_stage = 1;
}  // namespace

SceneId UpdateMenu(world::World& backdrop, Options& options) {
  world::SetBackdrop(backdrop);  // the menu keeps its play in the backdrop state
  // A backdrop play never ends, so it never asks to leave.
  (void)world::UpdatePlay(backdrop, nullptr);
  platform::PollInput();
  if (!platform::IsPressed(kConfirmButton)) return kSceneNone;
  g_menu_stage = 1;
  options.games_started += 1;
  return kSceneGame;
}

void DrawMenu(world::World&) {}
void LoadTitleTextures(bool) {}
void ReleaseTitleTextures() {}
int GetMenuStage() { return g_menu_stage; }

}  // namespace screens
