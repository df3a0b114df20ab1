#pragma once
#include <cstdint>

#include "screens/options.h"

// The player's settings: built-in defaults, read once from option.cfg in the
// working directory at start-up (LoadOptions) and written back as the last
// step of an orderly shut-down (SaveOptions). The accessors store and return
// values unchanged; no range is enforced.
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

uint8_t GetTrueColor();
void SetTrueColor(uint8_t value);
int32_t GetStartLives();
void SetStartLives(int32_t value);
int32_t GetPacingMode();
void SetPacingMode(int32_t value);
int32_t GetGamesStarted();
void SetGamesStarted(int32_t value);

// Back to the built-in defaults (the joystick buttons included), as at
// program start.
void ResetOptions();

// The record itself, for the screens that change settings.
Options& GetOptions();

void LoadOptions();
// True when the file was written. A failure loses this run's settings and
// leaves whatever was at the name as it was; the caller goes on regardless.
bool SaveOptions();

}  // namespace shell
