#include "shell/scenes.h"

#include "platform/music.h"
#include "render/textures.h"
#include "shell/front_end.h"
#include "shell/options.h"
#include "world/play.h"

namespace shell {
namespace {

int32_t g_scene = kSceneCredits;

void SwitchFromWorld(int scene) { SwitchScene(scene); }
int StartLivesFromOptions() { return GetStartLives(); }

void ReleaseAllSceneTextures() {
  render::ReleaseGameTextures();
  ReleaseCreditTexture();
  ReleaseTitleTextures();
}

}  // namespace

void InitScenes() {
  world::SetSwitchSceneHook(&SwitchFromWorld);
  world::SetStartLivesHook(&StartLivesFromOptions);
  g_scene = kSceneCredits;
  LoadCreditTexture();
  LoadTitleTextures();  // not drawn by the credits; loaded again at the switch
}

void UpdateScene() {
  if (g_scene == kSceneCredits) UpdateCredits();
  if (g_scene == kSceneMenu) UpdateMenu();
  if (g_scene == kSceneGame) world::UpdatePlay();
}

void DrawScene() {
  if (g_scene == kSceneCredits) DrawCredits();
  if (g_scene == kSceneMenu) DrawMenu();
  if (g_scene == kSceneGame) DrawPlay();
}

void SwitchScene(int32_t target) {
  ReleaseAllSceneTextures();
  switch (g_scene) {
    case kSceneCredits:
      world::StartPlay(0);  // the menu's backdrop
      render::LoadGameTextures(world::GetStageNumber(), GetTrueColor() == 1);
      LoadTitleTextures();
      break;
    case kSceneMenu:
      // StartPlay first: the textures carry the digit of the stage started.
      world::StartPlay(GetMenuStage());
      render::LoadGameTextures(world::GetStageNumber(), GetTrueColor() == 1);
      break;
    case kSceneGame:
      LoadCreditTexture();
      platform::StopMusic();
      break;
    default:
      break;
  }
  g_scene = target;
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

int32_t GetSceneId() { return g_scene; }

}  // namespace shell
