/*
 * Runs the settings page as a small state machine over one SettingsPage: opening fills it with the
 * caller's values, each logic frame changes only that copy and returns a request, and drawing
 * reads it without changing it. No volume, window mode or key binding is applied here, so the
 * caller must act on each request returned. The key rows are drawn from the live key map, not from
 * the page.
 */
#include "screens/settings_page.h"

#include <algorithm>
#include <cstdio>

#include "platform/sound.h"
#include "render/glyph_atlas.h"
#include "render/key_prompts.h"
#include "render/primitives.h"
#include "screens/cursor.h"

namespace screens {
namespace {

constexpr int kButtonConfirm = 0;
constexpr int kButtonBack = 2;
constexpr float kFirstLineY = 92.0f;
constexpr float kLineStep = 26.0f;
constexpr float kLabelLeft = 140.0f;
constexpr float kValueLeft = 360.0f;

constexpr uint32_t kDimColor = 0xFFB8C0D0u;

// Indexed by key role, so the order must follow the platform's role numbers; a missing entry would
// still compile and leave a null pointer.
constexpr std::array<const char*, platform::kKeyboardRoles> kRoleLabels = {
    "LEFT", "RIGHT", "UP", "DOWN", "SHOT (FIRE)", "SLOW MOTION", "THROW", "EXTRA", "PAUSE",
};

bool SharesItsKey(int role) {
  for (const auto& [a, b] : platform::KeyboardKeyClashes())
    if (a == role || b == role) return true;
  return false;
}

// A value between steps is cut off at the ends: 95 goes up to 100, and from there down to 90.
int StepVolume(int volume, int direction) { return std::clamp(volume + direction * kVolumeStep, 0, 100); }

}  // namespace

int SettingsKeyRole(int item) {
  return item >= kSettingsFirstKeyItem && item < kSettingsItems ? item - kSettingsFirstKeyItem : -1;
}

// An empty result is the only sign that a key may be bound, and UpdateSettingsPage tests for just
// that. Return without Alt falls through to the platform's own check.
std::string RefusedKey(const platform::KeyPress& press) {
  if (press.Is("Escape")) return "Escape always ends the game";
  if (press.alt && (press.Is("Return") || press.Is("Keypad Enter"))) return "Alt+Enter switches the window";
  if (press.Is(kSettingsPageKey)) return std::string(kSettingsPageKey) + " opens this page";
  if (!platform::IsBindableKeyName(press.name.data())) return "that key cannot be used";
  return "";
}

void OpenSettingsPage(SettingsPage& page, int music_volume, int effects_volume, bool windowed) {
  page = SettingsPage{};
  page.music_volume = std::clamp(music_volume, 0, 100);
  page.effects_volume = std::clamp(effects_volume, 0, 100);
  page.windowed = windowed;
}

SettingsRequest UpdateSettingsPage(SettingsPage& page, const platform::InputState& input,
                                   const platform::KeyPress& press) {
  // Keys and buttons pressed during the slide-in are dropped, not kept for later.
  if (page.entry_delay < kListEntryFrames) {
    page.entry_delay += 1;
    return SettingsRequest::kNone;
  }
  // Capture comes before every other use of the input, so a key already bound to throw or a
  // direction becomes the new key instead of leaving the page or moving the cursor.
  if (page.capturing) {
    // The next key pressed is the action's; the pad's throw gives up.
    if (press.Any()) {
      page.capturing = false;
      page.notice = RefusedKey(press);
      if (!page.notice.empty()) {
        page.notice += ": not bound";
        return SettingsRequest::kNone;
      }
      // The cursor cannot move during capture, so the caller can find the role with
      // SettingsKeyRole(page.cursor).
      page.bound_key = press.name.data();
      platform::PlaySoundEffect(platform::kSoundClick);
      return SettingsRequest::kBindKey;
    }
    if (platform::IsPressed(input, kButtonBack)) {
      page.capturing = false;
      page.notice.clear();
    }
    return SettingsRequest::kNone;
  }
  if (platform::IsPressed(input, kButtonBack)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return SettingsRequest::kLeave;
  }
  // Counts up to the repeat limit and waits there; a step sets it back to 0, so a held direction
  // acts once every kCursorRepeatFrames frames.
  page.repeat_counter = std::min(page.repeat_counter + 1, kCursorRepeatFrames);
  SettingsRequest request = SettingsRequest::kNone;
  if (page.repeat_counter == kCursorRepeatFrames) {
    // Vertical wins over horizontal, so a diagonal moves the cursor and changes no value.
    int step = 0, side = 0;
    if (platform::IsDown(input)) step = 1;
    else if (platform::IsUp(input)) step = -1;
    else if (platform::IsRight(input)) side = 1;
    else if (platform::IsLeft(input)) side = -1;
    if (step != 0) {
      page.repeat_counter = 0;
      // Adding the item count keeps the remainder from going negative: up from item 0 gives (0 - 1
      // + 12) % 12 = 11.
      page.cursor = (page.cursor + step + kSettingsItems) % kSettingsItems;
    } else if (side != 0) {
      page.repeat_counter = 0;
      if (page.cursor == kSettingsMusicItem) {
        page.music_volume = StepVolume(page.music_volume, side);
        request = SettingsRequest::kChanged;
      } else if (page.cursor == kSettingsEffectsItem) {
        page.effects_volume = StepVolume(page.effects_volume, side);
        request = SettingsRequest::kChanged;
      } else if (page.cursor == kSettingsWindowItem) {
        page.windowed = side > 0;
        request = SettingsRequest::kChanged;
      }
    }
  }
  // Read after the move, so fire acts on the row the cursor has just reached.
  if (platform::IsPressed(input, kButtonConfirm)) {
    if (page.cursor == kSettingsWindowItem) {
      page.windowed = !page.windowed;
      request = SettingsRequest::kChanged;
    } else if (SettingsKeyRole(page.cursor) >= 0) {
      // Capture begins with the next frame, so the key press that fired here is not taken as the
      // new key.
      page.capturing = true;
      page.notice.clear();
    }
  }
  // The effects' volume is heard at once: the click at the new level.
  if (request == SettingsRequest::kChanged) platform::PlaySoundEffect(platform::kSoundClick);
  return request;
}

void DrawSettingsPage(const SettingsPage& page) {
  using render::DrawText;
  using render::TextAlign;
  using render::TextSize;
  const float s = GetSlideIn(page.entry_delay);
  DrawText("SETTINGS", 320.0f + s, 24.0f, TextSize::kLarge, kListTitleColor, TextAlign::kCentre);
  DrawText("sound, screen and keys, saved in settings.cfg", 320.0f + s, 54.0f, TextSize::kSmall, kListNoteColor,
           TextAlign::kCentre);
  char value[64];
  for (int i = 0; i < kSettingsItems; ++i) {
    // The key rows sit 10 lower as a group: the last, item 11, is at 92 + 26 * 11 + 10 = 388,
    // above the notice at 412.
    const float y = kFirstLineY + kLineStep * float(i) + (i >= kSettingsFirstKeyItem ? 10.0f : 0.0f);
    const bool selected = i == page.cursor;
    if (selected) DrawCursorMark(100.0f + s, y - 4.0f, 440.0f, kLineStep);
    const uint32_t color = selected ? kListTextColor : kDimColor;
    const int role = SettingsKeyRole(i);
    if (role >= 0) {
      const bool clash = SharesItsKey(role);
      DrawText(kRoleLabels[size_t(role)], kLabelLeft + s, y, TextSize::kSmall, color);
      if (selected && page.capturing) {
        DrawText("press the new key", kValueLeft + s, y, TextSize::kSmall, kListMarkedColor);
      } else {
        DrawText(render::KeyLabel(role), kValueLeft + s, y, TextSize::kSmall, clash ? kListWarningColor : kListMarkedColor);
        if (clash) DrawText("shared", 530.0f + s, y, TextSize::kSmall, kListWarningColor, TextAlign::kRight);
      }
      continue;
    }
    if (i == kSettingsWindowItem) {
      DrawText("SCREEN", kLabelLeft + s, y, TextSize::kSmall, color);
      DrawText(page.windowed ? "< WINDOW >" : "< FULL SCREEN >", kValueLeft + s, y, TextSize::kSmall, kListMarkedColor);
      continue;
    }
    const int volume = i == kSettingsMusicItem ? page.music_volume : page.effects_volume;
    DrawText(i == kSettingsMusicItem ? "MUSIC VOLUME" : "EFFECTS VOLUME", kLabelLeft + s, y, TextSize::kSmall, color);
    std::snprintf(value, sizeof value, "%d%%", int(volume));
    render::DrawRect(kValueLeft + s, y + 4.0f, 100.0f, 8.0f, 0x60FFFFFFu);
    // One unit of width per percent, so 70 fills 70 of the track's 100; the clamps on the volume
    // keep the bar inside it.
    render::DrawRect(kValueLeft + s, y + 4.0f, float(volume), 8.0f, kListMarkedColor);
    DrawText(value, 530.0f + s, y, TextSize::kSmall, kListMarkedColor, TextAlign::kRight);
  }
  if (!page.notice.empty()) {
    DrawText(page.notice, 320.0f + s, 412.0f, TextSize::kSmall, kListWarningColor, TextAlign::kCentre);
  }
  render::DrawRect(0.0f, 440.0f, 640.0f, 30.0f, 0xD0000000u);
  DrawText(page.capturing ? "any key: bind it    throw: keep the old key"
                          : "up/down: choose    left/right: change    fire: switch or new key    throw: back",
           320.0f + s, 447.0f, TextSize::kSmall, kListNoteColor, TextAlign::kCentre);
}

}  // namespace screens
