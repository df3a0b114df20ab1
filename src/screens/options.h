#pragma once
#include <cstdint>

// The player's settings as the game keeps them in memory: one record, held
// by the running game (shell::Game) and read and written in place; the
// shell's option file (shell/option_file.h) loads and saves it, and the
// screens that show or change a setting get it passed in. The joystick
// buttons saved with it are the input module's table (platform/input.h).

namespace screens {

struct Options {
  uint8_t true_color = 1;
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  int32_t games_started = 0;
};

}  // namespace screens
