#include "screens/cursor.h"

#include <algorithm>

#include "platform/input.h"

namespace screens {
namespace {
constexpr int kRepeatFrames = 20;
constexpr int kEntryFrames = 30;
}  // namespace

void MoveCursor(FrontEnd& f, int max) {
  f.repeat_counter = std::min(f.repeat_counter + 1, kRepeatFrames);
  if (platform::IsDown(f.input) && f.repeat_counter == kRepeatFrames) {
    f.previous_cursor = f.menu_cursor;
    f.menu_cursor += 1;
    f.repeat_counter = 0;
  }
  if (platform::IsUp(f.input) && f.repeat_counter == kRepeatFrames) {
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
  const int k = std::min(f.repeat_counter, kRepeatFrames);
  if (item == f.menu_cursor) return {.alpha = (k + 10) * 255 / 30, .offset = float(20 - k) / 20.0f * 8.0f};
  if (item == f.previous_cursor) return {.alpha = (30 - k) * 255 / 30, .offset = float(k) / 20.0f * 8.0f};
  return {.alpha = 48, .offset = 8.0f};
}

float GetSlideIn(int entry_delay) {
  const int left = kEntryFrames - std::clamp(entry_delay, 0, kEntryFrames);
  return float(left * left) / 4.0f;
}

}  // namespace screens
