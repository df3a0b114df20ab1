#pragma once
#include <optional>

#include "platform/window.h"
#include "screens/options.h"
#include "shell/settings_file.h"

// The player's settings in one record, held by the run's owner: option.cfg's
// nine bytes and settings.cfg's lines as the player keeps them, and apart
// from them the values that hold for this run only (the command line's),
// which are never saved. The platform reads its part of them from its own
// tables; ApplySettings puts them there, at start-up and whenever the record
// changes during the run.

namespace shell {

// This run only: what the command line asked for.
struct RunSettings {
  std::optional<bool> windowed{};  // full screen or a window, over the saved choice
  int window_width = 0;          // a window of this size (0: the saved one)
  int window_height = 0;
  bool whole_scale = false;      // the picture scaled by whole multiples only
  bool no_sound = false;         // no sound device opened, every effect and piece silent
};

struct GameSettings {
  screens::Options options;  // option.cfg
  Settings saved;            // settings.cfg
  Settings written;          // settings.cfg as it was last read or written (the settings page saves over it)
  RunSettings run;
};

// Whether the run plays without sound: --no-sound, or "sound = off" in
// settings.cfg. The sound's start-up steps are then left out.
bool IsSilentRun(const GameSettings& settings);

// The window the run starts with: the saved choice with the command line's
// over it.
platform::WindowChoice StartWindow(const GameSettings& settings);

// Before the window is made: the window the run starts with and its scaling.
void ApplyWindowSettings(const GameSettings& settings);
// Once the input and the sound are up, and again whenever the record has
// changed: the joystick button table (read from the next poll on), the
// keyboard's keys and the volumes. The pacing mode is read by the main loop
// from the record on each pass.
void ApplySettings(const GameSettings& settings);

}  // namespace shell
