#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "screens/progress.h"

// The replay shelf (the main menu's REPLAYS): a list over the backdrop of
// every replay in the replay folder, the records of each stage first (best
// first, stage by stage), then the other plays newest first. Each line shows
// the stage, the score, the outcome, the date (local time) and the length;
// a record shows its rank and how its replay stands (passed, failed, not
// checked yet, gone, recorded under other rules); a kept replay its star; a
// practice play is marked as such.
//
// Keys: up and down move the cursor with the menu's repeat, left and right a
// page; button 0 (fire) watches, button 1 (slow motion) keeps or stops
// keeping, button 2 (throw) goes back to the main menu.

namespace screens {

// How a line's replay stands.
enum class ShelfCheck : uint8_t {
  kNone,        // an ordinary replay: nothing is claimed for it
  kPending,     // a record not verified yet
  kPassed,      // a record whose replay played back matching
  kFailed,      // a record whose replay did not match, or cannot be read
  kMissing,     // a record whose replay is gone
  kOtherRules,  // a record recorded with other rules (a stage script changed since)
};

struct ShelfEntry {
  std::string file;  // the replay's name in the replay folder; "" when it is gone
  int32_t stage = 1;
  int32_t score = 0;
  PlayOutcome outcome = PlayOutcome::kLeft;
  int64_t began = 0;    // seconds since 1970 (UTC); 0 not known
  uint32_t frames = 0;  // updates of the play
  int32_t rank = 0;     // 1..10 for a record of its stage, 0 otherwise
  ShelfCheck check = ShelfCheck::kNone;
  bool practice = false;
  bool kept = false;
  bool operator==(const ShelfEntry&) const = default;
};

enum class ShelfRequest : uint8_t { kNone, kWatch, kToggleKeep, kBack };

struct Shelf {
  std::vector<ShelfEntry> entries;
  int32_t cursor = 0;
  int32_t top = 0;             // the first line shown
  int32_t repeat_counter = 20; // frames since the last step, 0..20
  int32_t entry_delay = 0;     // frames since the shelf opened, 0..30
};

constexpr int kShelfLinesShown = 15;

// Opens the shelf on `entries` at the line of `file` (the first line when
// it is not there); the list waits for input while it slides in.
void OpenShelf(Shelf& shelf, std::vector<ShelfEntry> entries, const std::string& file = "");
// One logic frame with this frame's rows: what the player asked for (the
// line is shelf.entries[shelf.cursor]).
ShelfRequest UpdateShelf(Shelf& shelf, const platform::InputState& input);
void DrawShelf(const Shelf& shelf);

// The texts of a line's columns, for the drawing and its tests.
std::string ShelfDate(int64_t began);     // "2027-01-03 23:10", local time; "" when not known
std::string ShelfLength(uint32_t frames); // "4:05" at 60 updates a second
std::string ShelfScore(int32_t score);    // as the heads-up display shows it: ten times the points
const char* ShelfOutcome(PlayOutcome outcome);
const char* ShelfCheckText(ShelfCheck check);

}  // namespace screens
