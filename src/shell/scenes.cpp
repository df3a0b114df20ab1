/*
 * Keeps the current scene id and the one world, and passes each update and draw to the matching
 * screen or play. A request that comes back from a screen goes through SwitchIfAsked to
 * SwitchScene, which drops the textures, prepares what comes next and only then stores the new id.
 * The menu's backdrop and the real plays share g_world, so starting one takes over the world of
 * the other.
 */
#include "shell/scenes.h"

#include "platform/clock.h"
#include "platform/music.h"
#include "render/game_scene.h"
#include "render/textures.h"
#include "screens/credits.h"
#include "screens/menu.h"
#include "script/hooks.h"
#include "shell/options.h"
#include "world/play.h"

namespace shell {
namespace {

int32_t g_scene = kSceneCredits;
world::World g_world;

bool TrueColor() { return GetTrueColor() == 1; }

// Runs without asking which sets are loaded: leaving the menu releases the credit texture again,
// after the switch out of the credits already did.
void ReleaseAllSceneTextures() {
  render::ReleaseGameTextures();
  screens::ReleaseCreditTexture();
  screens::ReleaseTitleTextures();
}

void StartPlayOfStage(int stage) {
  world::StartPlay(g_world, stage, platform::TimeGetTime(), GetStartLives());
}

void SwitchIfAsked(SceneId request) {
  if (request != screens::kSceneNone) SwitchScene(request);
}

}  // namespace

void InitScenes() {
  script::InstallScriptHooks();
  g_scene = kSceneCredits;
  screens::LoadCreditTexture(TrueColor());
  screens::LoadTitleTextures(TrueColor());  // not drawn by the credits; loaded again at the switch
}

void UpdateScene() {
  if (g_scene == kSceneCredits) SwitchIfAsked(screens::UpdateCredits());
  if (g_scene == kSceneMenu) SwitchIfAsked(screens::UpdateMenu(g_world, GetOptions()));
  if (g_scene == kSceneGame) {
    if (world::UpdatePlay(g_world, nullptr) == world::PlayRequest::kLeave) SwitchScene(kSceneCredits);
  }
}

void DrawScene() {
  if (g_scene == kSceneCredits) SwitchIfAsked(screens::DrawCredits());
  if (g_scene == kSceneMenu) screens::DrawMenu(g_world, GetOptions());
  if (g_scene == kSceneGame) render::DrawGameScene(g_world, GetPacingMode());
}

void SwitchScene(int32_t target) {
  ReleaseAllSceneTextures();
  // The case is chosen by the scene being left; target is only stored at the end, so a new route
  // between scenes needs its own loading here.
  switch (g_scene) {
    case kSceneCredits:
      StartPlayOfStage(0);  // the menu's backdrop
      render::LoadGameTextures(g_world.play.stage, TrueColor());
      screens::LoadTitleTextures(TrueColor());
      break;
    case kSceneMenu:
      // StartPlay first: the textures carry the digit of the stage started.
      StartPlayOfStage(screens::GetMenuStage());
      render::LoadGameTextures(g_world.play.stage, TrueColor());
      break;
    case kSceneGame:
      screens::LoadCreditTexture(TrueColor());
      platform::StopMusic();
      break;
    default:
      break;
  }
  g_scene = target;
}

void StartStageDirectly(int stage) {
  ReleaseAllSceneTextures();
  StartPlayOfStage(stage);
  render::LoadGameTextures(g_world.play.stage, TrueColor());
  // Set directly, because SwitchScene called from the credits would start stage 0 and load the
  // title textures.
  g_scene = kSceneGame;
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

int32_t GetSceneId() { return g_scene; }

world::World& GameWorld() { return g_world; }

}  // namespace shell
