#include "screens/cursor.h"

#include <algorithm>

#include "platform/input.h"
#include "render/primitives.h"

namespace screens {
namespace {
constexpr int kUnselectedAlpha = 200;  // of 255
}  // namespace

void MoveCursor(FrontEnd& f, int max) {
  f.repeat_counter = std::min(f.repeat_counter + 1, kCursorRepeatFrames);
  if (platform::IsDown(f.input) && f.repeat_counter == kCursorRepeatFrames) {
    f.previous_cursor = f.menu_cursor;
    f.menu_cursor += 1;
    f.repeat_counter = 0;
  }
  if (platform::IsUp(f.input) && f.repeat_counter == kCursorRepeatFrames) {
    f.previous_cursor = f.menu_cursor;
    f.menu_cursor -= 1;
    f.repeat_counter = 0;
  }
  if (f.menu_cursor < 0) f.menu_cursor = max;
  if (f.menu_cursor > max) f.menu_cursor = 0;
}

Highlight GetHighlight(const FrontEnd& f, int item) {
  // The counter stands at 30 from a scene switch until the main menu takes
  // input, which would give the selected item alpha 340 (shown as 84, only
  // the low byte counting) and put it 4 pixels left of its place. During
  // those frames it shows as it does when it has settled: full alpha, in
  // place.
  //
  // Items that are not selected stay at kUnselectedAlpha, bright enough to
  // read over the veiled backdrop (4.5:1 and more); the selected one is at
  // full alpha and 8 pixels further left. A step cross-fades between them.
  const int k = std::min(f.repeat_counter, kCursorRepeatFrames);
  constexpr int kRise = 255 - kUnselectedAlpha;
  if (item == f.menu_cursor)
    return {.alpha = kUnselectedAlpha + kRise * k / kCursorRepeatFrames, .offset = float(20 - k) / 20.0f * 8.0f};
  if (item == f.previous_cursor)
    return {.alpha = 255 - kRise * k / kCursorRepeatFrames, .offset = float(k) / 20.0f * 8.0f};
  return {.alpha = kUnselectedAlpha, .offset = 8.0f};
}

void DrawCursorMark(float left, float top, float width, float height, bool pointer) {
  constexpr uint32_t kPlate = 0xB0102850u;  // deep blue, mostly opaque
  render::DrawRect(left, top, width, height, kPlate);
  render::DrawRect(left, top, kCursorStripeWidth, height, kCursorMarkColor);
  if (!pointer) return;
  // A pointer from the stripe into the plate, half the box high.
  const float tip_x = left + kCursorStripeWidth + height / 4.0f;
  const float mid_y = top + height / 2.0f;
  const render::ScreenVertex corners[4] = {
      {.x = left + kCursorStripeWidth, .y = mid_y - height / 4.0f, .z = 0, .rhw = 1,
       .diffuse = kCursorMarkColor, .u = 0, .v = 0},
      {.x = tip_x, .y = mid_y, .z = 0, .rhw = 1, .diffuse = kCursorMarkColor, .u = 0, .v = 0},
      {.x = tip_x, .y = mid_y, .z = 0, .rhw = 1, .diffuse = kCursorMarkColor, .u = 0, .v = 0},
      {.x = left + kCursorStripeWidth, .y = mid_y + height / 4.0f, .z = 0, .rhw = 1,
       .diffuse = kCursorMarkColor, .u = 0, .v = 0},
  };
  render::DrawColoredQuad(corners);
}

float GetSlideIn(int entry_delay) {
  const int left = kListEntryFrames - std::clamp(entry_delay, 0, kListEntryFrames);
  return float(left * left) / 4.0f;
}

}  // namespace screens
