#pragma once
#include <array>
#include <cstdint>

#include "platform/input.h"

// The player's settings of option.cfg as the game keeps them in memory: part
// of the run's settings record (shell::GameSettings) and read and written in
// place; the shell's option file (shell/option_file.h) loads and saves it,
// and the screens that show or change a setting get it passed in. The input
// module reads the joystick buttons from its own table, which the shell sets
// from the record (shell::ApplySettings) whenever the record has changed.

namespace screens {

struct Options {
  uint8_t true_color = 1;
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  int32_t games_started = 0;
  // The joystick button of each logical button, shared by both joysticks; a
  // number outside 0..7 matches no joystick button.
  std::array<int32_t, platform::kLogicalButtons> joy_buttons = {0, 1, 2, 3, 4};
  bool operator==(const Options&) const = default;
};

}  // namespace screens
