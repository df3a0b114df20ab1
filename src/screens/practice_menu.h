#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "screens/progress.h"

// The practice chooser (the main menu's PRACTICE), over the backdrop: a
// stage whose boss has appeared in a play, and where in it to start: its
// start, its middle (half way to the boss's spawn line) or just before the
// boss. Up and down move with the menu's repeat, left and right choose the
// start point, button 0 starts, button 2 (throw) goes back.

namespace screens {

enum class PracticePoint : int32_t { kStart = 0, kMiddle = 1, kBoss = 2 };
constexpr int kPracticePoints = 3;

struct PracticeMenu {
  std::vector<int32_t> stages;  // the stages that can be practised, rising
  int32_t cursor = 0;           // index into stages
  PracticePoint point = PracticePoint::kStart;
  int32_t repeat_counter = 20;
  int32_t entry_delay = 0;
};

enum class PracticeRequest : uint8_t { kNone, kStart, kBack };

// Opens it on the stages `progress` allows; the cursor and the point chosen
// last stay when that stage is still there.
void OpenPracticeMenu(PracticeMenu& menu, const Progress& progress);
// One logic frame with this frame's rows; on kStart the choice is
// menu.stages[menu.cursor] at menu.point.
PracticeRequest UpdatePracticeMenu(PracticeMenu& menu, const platform::InputState& input);
void DrawPracticeMenu(const PracticeMenu& menu);

const char* PracticePointName(PracticePoint point);

}  // namespace screens
