#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/input.h"

// The settings page, a page of our own reached from the option screen (its
// own key, Tab, or right on the pad or the arrows): the music and effects
// volumes, heard at once; full screen or a window; and the keyboard's key of
// each of the nine actions (the four directions and the five buttons).
// Up and down choose, left and right change a volume or the window mode,
// fire switches the window mode or waits for an action's new key; throw
// (button 2) goes back to the option screen, as on the shelf. A new key is
// the next key pressed: Escape (which ends the game), Alt+Enter (the
// window's switch) and the page's own key are refused, and two actions on
// one key are both shown in red. The page asks; the scene manager applies
// the values to the run's settings and the platform, and writes
// settings.cfg when the page is left.

namespace screens {

constexpr const char* kSettingsPageKey = "Tab";
constexpr int kSettingsMusicItem = 0;
constexpr int kSettingsEffectsItem = 1;
constexpr int kSettingsWindowItem = 2;
constexpr int kSettingsFirstKeyItem = 3;  // items 3..11: the key roles 0..8
constexpr int kSettingsItems = kSettingsFirstKeyItem + platform::kKeyboardRoles;
constexpr int kVolumeStep = 10;

struct SettingsPage {
  int32_t cursor = 0;
  int32_t repeat_counter = 20;  // frames since the last step, 0..20
  int32_t entry_delay = 0;      // frames since the page opened, 0..30
  bool capturing = false;       // waiting for the new key of the action at the cursor
  std::string notice;           // what the last key press came to ("" none)
  // The values shown, as the run's settings hold them.
  int32_t music_volume = 100;
  int32_t effects_volume = 100;
  bool windowed = false;
  // Filled with kBindKey: the key the action at the cursor takes.
  std::string bound_key;
};

enum class SettingsRequest : uint8_t {
  kNone,
  kChanged,  // a volume or the window mode changed: apply the values now
  kBindKey,  // the action at the cursor takes bound_key
  kLeave,    // back to the option screen: save
};

// Opens the page on the values given, its cursor on the first item.
void OpenSettingsPage(SettingsPage& page, int music_volume, int effects_volume, bool windowed);
// One logic frame with this frame's rows and the key that went down.
SettingsRequest UpdateSettingsPage(SettingsPage& page, const platform::InputState& input,
                                   const platform::KeyPress& press);
// The keys shown are the keyboard's key map as it is now.
void DrawSettingsPage(const SettingsPage& page);

// The key role of a key item, -1 for the other items.
int SettingsKeyRole(int item);
// Why a key may not be an action's ("" when it may).
std::string RefusedKey(const platform::KeyPress& press);

}  // namespace screens
