#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/play.h"

// What the player has earned over all runs, and the best plays of each
// stage: one record, held by the running game beside its options and kept
// in progress.cfg (shell/progress_file.h). A fresh game folder has none of
// it, and the main menu then shows its items 2 to 4 closed, as they always
// were; each opens when the player earns it:
//   REPLAYS   once a play has been recorded;
//   PRACTICE  once a stage's boss has appeared in a play (its spawn line ran);
//   STAGE 3   once stage 2 has been cleared, and only when the game has a
//             stage 3 to start.
// A practice play and a watched replay earn nothing and enter no records.

namespace screens {

// The stages a player starts from the main menu: every play stage, 1 to 3.
constexpr int kProgressStages = world::kLastStage;
constexpr int kRecordsPerStage = 10;

enum class PlayOutcome : int32_t {
  kCleared = 0,   // the stage-clear sequence ran to its end
  kGameOver = 1,  // the last life was lost
  kLeft = 2,      // left by the pause's long hold, or the game was quit
};

// How a record's replay stands against the game as it is now.
enum class RecordCheck : int32_t {
  kPending = 0,  // entered, not verified yet
  kPassed = 1,   // played back to its end, every stored hash matching
  kFailed = 2,   // played back, and it did not match
};

struct RecordEntry {
  int32_t score = 0;  // the world's score (the display shows ten times it)
  PlayOutcome outcome = PlayOutcome::kLeft;
  int64_t began = 0;  // when the play began, seconds since 1970 (UTC)
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  bool two_controllers = false;
  RecordCheck check = RecordCheck::kPending;
  std::string replay{};  // the replay's file name in the replay folder; "" none was saved
  bool operator==(const RecordEntry&) const = default;
};

struct Progress {
  bool replays_open = false;  // a play has been recorded
  // Per stage 1 to 3 (index stage - 1).
  std::array<bool, kProgressStages> boss_seen{};
  std::array<bool, kProgressStages> cleared{};
  // Best first; at most kRecordsPerStage each.
  std::array<std::vector<RecordEntry>, kProgressStages> records;
  // Replays the player chose to keep from the shelf (file names).
  std::vector<std::string> kept;
  bool operator==(const Progress&) const = default;
};

// The main menu's items 2 to 4.
constexpr int kMenuStage3Item = 2;
constexpr int kMenuPracticeItem = 3;
constexpr int kMenuReplaysItem = 4;

// Whether the main menu item is open: items 2 to 4 by the rules above
// (`has_stage3`: the game can start a stage 3), every other item always.
bool IsMenuItemOpen(const Progress& p, int item, bool has_stage3);

// Whether `stage` (1 to 3) can be practised: its boss has appeared in a play.
bool CanPractise(const Progress& p, int stage);

// What a finished play (one the player started from the menu, neither a
// practice play nor a watched replay) earns: `recorded` when its replay was
// written, `boss_appeared` when its boss's spawn line ran.
struct PlayResult {
  int stage = 1;
  bool recorded = false;
  bool boss_appeared = false;
  RecordEntry entry;  // outcome, score, start, the replay's name
};

// Notes what the play earned and enters it into its stage's records when it
// is among the best ten: returns its rank (1 to 10), 0 when it did not enter.
// A play ties below the plays already there with the same score. An entry
// pushed out of the ten is dropped (its replay is an ordinary replay again).
int NoteFinishedPlay(Progress& p, const PlayResult& play);

// Whether the replay file `name` holds a record of any stage, or was kept.
bool HoldsRecord(const Progress& p, const std::string& name);
bool IsKept(const Progress& p, const std::string& name);
// Keeps the replay, or stops keeping it; returns whether it is kept now.
bool ToggleKept(Progress& p, const std::string& name);
// The replays pruning must leave alone: every record's and every kept one.
std::vector<std::string> ProtectedReplays(const Progress& p);

}  // namespace screens
