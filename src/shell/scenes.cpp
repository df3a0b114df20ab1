#include "shell/scenes.h"

#include "platform/clock.h"
#include "platform/music.h"
#include "render/game_scene.h"
#include "render/textures.h"
#include "replay/replay_play.h"
#include "replay/replay_record.h"
#include "replay/replay_watch.h"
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

// A play the player starts is recorded (the menu's backdrop is not).
void StartPlayOfStage(Game& game, int stage, bool record) {
  const uint32_t clock = platform::TimeGetTime();
  const int32_t lives = game.options.start_lives;
  if (record) replay::BeginRecordingPlay(game.world, stage, clock, lives, game.options.pacing_mode);
  world::StartPlay(game.world, stage, clock, lives);
  if (record) replay::NoteStartedPlay(game.world);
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
  platform::ReadInput(game.input);
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::UpdateCredits(game.input));
  if (game.scene == kSceneMenu) {
    const SceneId request = screens::UpdateMenu(game.world, game.options, game.input);
    ApplyJoyButtons(game.options);  // the option screen may have caught a button
    SwitchIfAsked(game, request);
  }
  if (game.scene == kSceneGame) {
    const bool watching = replay::IsWatchingReplay();
    const world::PlayRequest request =
        watching ? replay::UpdateWatchedReplay(game.world, game.input) : world::UpdatePlay(game.world, game.input);
    if (!watching) replay::NoteRecordedFrame(game.input.taken, game.world);
    if (request == world::PlayRequest::kLeave) SwitchScene(game, kSceneCredits);
  }
}

void DrawScene(Game& game) {
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::DrawCredits());
  if (game.scene == kSceneMenu) screens::DrawMenu(game.world, game.options);
  if (game.scene == kSceneGame) {
    if (replay::IsWatchingReplay()) {
      replay::DrawWatchedReplay(game.world);
    } else {
      render::DrawGameScene(game.world, game.options.pacing_mode);
      replay::NoteRecordedPicture();
    }
  }
}

void SwitchScene(Game& game, SceneId target) {
  ReleaseAllSceneTextures();
  switch (game.scene) {
    case kSceneCredits:
      StartPlayOfStage(game, 0, false);  // the menu's backdrop
      render::LoadGameTextures(game.world.play.stage, TrueColor(game));
      screens::LoadTitleTextures(TrueColor(game));
      break;
    case kSceneMenu:
      // StartPlay first: the textures carry the digit of the stage started.
      StartPlayOfStage(game, screens::GetMenuStage(), true);
      render::LoadGameTextures(game.world.play.stage, TrueColor(game));
      break;
    case kSceneGame:
      replay::EndRecordingPlay(game.world);
      replay::EndWatchingReplay();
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
  StartPlayOfStage(game, stage, true);
  render::LoadGameTextures(game.world.play.stage, TrueColor(game));
  game.scene = kSceneGame;
}

void StartWatchedPlay(Game& game, replay::ReplayPlayback& playback) {
  ReleaseAllSceneTextures();
  playback.Start(game.world);
  render::LoadGameTextures(game.world.play.stage, TrueColor(game));
  game.scene = kSceneGame;
}

void PauseRunningPlay(Game& game) {
  if (replay::IsWatchingReplay()) {
    replay::PauseWatchedReplay();
    return;
  }
  world::PausePlay(game.world);
  replay::NoteRecordedOutsidePause();
}

void LeaveRecordedPlay(const Game& game) {
  if (game.scene == kSceneGame) replay::EndRecordingPlay(game.world);
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

}  // namespace shell
