#pragma once
#include <cstdint>

#include "platform/input.h"
#include "world/world.h"

// Play control: the start of a play, the fixed order of one frame, the play
// states, the pause with its long-hold exit and the end-of-play timers.
// The no-argument entry points work on the process's world (GetWorld); the
// forms taking a World& do the work, so tests can run any situation.

namespace world {

void StartPlay(int stage);
void UpdatePlay();
int GetStageNumber();
int GetPlayState();

// Start of a play, in its fixed order. The clock value seeds the generator
// (modulo 256); start_lives is the lives option.
void StartPlay(World& w, int stage, uint32_t clock_ms, int start_lives);
// One frame. With feed == nullptr the input is polled from the platform;
// otherwise each poll of the frame takes the rows given.
void UpdatePlay(World& w, const platform::InputState* feed);

// Only acts in the playing state.
void SetGameOver(World& w);
void SetStageClear(World& w);
void SetStageClear();
// Unconditional: the menu keeps its background play in the backdrop state.
void SetBackdrop(World& w);
void SetBackdrop();
// The second joystick takes over the companion; set by the menu before a play.
void SetTwoControllerMode(bool on);

// The world asks for a scene switch (at the end of a play) through this hook,
// which the scene manager installs; the world never calls the shell directly.
using SwitchSceneHook = void (*)(int scene);
void SetSwitchSceneHook(SwitchSceneHook hook);

// The lives a play starts with (the options live in the shell). Without a
// hook a play starts with 2.
using StartLivesHook = int (*)();
void SetStartLivesHook(StartLivesHook hook);

// The stage script, which runs above the world: loading a script by file name
// at the start of a play, and one step per processed playing frame. Without
// hooks nothing is loaded and nothing steps.
using LoadScriptHook = void (*)(const char* file_name);
using StepScriptHook = void (*)();
void SetScriptHooks(LoadScriptHook load, StepScriptHook step);

}  // namespace world
