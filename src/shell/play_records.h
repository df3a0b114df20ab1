#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "replay/record_check.h"
#include "screens/menu.h"
#include "screens/progress.h"
#include "screens/rank_screen.h"
#include "screens/replay_shelf.h"
#include "world/world.h"

// What the scene manager keeps of the player's progress during a run: the
// progress itself (progress.cfg), what the play that runs may earn, the
// checks of the records' replays (a slice each logic frame, whatever the
// scene), the rank screen, and the menu's hub of the earned items (the
// shelf, the practice chooser).

namespace shell {

struct Records {
  screens::Progress progress;
  screens::MenuHub hub;
  bool saving = false;  // progress.cfg is written when the progress changes (from LoadRecords on)

  // The play the player started from the menu (not a practice play, not a
  // watched replay): what it may earn.
  bool earning = false;
  int32_t stage = 0;
  bool boss_seen = false;
  int64_t began = 0;  // seconds since 1970, UTC
  int32_t start_lives = 2;
  int32_t pacing_mode = 1;
  // A practice play runs: it earns nothing and goes back to the chooser.
  bool practising = false;

  // The records' replays waiting for their check (names in the replay
  // folder), and the one being checked.
  std::vector<std::string> to_check;
  replay::RecordCheck check;

  screens::RankScreen rank;
  // After the replay being watched: back to the shelf at its line (a watch
  // from the shelf, or --replay once REPLAYS is open), else the credits.
  bool shelf_after_watch = false;
  std::string watched_file;
};

// progress.cfg from the working folder; every record not checked yet waits
// for its check. The menu's hub points at the progress from now on.
void LoadRecords(Records& r, bool has_stage3);

// The player started a play of `stage` from the menu.
void BeginEarningPlay(Records& r, int stage, int32_t start_lives, int32_t pacing_mode);
// After each update of that play: whether its boss has appeared yet.
void NoteEarningFrame(Records& r, const world::World& w);
// The play is over (ended, left, or the game quit during it); `saved` is
// the path its replay was written to ("" none). Notes what it earned and
// enters it into the records: its rank (0: it did not enter). An entered
// play's replay waits for its check.
int FinishEarningPlay(Records& r, const world::World& w, const std::string& saved);

// One logic frame of the checks: a slice of the one that runs, the next
// started when it is done, each outcome written into its record (and the
// rank screen), the progress saved.
void StepRecordChecks(Records& r);

// The shelf's lines from the replay folder and the records: the records of
// each stage first, best first; then every other replay newest first.
std::vector<screens::ShelfEntry> ReadShelf(const Records& r, const std::string& folder);

// Keeps or stops keeping the shelf's line at the cursor; saves.
void ToggleKeptAtCursor(Records& r);

// The replays pruning leaves alone.
std::vector<std::string> ProtectedReplays(const Records& r);

// The file name of a path ("replays/x.krvr" gives "x.krvr").
std::string BaseName(const std::string& path);

}  // namespace shell
