#include "render/key_prompts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/input.h"
#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "world/play.h"

namespace render {
namespace {

constexpr int kRoleFire = platform::kRoleFirstButton + 0;
constexpr int kRolePause = platform::kRoleFirstButton + 4;

constexpr uint32_t kHintBand = 0xB0000000u;
constexpr uint32_t kHintColor = 0xFFFFFFFFu;
constexpr uint32_t kKeyColor = 0xFFFFD040u;
constexpr uint32_t kBarFrame = 0xFFFFFFFFu;
constexpr uint32_t kBarFill = 0xFFFF6040u;

// The hint's place: under the swinging sign (which reaches down to about
// y 300 at its widest swing), centred.
constexpr float kHintY = 316.0f;
constexpr float kBarWidth = 240.0f;
constexpr float kBarHeight = 10.0f;
constexpr float kBarY = 350.0f;
// The end prompt's place: under the score (drawn at y 260).
constexpr float kEndPromptY = 292.0f;

// The prompts' words around the keys, for the drawing and the texts alike.
constexpr const char* kResumeWords = "  RESUME";
constexpr const char* kHintGap = "        ";
constexpr const char* kHoldWords = "HOLD ";
constexpr const char* kQuitWords = "  QUIT";
constexpr const char* kPressWords = "PRESS ";

// A key's label in a buffer of the frame's own, so that drawing a prompt
// allocates nothing.
struct Label {
  char text[48];
};
Label LabelOf(int role) {
  Label label{};
  std::snprintf(label.text, sizeof label.text, "%s", platform::KeyboardKeyName(role));
  for (char* c = label.text; *c != '\0'; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
  return label;
}

}  // namespace

std::string KeyLabel(int role) { return LabelOf(role).text; }

std::string PauseResumeText() { return KeyLabel(kRolePause) + kResumeWords; }
std::string PauseQuitText() { return kHoldWords + KeyLabel(kRoleFire) + kQuitWords; }
std::string EndPromptText() { return kPressWords + KeyLabel(kRoleFire); }

float PauseHoldShare(const world::World& w) {
  // The play ends on the count's (kPauseHoldFrames + 1)th frame: the bar is
  // full on that frame, which is the last one drawn.
  const float share = float(w.play.pause_hold) / float(world::kPauseHoldFrames + 1);
  return std::clamp(share, 0.0f, 1.0f);
}

void DrawPauseHint(const world::World& w) {
  // The keys in their own colour, the words in white.
  const Label pause = LabelOf(kRolePause), fire = LabelOf(kRoleFire);
  struct Piece {
    const char* text;
    uint32_t color;
  };
  const Piece pieces[] = {
      {pause.text, kKeyColor},
      {kResumeWords, kHintColor},
      {kHintGap, kHintColor},
      {kHoldWords, kHintColor},
      {fire.text, kKeyColor},
      {kQuitWords, kHintColor},
  };
  int width = 0;
  for (const Piece& p : pieces) width += TextWidth(p.text, TextSize::kLarge);
  const float left = 320.0f - float(width / 2);
  const float band_height = float(LineHeight(TextSize::kLarge)) + 12.0f;
  DrawRect(left - 16.0f, kHintY - 6.0f, float(width) + 32.0f, band_height, kHintBand);
  float x = left;
  for (const Piece& p : pieces) x += float(DrawText(p.text, x, kHintY, TextSize::kLarge, p.color));
  const float share = PauseHoldShare(w);
  if (share <= 0.0f) return;
  // The long hold counts: a bar fills towards the end of the play.
  const float bar_left = 320.0f - kBarWidth / 2.0f;
  DrawRect(bar_left - 2.0f, kBarY - 2.0f, kBarWidth + 4.0f, kBarHeight + 4.0f, kHintBand);
  DrawRectOutline(bar_left - 1.0f, kBarY - 1.0f, kBarWidth + 2.0f, kBarHeight + 2.0f, kBarFrame);
  DrawRect(bar_left, kBarY, kBarWidth * share, kBarHeight, kBarFill);
}

void DrawEndPrompt(const world::World& w) {
  if (w.play.end_timer <= world::kEndSkipAfter) return;
  const Label fire = LabelOf(kRoleFire);
  char text[64];
  std::snprintf(text, sizeof text, "%s%s", kPressWords, fire.text);
  DrawText(text, 320.0f, kEndPromptY, TextSize::kSmall, kKeyColor, TextAlign::kCentre);
}

}  // namespace render
