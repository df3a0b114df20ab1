#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

// The settings of our own, beside option.cfg (which keeps its nine bytes):
// settings.cfg in the game's folder, plain text, one "name = value" a line;
// blank lines and lines starting with '#' are comments. Names are matched
// regardless of case ("Music_Volume"), as key names are.
//
//   window = fullscreen | window      how the game starts (Alt+Enter switches)
//   window_size = WIDTHxHEIGHT        the window's size in window mode
//   music_volume = 0..100             percent, 100 (full) by default
//   effects_volume = 0..100
//   sound = on | off                  off: no sound device opened, as --no-sound
//   key_left = Left                   the keyboard key of each of the nine
//   key_right, key_up, key_down,      roles, by the names SDL gives keys
//   key_fire, key_slow, key_throw,    ("Z", "Left Shift", "Space", "Keypad 8")
//   key_extra, key_pause              (key_extra: the fourth button)
//
// Read once at start-up: a line that cannot be read is skipped with a note on
// standard error naming the line (the first few, then how many more), and
// the rest still counts. Written only when a setting changed during the run
// (the window mode by Alt+Enter, the window's size by resizing it), and then
// as the player wrote it: only the lines of the settings that changed get
// their new value (a setting without a line gets one at the end); comments,
// blank lines, lines the game cannot read and the others stay as they are.
// The file is replaced by a new one, as option.cfg is, and never through a
// link: a link, a folder or anything but a plain file at the name is left
// alone and the save is not made.

namespace shell {

constexpr const char* kSettingsFile = "settings.cfg";
constexpr int kKeyRoles = 9;

struct Settings {
  bool windowed = false;
  int window_width = 0;  // 0 by 0: a size the window picks for the display
  int window_height = 0;
  int music_volume = 100;
  int effects_volume = 100;
  bool sound = true;  // sound = on | off: off plays without sound, as --no-sound
  // The key names of the roles, in the order of kKeyRoleNames.
  std::array<std::string, kKeyRoles> keys = {"Left", "Right", "Up", "Down", "Z", "X", "C", "V", "P"};
  bool operator==(const Settings&) const = default;
};

// The settings' names of the roles: left, right, up, down, then the logical
// buttons 0 to 4.
extern const std::array<const char*, kKeyRoles> kKeyRoleNames;

// Whether a key name is one the keyboard knows; the settings take a key only
// when it passes.
using KeyNameCheck = bool (*)(const std::string& name);

// Reads `text` over `settings`; a line that cannot be read changes nothing.
// The first kSettingsNotesKept of them each add a note "FILE line N: why:
// the line" to `notes` (control characters escaped); returns how many lines
// could not be read in all.
constexpr size_t kSettingsNotesKept = 5;
int ParseSettings(std::string_view text, Settings& settings, KeyNameCheck is_key,
                  std::vector<std::string>& notes, const char* file = kSettingsFile);

// The whole file for `settings`, with a comment saying what each line is:
// the file of a first save, when the player has none.
std::string FormatSettings(const Settings& settings);

// The player's file `text` with the settings that differ between `loaded`
// and `now` written in: each one's last line that sets it (as ParseSettings
// reads it) gets the new value after its '=', the rest of the line and every
// other line as they were; a setting no line sets is added at the end. A
// `text` of nothing (no file yet) gives FormatSettings(now).
std::string RewriteSettings(std::string_view text, const Settings& loaded, const Settings& now,
                            KeyNameCheck is_key);

// "WIDTHxHEIGHT" with each between 240 and 16384; false otherwise.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// The file in the working folder over the defaults, notes on standard error.
// A missing file is no note; a file that is there but cannot be read is one.
Settings LoadSettings(KeyNameCheck is_key);
// Writes the file (RewriteSettings over the file as it is now) when `now`
// differs from what was read at start-up. Ok when nothing needed writing or
// the write succeeded; a failure says why (a link at the name, a full disk,
// a folder that cannot be written, ...) and leaves the old file whole.
platform::Status SaveSettingsIfChanged(const Settings& loaded, const Settings& now, KeyNameCheck is_key);

}  // namespace shell
