#include "shell/scenes.h"

#include <cstdio>
#include <memory>

#include "platform/clock.h"
#include "platform/music.h"
#include "platform/printable_text.h"
#include "platform/window.h"
#include "render/game_scene.h"
#include "render/textures.h"
#include "replay/practice.h"
#include "screens/credits.h"
#include "screens/menu.h"
#include "screens/rank_screen.h"
#include "script/hooks.h"
#include "shell/archive.h"
#include "shell/game_settings.h"
#include "shell/settings_file.h"
#include "shell/option_file.h"
#include "world/play.h"

namespace shell {
namespace {

bool TrueColor(const Game& game) { return game.settings.options.true_color == 1; }

// The game texture set of the play just started: a stage whose own scenery
// sheet came in data.prs flies over it, every other over back.dds.
void LoadPlayTextures(const Game& game) {
  const int stage = game.world.play.stage;
  render::LoadGameTextures(stage, TrueColor(game), ArchiveHolds(game.unpacked, render::OwnSceneryFile(stage)));
}

// Runs without asking which sets are loaded: leaving the menu releases the credit texture again,
// after the switch out of the credits already did.
void ReleaseAllSceneTextures() {
  render::ReleaseGameTextures();
  screens::ReleaseCreditTexture();
  screens::ReleaseTitleTextures();
}

// A live play of `stage`; one the player starts is recorded (the menu's
// backdrop is not).
void StartLivePlay(Game& game, int stage, bool record) {
  if (record) game.live.recorder.Protect(ProtectedReplays(game.records));
  game.live.Start(game.world, game.script, stage, platform::TimeGetTime(), game.settings.options.start_lives,
                  game.settings.options.pacing_mode, record);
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
      BeginEarningPlay(game.records, game.world.play.stage, game.settings.options.start_lives, game.settings.options.pacing_mode);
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

// The shelf's line at the cursor into the game scene as a watched replay;
// the menu stays when it cannot be played.
void WatchFromShelf(Game& game) {
  const screens::Shelf& shelf = game.records.hub.shelf;
  if (shelf.cursor < 0 || size_t(shelf.cursor) >= shelf.entries.size()) return;
  const std::string name = shelf.entries[size_t(shelf.cursor)].file;
  if (const platform::Status loaded = game.watch.Load(std::string(replay::kReplayFolder) + "/" + name);
      !loaded.Ok()) {
    std::fprintf(stderr, "project-krv: %s\n", platform::PrintableText(loaded.Why()).c_str());
    return;
  }
  if (!game.watch.Begin()) return;
  LeaveScene(game);
  game.watch.Start(game.world, game.script);
  game.records.shelf_after_watch = true;
  game.records.watched_file = name;
  EnterPlay(game, game.watch);
}

// A practice play of the chooser's stage from its point, into the game
// scene; the menu stays when the route cannot give it. It is recorded like
// any play and earns nothing.
void StartPractice(Game& game) {
  const screens::PracticeMenu& menu = game.records.hub.practice;
  if (menu.cursor < 0 || size_t(menu.cursor) >= menu.stages.size()) return;
  const int stage = menu.stages[size_t(menu.cursor)];
  auto start = std::make_unique<replay::PracticeStart>();  // two worlds: not for the stack
  const bool two_controllers = platform::IsHeld(game.front.input, 0, 1);
  if (const platform::Status s =
          replay::PreparePractice(stage, menu.point, game.settings.options.start_lives, two_controllers, *start);
      !s.Ok()) {
    std::fprintf(stderr, "project-krv: no practice of stage %d: %s\n", stage, platform::PrintableText(s.Why()).c_str());
    return;
  }
  LeaveScene(game);
  game.live.recorder.Protect(ProtectedReplays(game.records));
  game.live.StartFrom(game.world, game.script, start->from, game.settings.options.start_lives,
                      game.settings.options.pacing_mode, true);
  game.records.earning = false;
  game.records.practising = true;
  EnterPlay(game, game.live);
}

// The settings page's asks: its values from and into the run's settings
// (the platform's volumes, window mode and key map follow at once; a key
// counts from the next read), and settings.cfg written when it is left.
void CarryOutSettingsAsk(Game& game, screens::MenuHub::Ask ask, screens::SettingsPage& page) {
  Settings& saved = game.settings.saved;
  switch (ask) {
    case screens::MenuHub::Ask::kOpenSettings:
      screens::OpenSettingsPage(page, saved.music_volume, saved.effects_volume, platform::GetWindowChoice().windowed);
      break;
    case screens::MenuHub::Ask::kApplySettings:
      saved.music_volume = page.music_volume;
      saved.effects_volume = page.effects_volume;
      saved.windowed = page.windowed;
      platform::SetWindowMode(page.windowed);
      ApplySettings(game.settings);
      break;
    case screens::MenuHub::Ask::kBindKey:
      if (const int role = screens::SettingsKeyRole(page.cursor); role >= 0) {
        saved.keys[size_t(role)] = page.bound_key;
        ApplySettings(game.settings);
      }
      break;
    case screens::MenuHub::Ask::kSaveSettings:
      if (const platform::Status s = SaveSettingsIfChanged(game.settings.written, saved, platform::IsBindableKeyName); s.Ok()) {
        game.settings.written = saved;
      } else {
        std::fprintf(stderr, "Project-KRV: %s was not saved: %s\n", kSettingsFile, platform::PrintableText(s.Why()).c_str());
      }
      break;
    default:
      break;
  }
}

// What the menu asked for beyond a scene.
void CarryOutMenuAsk(Game& game, SceneId& request) {
  Records& r = game.records;
  switch (r.hub.ask) {
    case screens::MenuHub::Ask::kOpenShelf:
      screens::OpenShelf(r.hub.shelf, ReadShelf(r, replay::kReplayFolder));
      break;
    case screens::MenuHub::Ask::kToggleKeep:
      ToggleKeptAtCursor(r);
      break;
    case screens::MenuHub::Ask::kWatch:
      WatchFromShelf(game);
      request = screens::kSceneNone;
      break;
    case screens::MenuHub::Ask::kPractise:
      StartPractice(game);
      request = screens::kSceneNone;
      break;
    case screens::MenuHub::Ask::kOpenSettings:
    case screens::MenuHub::Ask::kApplySettings:
    case screens::MenuHub::Ask::kBindKey:
    case screens::MenuHub::Ask::kSaveSettings:
      CarryOutSettingsAsk(game, r.hub.ask, r.hub.settings);
      break;
    case screens::MenuHub::Ask::kNone:
      break;
  }
  r.hub.ask = screens::MenuHub::Ask::kNone;
}

// Where a play that asked to leave goes: a play that entered the records
// to the rank screen, a replay watched from the shelf back to it, every
// other to the credits.
void LeavePlay(Game& game) {
  Records& r = game.records;
  SceneId next = kSceneCredits;
  bool to_shelf = false;
  bool to_practice = false;
  if (game.play == &game.watch) {
    to_shelf = r.shelf_after_watch;
    r.shelf_after_watch = false;
    if (to_shelf) next = kSceneMenu;
  } else if (game.play == &game.live && r.practising) {
    // Back to the chooser, on the stage and point just practised.
    r.practising = false;
    next = kSceneMenu;
    to_practice = true;
  } else if (game.play == &game.live && r.earning) {
    game.live.recorder.End(game.world);
    const int rank = FinishEarningPlay(r, game.world, game.live.recorder.LastSaved());
    if (rank > 0) {
      screens::OpenRankScreen(r.rank, r.stage, rank, r.progress.records[size_t(r.stage - 1)]);
      if (r.rank.records[size_t(rank - 1)].replay.empty()) r.rank.check = screens::ShelfCheck::kMissing;
      next = kSceneRank;
    }
  }
  SwitchScene(game, next);
  if (to_practice) {
    game.front.menu_state = screens::kMenuPractice;
    game.front.menu_cursor = screens::kMenuPracticeItem;
    screens::OpenPracticeMenu(r.hub.practice, r.progress);
  }
  if (to_shelf) {
    screens::ShowShelf(game.front);
    screens::OpenShelf(r.hub.shelf, ReadShelf(r, replay::kReplayFolder), r.watched_file);
  }
}

}  // namespace

void InitScenes(Game& game) {
  game.scene = kSceneCredits;
  screens::LoadCreditTexture(game.front, TrueColor(game));
  screens::LoadTitleTextures(game.front, TrueColor(game));  // not drawn by the credits; loaded again at the switch
}

void UpdateScene(Game& game) {
  platform::ReadInput(game.input);
  StepRecordChecks(game.records);
  if (game.scene == kSceneRank) {
    // The credits' first update comes with the next frame, as after a play.
    if (screens::UpdateRankScreen(game.records.rank, platform::TakeRows(game.input))) SwitchScene(game, kSceneCredits);
    return;
  }
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::UpdateCredits(game.front, game.input));
  if (game.scene == kSceneMenu) {
    const screens::Options before = game.settings.options;
    SceneId request = screens::UpdateMenu(game.front, game.world, game.settings.options, game.input, &game.records.hub);
    // The option screen may have caught a button: it counts from the next read.
    if (!(game.settings.options == before)) ApplySettings(game.settings);
    CarryOutMenuAsk(game, request);
    // Alt+Enter on the settings page: the page shows the mode it left.
    if (game.front.menu_state == screens::kMenuSettings) {
      game.records.hub.settings.windowed = platform::GetWindowChoice().windowed;
      game.settings.saved.windowed = game.records.hub.settings.windowed;
    }
    SwitchIfAsked(game, request);
  }
  if (game.scene == kSceneGame) {
    const world::PlayRequest request = game.play->Update(game.world, game.script, game.input, game.counters);
    if (game.play == &game.live) NoteEarningFrame(game.records, game.world);
    if (request == world::PlayRequest::kLeave) LeavePlay(game);
  }
}

void DrawScene(Game& game) {
  if (game.scene == kSceneRank) screens::DrawRankScreen(game.records.rank);
  if (game.scene == kSceneCredits) SwitchIfAsked(game, screens::DrawCredits(game.front));
  if (game.scene == kSceneMenu) screens::DrawMenu(game.front, game.world, game.settings.options, game.counters, &game.records.hub);
  if (game.scene == kSceneGame) game.play->Draw(game.world, game.settings.options.pacing_mode, game.counters);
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
  // Once the shelf is open, a replay opened from outside goes on to it.
  game.records.shelf_after_watch = game.records.progress.replays_open;
  game.records.watched_file.clear();
  ReleaseAllSceneTextures();
  game.watch.Start(game.world, game.script);
  EnterPlay(game, game.watch);
  return true;
}

void PauseRunningPlay(Game& game) {
  if (game.scene == kSceneGame) game.play->PauseFromOutside(game.world);
}

void LeaveRecordedPlay(Game& game) {
  if (game.scene != kSceneGame) return;
  game.live.recorder.End(game.world);
  if (game.play == &game.live) (void)FinishEarningPlay(game.records, game.world, game.live.recorder.LastSaved());
}

void ReleaseScenes() { ReleaseAllSceneTextures(); }

}  // namespace shell
