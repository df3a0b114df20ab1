/*
 * Runs the credit screen and the menu, each polling input before it tests the shared confirm
 * button and then requesting the next scene; the drawing and texture functions are empty.
 */
#include "shell/front_end.h"

#include "platform/input.h"
#include "shell/options.h"
#include "shell/scenes.h"
#include "world/play.h"

namespace shell {
namespace {
constexpr int kConfirmButton = 0;
int g_menu_stage = 1;
}  // namespace

void UpdateCredits() {
  platform::PollInput();
  if (platform::IsPressed(kConfirmButton)) SwitchScene(kSceneMenu);
}

void DrawCredits() {}
void LoadCreditTexture() {}
void ReleaseCreditTexture() {}

void UpdateMenu() {
  world::SetBackdrop();  // the menu keeps its play in the backdrop state
  world::UpdatePlay();
  platform::PollInput();
  if (platform::IsPressed(kConfirmButton)) {
    // Stage and start count are both set before the switch, so code that the scene change runs
    // already sees them.
    g_menu_stage = 1;
    SetGamesStarted(GetGamesStarted() + 1);
    SwitchScene(kSceneGame);
  }
}

void DrawMenu() {}
void LoadTitleTextures() {}
void ReleaseTitleTextures() {}
int GetMenuStage() { return g_menu_stage; }

void DrawPlay() {}

}  // namespace shell
