/*
 * Shows a stage's best plays after one of them has entered the list, with the new line picked out.
 * OpenRankScreen copies the records and restarts the timer, and that one timer then drives the
 * fade, the moment input is accepted and the end of the screen. The check result is only
 * displayed: it stays pending until the screen's owner writes another value into it.
 */
#include "screens/rank_screen.h"

#include <algorithm>
#include <cstdio>

#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "screens/cursor.h"

namespace screens {
namespace {

constexpr int kConfirmButton = 0;
constexpr int kFadeFrames = 20;

constexpr uint32_t kLineColor = 0xFFC8D0E0u;
constexpr uint32_t kNewColor = 0xFFFFFFFFu;

const char* Ordinal(int rank) {
  // The empty first name lets the rank serve as the index.
  static constexpr const char* kNames[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  return rank >= 1 && rank <= 10 ? kNames[rank] : "";
}

uint32_t WithAlpha(uint32_t color, int alpha) {
  // Scales the colour's own alpha instead of replacing it, so translucent colours fade in
  // proportion: 0x50FFD040 at alpha 127 gives 80 * 127 / 255 = 39, or 0x27FFD040.
  return (uint32_t(std::clamp(alpha, 0, 255)) * (color >> 24) / 255) << 24 | (color & 0xFFFFFF);
}

}  // namespace

void OpenRankScreen(RankScreen& screen, int stage, int rank, const std::vector<RecordEntry>& records) {
  screen.stage = stage;
  screen.rank = rank;
  screen.records = records;
  screen.check = ShelfCheck::kPending;
  screen.timer = 0;
}

bool UpdateRankScreen(RankScreen& screen, const platform::InputState& input) {
  // Counts before testing, so the screen ends by itself on update 300 and the button first works
  // on update 31.
  screen.timer += 1;
  if (screen.timer >= kRankScreenFrames) return true;
  return screen.timer > kRankScreenInputAfter && platform::IsPressed(input, kConfirmButton);
}

// The smallest of three values sets the alpha: full, rising with the timer, or falling towards the
// end. Timer 10 and timer 290 both give 10 * 255 / 20 = 127.
void DrawRankScreen(const RankScreen& screen) {
  using render::DrawText;
  using render::TextAlign;
  using render::TextSize;
  // Fades in, and out over its last frames.
  const int alpha = std::min({255, screen.timer * 255 / kFadeFrames, (kRankScreenFrames - screen.timer) * 255 / kFadeFrames});
  char text[64];
  DrawText("NEW RECORD", 320.0f, 40.0f, TextSize::kLarge, WithAlpha(kListTitleColor, alpha), TextAlign::kCentre);
  std::snprintf(text, sizeof text, "STAGE %d  \u00B7  %s OF THE TEN BEST", int(screen.stage), Ordinal(screen.rank));
  DrawText(text, 320.0f, 72.0f, TextSize::kSmall, WithAlpha(kLineColor, alpha), TextAlign::kCentre);
  for (size_t i = 0; i < screen.records.size() && i < size_t(kRecordsPerStage); ++i) {
    const RecordEntry& e = screen.records[i];
    // Ranks count from 1, so a rank of 0 picks out no line.
    const bool is_new = int(i) + 1 == screen.rank;
    const float y = 112.0f + 26.0f * float(i);
    const uint32_t color = WithAlpha(is_new ? kNewColor : kLineColor, alpha);
    if (is_new) render::DrawRect(100.0f, y - 4.0f, 440.0f, 24.0f, WithAlpha(0x50FFD040u, alpha));
    std::snprintf(text, sizeof text, "%s", Ordinal(int(i) + 1));
    DrawText(text, 170.0f, y, TextSize::kSmall, color, TextAlign::kRight);
    DrawText(ShelfScore(e.score), 300.0f, y, TextSize::kSmall, color, TextAlign::kRight);
    DrawText(ShelfOutcome(e.outcome), 316.0f, y, TextSize::kSmall, color);
    DrawText(ShelfDate(e.began), 412.0f, y, TextSize::kSmall, color);
  }
  if (screen.rank >= 1) {
    // Pending and missing get wording of their own here; the other states share the shelf's text.
    const char* check = screen.check == ShelfCheck::kPending   ? "checking the replay..."
                        : screen.check == ShelfCheck::kMissing ? "no replay of this play was saved"
                                                               : ShelfCheckText(screen.check);
    DrawText(check, 320.0f, 392.0f, TextSize::kSmall,
             WithAlpha(screen.check == ShelfCheck::kPassed ? 0xFF80F080u : (screen.check == ShelfCheck::kPending ? 0xFFE0E080u : 0xFFFF7070u), alpha),
             TextAlign::kCentre);
  }
  // The same test as in UpdateRankScreen, so the hint shows only while the button is accepted.
  if (screen.timer > kRankScreenInputAfter)
    DrawText("fire: go on", 320.0f, 440.0f, TextSize::kSmall, WithAlpha(kListNoteColor, alpha), TextAlign::kCentre);
}

}  // namespace screens
