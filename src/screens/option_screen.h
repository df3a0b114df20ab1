#pragma once

#include "screens/front_state.h"
#include "screens/options.h"

// The option screen: colour depth of the textures, pacing mode, lives at the
// start, the joystick button of each of the five logical buttons, and the
// way back to the title.

namespace screens {

constexpr int kOptionItems = 9;
constexpr int kOptionColourItem = 0;
constexpr int kOptionPacingItem = 1;
constexpr int kOptionLivesItem = 2;
constexpr int kOptionFirstButtonItem = 3;  // items 3..7: logical buttons 0..4
constexpr int kOptionLastButtonItem = 7;
constexpr int kOptionExitItem = 8;

// One logic frame of the option screen (menu state 2).
void UpdateOptionScreen(FrontEnd& f, Options& options);
void DrawOptionScreen(const FrontEnd& f, const Options& options);

// The lives value after `start_lives` on the lives item. Higher values open
// up as more plays have been started; with buttons 1, 2 and 3 held
// (`all_three_held`) the step always gives 255.
int NextStartLives(int start_lives, int games_started, bool all_three_held);

}  // namespace screens
