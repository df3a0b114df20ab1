#pragma once
#include <cstdint>

#include "platform/input.h"
#include "world/world.h"

// Play control: the start of a play, the fixed order of one frame, the play
// states, the pause with its long-hold exit and the end-of-play timers.

namespace world {

// What a play frame asks of the scene manager.
enum class PlayRequest {
  kNone,
  kLeave,  // the play is over (after game over, stage clear or the pause's long hold): show the credits
};

// The stages: 0 is the play behind the menu, 1 to kLastStage are the plays a
// player can start (each with its script stageN.txt in the archive).
constexpr int kLastStage = 3;
constexpr bool IsPlayStage(int stage) { return stage >= 1 && stage <= kLastStage; }

// The pause's long hold: the play ends on the frame the count of held
// paused frames passes kPauseHoldFrames (the 61st). The end of a play (game
// over, stage clear) takes a press of fire once its timer has passed
// kEndSkipAfter frames (1.5 s).
constexpr int kPauseHoldFrames = 60;
constexpr int kEndSkipAfter = 90;

// The stage script, which runs above the world: loading a script by file
// name at the start of a play, and one step per processed playing frame.
// Both act on the world they are given; the script's own table is the
// script's, kept apart from the world's records. A play without one loads
// nothing and steps nothing.
class StageScript {
 public:
  virtual void Load(World& w, const char* file_name) = 0;
  virtual void Step(World& w) = 0;

 protected:
  ~StageScript() = default;
};

// Start of a play, in its fixed order. The clock value seeds the generator
// (modulo 256); start_lives is the lives option.
void StartPlay(World& w, int stage, uint32_t clock_ms, int start_lives, StageScript* script = nullptr);

// The file name of a stage's script, "stageN.txt" ("stage0.txt" for a
// number outside 1 to 9), in a fixed buffer: a play starts in the middle of
// a frame, where nothing is allocated.
struct StageScriptFile {
  char name[11] = "stage0.txt";
};
StageScriptFile StageScriptFileOf(int stage);
// One frame. The play takes the frame's rows from `input` where its rules
// poll (paused, playing after the collisions, game over and stage clear; not
// during the freeze flash nor in the backdrop), into w.input. The world never
// switches scenes itself: a play that ends says so in the result, and the
// scene manager carries the switch out after the frame.
[[nodiscard]] PlayRequest UpdatePlay(World& w, platform::InputHandOver& input, StageScript* script = nullptr);
// The same with rows taken whole wherever the frame polls (recorded or
// scripted rows, previous included).
[[nodiscard]] PlayRequest UpdatePlay(World& w, const platform::InputState& rows, StageScript* script = nullptr);

// The pause the pause button gives, from outside the play's frame (the game
// window losing the focus); only acts in the playing state.
void PausePlay(World& w);
// Only acts in the playing state.
void SetGameOver(World& w);
void SetStageClear(World& w);
// Unconditional: the menu keeps its background play in the backdrop state.
void SetBackdrop(World& w);
// The second joystick takes over the companion; set by the menu before a play.
inline void SetTwoControllerMode(World& w, bool on) { w.play.two_controllers = on; }

}  // namespace world
