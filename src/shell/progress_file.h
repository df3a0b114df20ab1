#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "screens/progress.h"

// progress.cfg in the game's folder, beside settings.cfg: what the player
// has earned and the best plays of each stage (screens/progress.h). Plain
// text, one entry a line; blank lines and lines starting with '#' are
// comments:
//
//   replays = open                 a play has been recorded
//   boss = STAGE                   the stage's boss has appeared in a play
//   cleared = STAGE                the stage has been cleared
//   record = STAGE SCORE OUTCOME BEGAN LIVES PACING CONTROLLERS CHECK REPLAY
//       one of a stage's best plays: OUTCOME cleared | gameover | left,
//       BEGAN 2027-01-03T22:10:05Z (UTC), CONTROLLERS 1 | 2,
//       CHECK pending | passed | failed, REPLAY the replay's file name or -
//   kept = REPLAY                  a replay the player keeps
//
// Read at start-up: a line that cannot be read is skipped with a note on
// standard error, and the rest still counts. Written by replacing the file
// whenever the progress changes. A link at the name is neither read nor
// written through nor replaced (the save is not made and standard error
// says why). Deleting the file closes the earned items again; no replay is
// touched by that.

namespace shell {

constexpr const char* kProgressFile = "progress.cfg";
// Far above what the game writes (thirty records and the kept names).
constexpr size_t kMaxProgressBytes = size_t(1) << 20;

// Reads `text` over `progress`; each line that cannot be read adds a note
// "FILE line N: why: the line" to `notes` and changes nothing. A stage's
// records come out best first, at most ten.
void ParseProgress(std::string_view text, screens::Progress& progress, std::vector<std::string>& notes,
                   const char* file = kProgressFile);
// The whole file for `progress`, with a comment saying what it is.
std::string FormatProgress(const screens::Progress& progress);

// "2027-01-03T22:10:05Z" for seconds since 1970 (UTC), and back; false for
// anything that is not such a time.
std::string FormatUtcTime(int64_t seconds);
bool ParseUtcTime(std::string_view text, int64_t& seconds);

// The file in the working folder (or `path`), notes on standard error. A
// missing file is the fresh progress and no note.
screens::Progress LoadProgress(const char* path = kProgressFile);
platform::Status SaveProgress(const screens::Progress& progress, const char* path = kProgressFile);

}  // namespace shell
