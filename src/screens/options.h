#pragma once
#include <cstdint>

// The player's settings as the game keeps them in memory. The shell owns the
// one record (it reads and writes option.cfg); the screens that change a
// setting get it passed in.

namespace screens {

struct Options {
  uint8_t true_color = 1;
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  int32_t games_started = 0;
};

}  // namespace screens
