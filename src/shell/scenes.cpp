#include "shell/scenes.h"

#include "platform/clock.h"
#include "platform/music.h"
#include "render/game_scene.h"
#include "render/textures.h"
#include "screens/credits.h"
#include "screens/menu.h"
#include "script/hooks.h"
#include "shell/option_file.h"
#include "world/play.h"

namespace shell {
namespace {

bool TrueColor(const Game& game) { return game.options.true_color == 1; }

void ReleaseAllSceneTextures() {
  render::ReleaseGameTextures();
  screens::ReleaseCreditTexture();
  screens::ReleaseTitleTextures();
}

void StartPlayOfStage(Game& game, int stage) {
  world::StartPlay(game.world, stage, platform::TimeGetTime(), game.options.start_lives);
}

void SwitchIfAsked(Game& game, SceneId request) {
  if (request != screens::kSceneNone) SwitchScene(game, request);
}

}  // namespace

void InitScenes(Game& game) {
  script::InstallScriptHooks();
  game.scene = kSceneCredits;
  screens::LoadCreditTexture(TrueColor(game));
  screens::LoadTitleTextures(TrueColor(game));  // not drawn by the credits; loaded again at the switch
}

void UpdateScene(Game& game) {
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::UpdateCredits());
  if (game.scene == kSceneMenu) {
    const SceneId request = screens::UpdateMenu(game.world, game.options);
    ApplyJoyButtons(game.options);  // the option screen may have caught a button
    SwitchIfAsked(game, request);
  }
  if (game.scene == kSceneGame) {
    if (world::UpdatePlay(game.world, nullptr) == world::PlayRequest::kLeave) SwitchScene(game, kSceneCredits);
  }
}

void DrawScene(Game& game) {
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::DrawCredits());
  if (game.scene == kSceneMenu) screens::DrawMenu(game.world, game.options);
  if (game.scene == kSceneGame) render::DrawGameScene(game.world, game.options.pacing_mode);
}

void SwitchScene(Game& game, SceneId target) {
  ReleaseAllSceneTextures();
  switch (game.scene) {
    case kSceneCredits:
      StartPlayOfStage(game, 0);  // the menu's backdrop
      render::LoadGameTextures(game.world.play.stage, TrueColor(game));
      screens::LoadTitleTextures(TrueColor(game));
      break;
    case kSceneMenu:
      // StartPlay first: the textures carry the digit of the stage started.
      StartPlayOfStage(game, screens::GetMenuStage());
      render::LoadGameTextures(game.world.play.stage, TrueColor(game));
      break;
    case kSceneGame:
      screens::LoadCreditTexture(TrueColor(game));
      platform::StopMusic();
      break;
    default:
      break;
  }
  game.scene = target;
}

void StartStageDirectly(Game& game, int stage) {
  ReleaseAllSceneTextures();
  StartPlayOfStage(game, stage);
  render::LoadGameTextures(game.world.play.stage, TrueColor(game));
  game.scene = kSceneGame;
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

}  // namespace shell
