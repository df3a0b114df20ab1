#pragma once
#include <cstdint>

#include "platform/status.h"
#include "screens/options.h"

// The player's settings on disk: read once from option.cfg in the working
// directory at start-up (LoadOptions) and written back as the last step of an
// orderly shut-down (SaveOptions). The record itself is the game's
// (shell::GameSettings::options).
// Values are stored and written back unchanged; no range is enforced.
//
// option.cfg is 9 bytes, each the low 8 bits of its field:
//   0 colour flag inverted (0 = true colour), 1 StartLives, 2 PacingMode,
//   3..7 the joystick buttons of logical buttons 0..4, 8 GamesStarted.
// A byte missing from a short file reads as -1 and is stored as -1, except
// the colour flag, which turns TrueColor off.

namespace shell {

using screens::Options;

constexpr const char* kOptionFile = "option.cfg";
constexpr int kOptionFileSize = 9;

// Back to the built-in defaults (the joystick buttons included), as at
// program start.
void ResetOptions(Options& options);

// A missing or unreadable file leaves `options` as they are.
void LoadOptions(Options& options);
// Ok when the file was written. Lives above 255 are saved as 2, plays
// started above 255 as 255; the record itself is left as it is. A failure
// (a full disk, a folder that cannot be written, a link or anything but a
// plain file at the name) says why, loses this run's settings and leaves
// whatever was at the name as it was; the caller says so and goes on.
platform::Status SaveOptions(const Options& options);

}  // namespace shell
