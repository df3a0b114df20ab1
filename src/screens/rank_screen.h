#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "screens/progress.h"
#include "screens/replay_shelf.h"

// The short screen between a play's end sequence and the credits when the
// play entered its stage's records: its rank and the stage's ten best, the
// new line picked out, and how the check of its replay is going (the check
// runs while this screen and the next ones show). It ends by itself after
// a few seconds, or by button 0 once it has shown for half a second.

namespace screens {

struct RankScreen {
  int32_t stage = 1;
  int32_t rank = 0;  // 1..10
  std::vector<RecordEntry> records;  // the stage's, best first
  ShelfCheck check = ShelfCheck::kPending;  // of the new entry's replay
  int32_t timer = 0;  // logic frames shown
};

constexpr int kRankScreenFrames = 300;
constexpr int kRankScreenInputAfter = 30;

void OpenRankScreen(RankScreen& screen, int stage, int rank, const std::vector<RecordEntry>& records);
// One logic frame; true when the screen is done.
bool UpdateRankScreen(RankScreen& screen, const platform::InputState& input);
void DrawRankScreen(const RankScreen& screen);

}  // namespace screens
