#include "screens/option_screen.h"

#include <array>

#include "platform/input.h"
#include "platform/sound.h"
#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "screens/cursor.h"
#include "screens/settings_page.h"

namespace screens {
namespace {

constexpr int kConfirmButton = 0;
constexpr int kManyLives = 255;
constexpr uint32_t kListPanel = 0x90000000u;
constexpr uint32_t kSettingsHint = 0xFFFFD040u;

constexpr std::array<render::Cell, kOptionItems> kLabels = {
    render::cells::kOptionColourLabel,    render::cells::kOptionPacingLabel,    render::cells::kOptionLivesLabel,
    render::cells::kOptionButtonLabel[0], render::cells::kOptionButtonLabel[1], render::cells::kOptionButtonLabel[2],
    render::cells::kOptionButtonLabel[3], render::cells::kOptionButtonLabel[4], render::cells::kOptionExit,
};

bool IsButtonItem(int item) { return item >= kOptionFirstButtonItem && item <= kOptionLastButtonItem; }

// The highest raw button of joystick 0 held down becomes the cursor's button.
void CatchJoystickButton(const FrontEnd& f, int item, Options& options) {
  const std::optional<platform::JoystickState>& joy = f.first_joystick;
  if (!joy) return;
  for (int b = 0; b < platform::kJoystickButtons; ++b)
    if ((joy->buttons[b] & 0x80) != 0) options.joy_buttons[item - kOptionFirstButtonItem] = b;
}

}  // namespace

// Steps by one, jumps from 7 to 255 and wraps from 255 to 0; a value not yet opened up becomes 0.
// With no games started, 2 gives 3, but 3 gives 4, which falls to 0 until 5 games are started.
int NextStartLives(int start_lives, int games_started, bool all_three_held) {
  int n = start_lives >= kManyLives ? 0 : start_lives + 1;
  if (n > 7) n = kManyLives;
  if (n > 7 && games_started < 100) n = 0;
  if (n > 5 && games_started < 40) n = 0;
  if (n > 4 && games_started < 20) n = 0;
  if (n > 3 && games_started < 5) n = 0;
  // Comes last so that it overrides the limits above.
  if (all_three_held) n = kManyLives;
  return n;
}

void UpdateOptionScreen(FrontEnd& f, Options& options) {
  // The settings page of our own: its key, or right (which the option
  // screen's items do not use) pressed on the pad or the arrows.
  const bool right = platform::IsRight(f.input);
  const bool right_pressed = right && !f.right_held;
  f.right_held = right;
  if (f.option_entry_delay < kListEntryFrames) {
    f.option_entry_delay += 1;
    return;
  }
  if (f.key_press.Is(kSettingsPageKey) || right_pressed) {
    f.menu_state = kMenuSettings;
    f.settings_asked = true;
    platform::PlaySoundEffect(platform::kSoundClick);
    return;
  }
  MoveCursor(f, kOptionItems - 1);
  if (platform::IsPressed(f.input, kConfirmButton)) {
    switch (f.menu_cursor) {
      case kOptionColourItem:
        options.true_color = options.true_color == 0 ? 1 : 0;
        platform::PlaySoundEffect(platform::kSoundClick);
        break;
      case kOptionPacingItem:
        // 0, 1, 2, 0; a damaged file's value above 2 steps back to 0.
        options.pacing_mode = options.pacing_mode >= 2 ? 0 : options.pacing_mode + 1;
        platform::PlaySoundEffect(platform::kSoundClick);
        break;
      case kOptionLivesItem:
        options.start_lives = NextStartLives(options.start_lives, options.games_started,
                                             platform::IsHeld(f.input, 1) && platform::IsHeld(f.input, 2) && platform::IsHeld(f.input, 3));
        platform::PlaySoundEffect(platform::kSoundClick);
        break;
      case kOptionExitItem:
        f.menu_state = kMenuTitle;
        f.main_entry_delay = 0;
        f.menu_cursor = 0;
        platform::PlaySoundEffect(platform::kSoundClick);
        return;
      default:
        break;
    }
  }
  // Caught every frame the cursor rests on a button item, pressed or not.
  if (IsButtonItem(f.menu_cursor)) CatchJoystickButton(f, f.menu_cursor, options);
}

void DrawOptionScreen(const FrontEnd& f, const Options& options) {
  const float s = GetSlideIn(f.option_entry_delay);
  render::DrawSprite(render::cells::kOptionHeader, 160.0f - s, 134.0f, 256.0f, 32.0f);
  // The way to the settings page, by its key and by the pad.
  render::DrawText("TAB or \u25B8  SOUND, SCREEN, KEYS", 628.0f - s, 126.0f, render::TextSize::kSmall, kSettingsHint,
                   render::TextAlign::kRight);
  // The list on a darker panel of its own: its lower items lie over the
  // heads-up display's gauges, which would show through the words.
  render::DrawRect(0.0f - s, 166.0f, 464.0f, 292.0f, kListPanel);
  for (int i = 0; i < kOptionItems; ++i) {
    const Highlight h = GetHighlight(f, i);
    float x = 128.0f + h.offset - s;
    if (i == kOptionExitItem) x = x + 32.0f;
    const float y = 184.0f + 32.0f * float(i);
    if (i == f.menu_cursor) {
      const float width = i == kOptionExitItem ? 256.0f : 448.0f;
      DrawCursorMark(x - 128.0f, y - 15.0f, width, 30.0f, false);
    }
    render::DrawSpriteFaded(kLabels[i], x, y, 256.0f, 32.0f, h.alpha);

    const float value_x = 320.0f + h.offset - s;
    const float number_x = 296.0f + h.offset - s;
    if (i == kOptionColourItem) {
      render::DrawSpriteFaded(render::cells::kColourValue[options.true_color == 1 ? 1 : 0], value_x, y, 128.0f, 32.0f, 255);
    } else if (i == kOptionPacingItem) {
      // The row follows the mode even for a damaged file's value; drawn 255
      // wide, not 256.
      const int64_t row = int64_t(options.pacing_mode) + 2;
      const render::CellUv uv = render::ToUv(render::cells::kPacingValue[0]);
      render::DrawSpriteFaded(uv.u, float(row) * 32.0f / 256.0f, uv.du, uv.dv, value_x, y, 255.0f, 32.0f, 255,
                              render::SheetSlot(render::Sheet::Option2));
    } else if (i == kOptionLivesItem) {
      render::DrawNumber(number_x, y, options.start_lives);
    } else if (IsButtonItem(i)) {
      render::DrawNumber(number_x, y, options.joy_buttons[i - kOptionFirstButtonItem]);
    }
  }
}

}  // namespace screens
