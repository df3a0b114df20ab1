/*
 * Runs a play frame by frame, steered by w.play.state. A paused or flash-frozen frame returns
 * early; any other opens the slot index, moves the scenery, does the work of the current state,
 * updates enemies, bullets and effects, may step the script, and closes the index. StartPlay
 * clears the tables and timers these frames work on. An ending only sets the state, and a later
 * frame reports through PlayRequest that the play can be left.
 */
#include "world/play.h"

#include "platform/sound.h"
#include "world/bullets.h"
#include "world/collisions.h"
#include "world/companion.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "world/player.h"
#include "world/scenery.h"

namespace world {
namespace {

constexpr int32_t kAllHoldButtons = 0xF;  // buttons 0 to 3
constexpr int kFlashFrames = 60;
constexpr int kEndTimeout = 600;

void Poll(World& w, platform::InputHandOver& input) { w.input = platform::TakeRows(input); }

// True when the long hold asks to leave the play.
bool UpdatePaused(World& w, platform::InputHandOver& input) {
  Poll(w, input);
  bool any = false;
  bool leave = false;
  for (int button = 0; button < 4; ++button) {
    if (IsHeld(w, button)) {
      any = true;
    } else {
      // Bits only gather here, so buttons 0 to 3 let go on different frames still add up to 1 + 2
      // + 4 + 8 = 15, the full mask.
      w.play.pause_released |= 1 << button;
    }
  }
  // A button still held from before the pause (fire, usually) does not count
  // until it has been let go.
  if (any && w.play.pause_released == kAllHoldButtons) {
    w.play.pause_hold += 1;
    if (w.play.pause_hold > kPauseHoldFrames) leave = true;
  } else {
    w.play.pause_hold = 0;
  }
  if (IsPressed(w, kButtonPause)) w.play.state = kPlaying;
  return leave;
}

// True when the end of the play has been shown long enough (or skipped).
bool UpdateEnding(World& w, platform::InputHandOver& input) {
  Poll(w, input);
  if (w.play.state == kStageClear) {
    UpdatePlayer(w);
    UpdateCompanion(w);
  }
  w.play.end_timer += 1;
  SetSlowMotion(w, false);
  // The timer has already gone up, so without a press the play ends on the 601st ending frame, and
  // fire is taken from the 91st.
  return w.play.end_timer > kEndTimeout || (IsPressed(w, kButtonShot) && w.play.end_timer > kEndSkipAfter);
}

}  // namespace

void StartPlay(World& w, int stage, uint32_t clock_ms, int start_lives, StageScript* script) {
  ResetPlayerForPlay(w, start_lives);
  ResetCompanion(w);
  ClearBullets(w);
  ClearEnemies(w);
  ClearEffects(w);
  ClearFreezeFlash(w);
  ResetScenery(w);  // draws on the previous random state, before the seeding
  SeedRandom(w, clock_ms % 256u);
  const StageScriptFile file = StageScriptFileOf(stage);
  w.play.stage = stage;
  // The name sits in a local buffer, so a script that needs it after Load returns must copy it.
  if (script != nullptr) script->Load(w, file.name);
  SetSlowMotion(w, false);
  w.play.end_timer = 0;
  w.play.state = kPlaying;
}

StageScriptFile StageScriptFileOf(int stage) {
  StageScriptFile file;
  if (stage > 0 && stage <= 9) file.name[5] = static_cast<char>('0' + stage);
  return file;
}

void PausePlay(World& w) {
  if (w.play.state != kPlaying) return;
  w.play.state = kPaused;
  w.play.pause_released = 0;
}

PlayRequest UpdatePlay(World& w, platform::InputHandOver& input, StageScript* script) {
  if (w.play.state == kPaused) {
    // Nothing else moves and the divider holds.
    return UpdatePaused(w, input) ? PlayRequest::kLeave : PlayRequest::kNone;
  }
  w.play.pause_hold = 0;

  if (w.flash.active) {
    const int before = w.flash.timer;
    w.flash.timer += 1;
    // Tests the value from before the increment: starting at 0, 61 calls stay frozen, and the 62nd
    // sees 61, ends the flash and runs on as a normal frame.
    if (before > kFlashFrames) {
      w.flash.timer = 0;
      w.flash.active = false;
    }
  }
  if (w.flash.active) return PlayRequest::kNone;

  OpenSlotIndex(w);
  UpdateScenery(w);
  bool leave = false;
  switch (w.play.state) {
    case kPlaying:
      // Contacts are judged on the positions of the previous frame.
      RunCollisions(w);
      Poll(w, input);
      UpdatePlayer(w);
      UpdateCompanion(w);
      // The rest of the frame still runs after this press, but the state is no longer kPlaying, so
      // the script does not step.
      if (IsPressed(w, kButtonPause)) PausePlay(w);
      break;
    case kGameOver:
    case kStageClear:
      leave = UpdateEnding(w, input);
      break;
    default:
      break;
  }
  UpdateEnemies(w);
  UpdateBullets(w);
  UpdateEffects(w);
  if (w.play.state == kPlaying && !IsSkippedFrame(w) && script != nullptr) script->Step(w);
  w.slow.divider += 1;
  if (w.slow.divider > 4) w.slow.divider = 0;
  CloseSlotIndex(w);
  return leave ? PlayRequest::kLeave : PlayRequest::kNone;
}

PlayRequest UpdatePlay(World& w, const platform::InputState& rows, StageScript* script) {
  platform::InputHandOver input = platform::HandOverOf(rows);
  return UpdatePlay(w, input, script);
}

void SetGameOver(World& w) {
  // The first ending stands: a game over after a stage clear, or the reverse, changes nothing and
  // plays no sound.
  if (w.play.state != kPlaying) return;
  w.play.state = kGameOver;
  PlaySound(platform::kSoundGameOver);
}

void SetStageClear(World& w) {
  if (w.play.state != kPlaying) return;
  w.play.state = kStageClear;
  PlaySound(platform::kSoundGameClear);
}

void SetBackdrop(World& w) { w.play.state = kBackdrop; }

}  // namespace world
