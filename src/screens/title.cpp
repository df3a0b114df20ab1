/*
 * Drives the title from a shared FrontEnd: the logic frame only watches for a button and hands
 * over to the main menu, while the drawn frame moves the pictures and the blinking prompt and
 * keeps their counters. The prompt alternates between two rows, shown as pictures or, with moved
 * keys, as text built by TitlePromptText.
 */
#include "screens/title.h"

#include <cmath>

#include "platform/input.h"
#include "platform/sound.h"
#include "render/glyph_atlas.h"
#include "render/key_prompts.h"
#include "render/primitives.h"

namespace screens {
namespace {

constexpr float kWobbleStep = 0.052359868f;  // 3 degrees per drawn frame
constexpr float kFullTurn = 6.283184f;
constexpr float kBob = 16.0f;
// The counter runs from 0 to 120: the prompt is hidden through 60 and shown from 61 on, and the
// row changes at the wrap, while nothing shows.
constexpr int kBlinkPeriod = 120;
constexpr int kPromptHidden = 60;  // the prompt shows once the blink passes this

constexpr uint32_t kPromptColor = 0xFFFFF0B0u;  // the pictures' pale yellow
constexpr float kPromptWidest = 600.0f;

}  // namespace

std::string TitlePromptText(int row) {
  using render::KeyLabel;
  using platform::kRoleFirstButton;
  if (row == 0) return "PRESS " + KeyLabel(kRoleFirstButton + 0) + " TO START";
  std::string line;
  // The arrows are the picture's own assumption; moved, they are named too.
  if (!platform::IsDefaultKeyboardKey(platform::kRoleLeft) || !platform::IsDefaultKeyboardKey(platform::kRoleRight) ||
      !platform::IsDefaultKeyboardKey(platform::kRoleUp) || !platform::IsDefaultKeyboardKey(platform::kRoleDown)) {
    // One moved arrow is enough to name all four, in the order up, left, down, right.
    line = KeyLabel(platform::kRoleUp) + " " + KeyLabel(platform::kRoleLeft) + " " + KeyLabel(platform::kRoleDown) +
           " " + KeyLabel(platform::kRoleRight) + " MOVE  ";
  }
  line += KeyLabel(kRoleFirstButton + 0) + " SHOT  " + KeyLabel(kRoleFirstButton + 1) + " SLOW  " +
          KeyLabel(kRoleFirstButton + 2) + " THROW  " + KeyLabel(kRoleFirstButton + 4) + " PAUSE";
  return line;
}

void UpdateTitle(FrontEnd& f) {
  // Returning at the first match keeps two buttons pressed together from clicking twice.
  for (int button = 0; button <= 2; ++button) {
    if (platform::IsPressed(f.input, button)) {
      f.menu_state = kMenuMain;
      f.main_entry_delay = 0;
      platform::PlaySoundEffect(platform::kSoundClick);
      return;
    }
  }
}

void DrawTitle(FrontEnd& f) {
  f.title_wobble = f.title_wobble + kWobbleStep;
  // Subtracting the turn instead of setting 0 keeps the remainder, so the bob does not jump.
  if (f.title_wobble > kFullTurn) f.title_wobble = f.title_wobble - kFullTurn;
  const float s = static_cast<float>(std::sin(static_cast<double>(f.title_wobble)));
  const float bob = kBob * s;
  render::DrawSprite(render::cells::kTitleLogo, 512.0f, 368.0f - bob, 256.0f, 192.0f);
  render::DrawSprite(render::cells::kTitleCharacter, 128.0f, 336.0f + bob, 256.0f, 256.0f);

  f.prompt_blink += 1;
  if (f.prompt_blink > kBlinkPeriod) {
    f.prompt_blink = 0;
    f.prompt_row += 1;
    if (f.prompt_row > 1) f.prompt_row = 0;
  }
  if (f.prompt_blink <= kPromptHidden) return;
  const int row = f.prompt_row == 1 ? 1 : 0;
  // Without a glyph atlas the pictures are shown even when keys have moved.
  if (platform::HasDefaultKeyboardKeys() || !render::HasGlyphAtlas()) {
    render::DrawSprite(render::cells::kPrompt[row], 320.0f, 200.0f, 256.0f, 32.0f);
    return;
  }
  // Keys moved in the settings: the prompt names the keys bound, in words.
  const std::string text = TitlePromptText(row);
  render::TextSize size = render::TextSize::kLarge;
  // Long key names can push the line past 600; it then drops to small type, which is not measured
  // again.
  if (float(render::TextWidth(text, size)) > kPromptWidest) size = render::TextSize::kSmall;
  render::DrawText(text, 320.0f, 200.0f - float(render::LineHeight(size) / 2), size, kPromptColor,
                   render::TextAlign::kCentre);
}

}  // namespace screens
