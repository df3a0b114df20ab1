#include "shell/scenes.h"

#include "platform/clock.h"
#include "platform/music.h"
#include "render/game_scene.h"
#include "render/textures.h"
#include "screens/credits.h"
#include "screens/menu.h"
#include "script/hooks.h"
#include "shell/archive.h"
#include "shell/option_file.h"
#include "world/play.h"

namespace shell {
namespace {

bool TrueColor(const Game& game) { return game.options.true_color == 1; }

// True when the data unpacked at start-up held a file of that name.
bool ArchiveHolds(const std::string& name) {
  if (name.empty()) return false;
  const ArchiveTable& table = GetArchiveTable();
  for (int32_t i = 0; i < table.count; ++i)
    if (name == table.entries[size_t(i)].name.data()) return true;
  return false;
}

// The game texture set of the play just started: a stage whose own scenery
// sheet came in data.prs flies over it, every other over back.dds.
void LoadPlayTextures(const Game& game) {
  const int stage = game.world.play.stage;
  render::LoadGameTextures(stage, TrueColor(game), ArchiveHolds(render::OwnSceneryFile(stage)));
}

void ReleaseAllSceneTextures() {
  render::ReleaseGameTextures();
  screens::ReleaseCreditTexture();
  screens::ReleaseTitleTextures();
}

// A live play of `stage`; one the player starts is recorded (the menu's
// backdrop is not).
void StartLivePlay(Game& game, int stage, bool record) {
  game.live.Start(game.world, stage, platform::TimeGetTime(), game.options.start_lives, game.options.pacing_mode,
                  record);
}

// Into the game scene with the play started from `source`: the textures
// carry the digit of the stage started.
void EnterPlay(Game& game, replay::PlaySource& source) {
  LoadPlayTextures(game);
  game.play = &source;
  game.scene = kSceneGame;
}

void LeaveScene(Game& game) {
  ReleaseAllSceneTextures();
  if (game.scene == kSceneGame && game.play != nullptr) {
    game.play->Leave(game.world);
    game.play = nullptr;
    platform::StopMusic();
  }
}

void EnterScene(Game& game, SceneId target) {
  switch (target) {
    case kSceneCredits:
      screens::LoadCreditTexture(game.front, TrueColor(game));
      game.scene = kSceneCredits;
      break;
    case kSceneMenu:
      StartLivePlay(game, 0, false);  // the menu's backdrop
      LoadPlayTextures(game);
      screens::LoadTitleTextures(game.front, TrueColor(game));
      game.scene = kSceneMenu;
      break;
    case kSceneGame:
      StartLivePlay(game, screens::MenuStage(game.front), true);
      EnterPlay(game, game.live);
      break;
    default:
      game.scene = target;
      break;
  }
}

void SwitchIfAsked(Game& game, SceneId request) {
  if (request != screens::kSceneNone) SwitchScene(game, request);
}

}  // namespace

void InitScenes(Game& game) {
  script::InstallScriptHooks();
  game.scene = kSceneCredits;
  screens::LoadCreditTexture(game.front, TrueColor(game));
  screens::LoadTitleTextures(game.front, TrueColor(game));  // not drawn by the credits; loaded again at the switch
}

void UpdateScene(Game& game) {
  platform::ReadInput(game.input);
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::UpdateCredits(game.front, game.input));
  if (game.scene == kSceneMenu) {
    const SceneId request = screens::UpdateMenu(game.front, game.world, game.options, game.input);
    ApplyJoyButtons(game.options);  // the option screen may have caught a button
    SwitchIfAsked(game, request);
  }
  if (game.scene == kSceneGame) {
    if (game.play->Update(game.world, game.input, game.counters) == world::PlayRequest::kLeave)
      SwitchScene(game, kSceneCredits);
  }
}

void DrawScene(Game& game) {
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::DrawCredits(game.front));
  if (game.scene == kSceneMenu) screens::DrawMenu(game.front, game.world, game.options, game.counters);
  if (game.scene == kSceneGame) game.play->Draw(game.world, game.options.pacing_mode, game.counters);
}

void SwitchScene(Game& game, SceneId target) {
  LeaveScene(game);
  EnterScene(game, target);
}

void StartStageDirectly(Game& game, int stage) {
  ReleaseAllSceneTextures();
  StartLivePlay(game, stage, true);
  EnterPlay(game, game.live);
}

bool StartWatchedPlay(Game& game) {
  if (!game.watch.Begin()) return false;
  ReleaseAllSceneTextures();
  game.watch.Start(game.world);
  EnterPlay(game, game.watch);
  return true;
}

void PauseRunningPlay(Game& game) {
  if (game.scene == kSceneGame) game.play->PauseFromOutside(game.world);
}

void LeaveRecordedPlay(Game& game) {
  if (game.scene == kSceneGame) game.live.recorder.End(game.world);
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

}  // namespace shell
