/*
 * Runs the list in which the player picks a stage and a point to start it from. OpenPracticeMenu
 * has to come first: it fills the stages from the progress record and resets both counters.
 * UpdatePracticeMenu then runs once per logic frame, moves the cursor and the point, and returns a
 * request that the caller carries out by reading the menu. DrawPracticeMenu changes nothing and
 * takes the slide-in from the same entry_delay that holds back input.
 */
#include "screens/practice_menu.h"

#include <algorithm>
#include <cstdio>

#include "platform/sound.h"
#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "screens/cursor.h"

namespace screens {
namespace {

constexpr int kButtonStart = 0;
constexpr int kButtonBack = 2;

constexpr uint32_t kDimColor = 0xA0C8D0E0u;

}  // namespace

const char* PracticePointName(PracticePoint point) {
  switch (point) {
    case PracticePoint::kStart: return "START";
    case PracticePoint::kMiddle: return "MIDDLE";
    case PracticePoint::kBoss: return "BOSS";
  }
  return "";
}

void OpenPracticeMenu(PracticeMenu& menu, const Progress& progress) {
  // Remembers the stage number, not the index, because the rebuilt list may put that stage
  // elsewhere. An empty list gives 0, which is no stage, so the search below finds nothing and the
  // cursor goes to the first line.
  const int32_t was = menu.stages.empty() ? 0 : menu.stages[size_t(std::clamp<int32_t>(menu.cursor, 0, int32_t(menu.stages.size()) - 1))];
  menu.stages.clear();
  for (int stage = 1; stage <= kProgressStages; ++stage)
    if (CanPractise(progress, stage)) menu.stages.push_back(stage);
  const auto at = std::find(menu.stages.begin(), menu.stages.end(), was);
  menu.cursor = at == menu.stages.end() ? 0 : int32_t(at - menu.stages.begin());
  // A full counter lets the first direction act as soon as the slide-in is over.
  menu.repeat_counter = kCursorRepeatFrames;
  menu.entry_delay = 0;
}

PracticeRequest UpdatePracticeMenu(PracticeMenu& menu, const platform::InputState& input) {
  if (menu.entry_delay < kListEntryFrames) {
    menu.entry_delay += 1;
    return PracticeRequest::kNone;
  }
  const int count = int(menu.stages.size());
  menu.repeat_counter = std::min(menu.repeat_counter + 1, kCursorRepeatFrames);
  // The counter stops at its limit and goes back to 0 only on a step, so a held direction steps
  // once every kCursorRepeatFrames frames.
  if (menu.repeat_counter == kCursorRepeatFrames) {
    if (platform::IsDown(input) && count > 0) {
      menu.cursor = (menu.cursor + 1) % count;
      menu.repeat_counter = 0;
    } else if (platform::IsUp(input) && count > 0) {
      // Adding count first keeps the remainder from going negative: with 3 stages, cursor 0 gives
      // (0 + 3 - 1) % 3 = 2, the last line.
      menu.cursor = (menu.cursor + count - 1) % count;
      menu.repeat_counter = 0;
    } else if (platform::IsRight(input)) {
      menu.point = PracticePoint((int(menu.point) + 1) % kPracticePoints);
      menu.repeat_counter = 0;
    } else if (platform::IsLeft(input)) {
      menu.point = PracticePoint((int(menu.point) + kPracticePoints - 1) % kPracticePoints);
      menu.repeat_counter = 0;
    }
  }
  if (platform::IsPressed(input, kButtonBack)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return PracticeRequest::kBack;
  }
  // Without stages there is no menu.stages[menu.cursor] to start, so kStart is returned only when
  // the list has a line.
  if (count > 0 && platform::IsPressed(input, kButtonStart)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return PracticeRequest::kStart;
  }
  return PracticeRequest::kNone;
}

void DrawPracticeMenu(const PracticeMenu& menu) {
  using render::DrawText;
  using render::TextAlign;
  using render::TextSize;
  const float s = GetSlideIn(menu.entry_delay);
  DrawText("PRACTICE", 320.0f + s, 120.0f, TextSize::kLarge, kListTitleColor, TextAlign::kCentre);
  DrawText("a stage whose boss you have met, from where you choose", 320.0f + s, 152.0f, TextSize::kSmall, kListNoteColor,
           TextAlign::kCentre);
  for (size_t i = 0; i < menu.stages.size(); ++i) {
    const float y = 196.0f + 40.0f * float(i);
    const bool selected = int(i) == menu.cursor;
    if (selected) DrawCursorMark(96.0f + s, y - 6.0f, 448.0f, 36.0f);
    char name[16];
    std::snprintf(name, sizeof name, "STAGE %d", int(menu.stages[i]));
    DrawText(name, 120.0f + s, y, TextSize::kLarge, selected ? kListTextColor : kDimColor);
    for (int p = 0; p < kPracticePoints; ++p) {
      // The point belongs to the whole menu, so it is marked only on the cursor's line.
      const bool chosen = selected && PracticePoint(p) == menu.point;
      const uint32_t color = chosen ? kListMarkedColor : (selected ? kListTextColor : kDimColor);
      DrawText(PracticePointName(PracticePoint(p)), 290.0f + 84.0f * float(p) + s, y + 4.0f, TextSize::kSmall, color);
    }
  }
  render::DrawRect(0.0f, 440.0f, 640.0f, 30.0f, 0xD0000000u);
  DrawText("up/down: stage    left/right: start point    fire: start    throw: back", 320.0f + s, 447.0f,
           TextSize::kSmall, kListNoteColor, TextAlign::kCentre);
}

}  // namespace screens
