/*
 * Turns a finished play into a ranked record, has the records' replays checked a little each
 * frame, and lists records and replay files as the shelf's lines. LoadRecords comes first: it
 * fills the Records all the others share and turns saving on. BeginEarningPlay, NoteEarningFrame
 * and FinishEarningPlay then follow one play, and a play that ranks puts its replay's name into
 * to_check. StepRecordChecks takes names from there and writes each outcome into the progress, the
 * open shelf and the rank screen. Changes to the progress reach the disk through Save.
 */
#include "shell/play_records.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/clock.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "replay/replay_file.h"
#include "replay/replay_record.h"
#include "shell/progress_file.h"
#include "world/enemies.h"

namespace shell {
namespace {

using screens::PlayOutcome;
using screens::ShelfCheck;
using screens::ShelfEntry;

// A failed save is only reported: the progress in memory stays as it is, and the next change tries
// again. Without the flag, a run that never loaded the file would write its fresh progress over
// it.
void Save(Records& r) {
  if (!r.saving) return;
  if (const platform::Status s = SaveProgress(r.progress); !s.Ok())
    std::fprintf(stderr, "Project-KRV: %s\n", platform::PrintableText(s.Why()).c_str());
}

// Any state but the two endings counts as left, so a play quit midway lands there too.
PlayOutcome OutcomeOfState(int32_t state) {
  if (state == world::kStageClear) return PlayOutcome::kCleared;
  if (state == world::kGameOver) return PlayOutcome::kGameOver;
  return PlayOutcome::kLeft;
}

ShelfCheck ShelfCheckOf(replay::RecordCheckState state) {
  switch (state) {
    case replay::RecordCheckState::kRunning: return ShelfCheck::kPending;
    case replay::RecordCheckState::kPassed: return ShelfCheck::kPassed;
    case replay::RecordCheckState::kFailed: return ShelfCheck::kFailed;
    case replay::RecordCheckState::kMissing: return ShelfCheck::kMissing;
    case replay::RecordCheckState::kOtherRules: return ShelfCheck::kOtherRules;
  }
  // The switch has no default, so a compiler can warn when a new state lacks its case; this line
  // only serves a value outside the enum.
  return ShelfCheck::kPending;
}

std::string ReplayPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The local time in a replay's name (when it was saved), as seconds since 1970.
int64_t TimeOfName(const std::string& name) {
  struct tm t {};
  // "2027-01-03_22-10-05" fills all six fields, and text after them is ignored. Fewer than six
  // numbers give 0.
  if (std::sscanf(name.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &t.tm_sec) != 6)
    return 0;
  // struct tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0.
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  // -1 lets mktime find out whether summer time held on that date; 0 would put summer names an
  // hour off.
  t.tm_isdst = -1;
  const time_t seconds = mktime(&t);
  return seconds < 0 ? 0 : int64_t(seconds);
}

// A line of the shelf from the replay file; false when it cannot be read.
bool ReadLine(const std::string& path, ShelfEntry& e, bool& other_rules) {
  std::string bytes;
  const auto read = std::make_unique<replay::Replay>();  // its start's script table is large: not for the stack
  const replay::Replay& r = *read;
  if (!replay::ReadReplayFile(path, bytes).Ok() || !replay::ParseReplay(bytes, *read).Ok())
    return false;
  // The entry is touched only once both reading and parsing have succeeded, so after a failure the
  // caller's line is as it was.
  e.stage = r.stage;
  e.score = r.final_score;
  e.outcome = OutcomeOfState(r.final_state);
  e.frames = r.frames;
  e.practice = r.from_world;
  if (r.started_utc.has_value()) e.began = *r.started_utc;  // else the time in its name
  other_rules = r.rules_digest != replay::RulesDigestOfStage(r.stage);
  return true;
}

bool IsPlainFile(const std::string& path) {
  // lstat does not follow links, so a symbolic link to a replay is not a plain file here; a
  // missing file is none either.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string BaseName(const std::string& path) {
  // An empty path gives an empty name, which FinishEarningPlay relies on when no replay was saved.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void LoadRecords(Records& r, bool has_stage3) {
  r.saving = true;
  r.progress = LoadProgress();
  // The hub points into this same Records, so the object must not be copied or moved elsewhere
  // afterwards.
  r.hub.progress = &r.progress;
  r.hub.has_stage3 = has_stage3;
  r.to_check.clear();
  for (const std::vector<screens::RecordEntry>& list : r.progress.records)
    for (const screens::RecordEntry& e : list)
      if (e.check == screens::RecordCheck::kPending && !e.replay.empty()) r.to_check.push_back(e.replay);
}

void BeginEarningPlay(Records& r, int stage, int32_t start_lives, int32_t pacing_mode) {
  r.earning = true;
  // LeavePlay asks about practice before earning, so a flag left set would send this play back to
  // the chooser unranked.
  r.practising = false;
  r.stage = stage;
  r.boss_seen = false;
  r.began = platform::WallClockSeconds();
  r.start_lives = start_lives;
  r.pacing_mode = pacing_mode;
}

void NoteEarningFrame(Records& r, const world::World& w) {
  // Once seen, the boss stays noted, even if it is gone from the world when the play ends.
  if (!r.earning || r.boss_seen) return;
  r.boss_seen = world::HasBoss(w);
}

int FinishEarningPlay(Records& r, const world::World& w, const std::string& saved) {
  if (!r.earning) return 0;
  // Cleared first, so a second call for the same play returns 0 and enters nothing twice. The
  // world must still hold the play's last score and state here.
  r.earning = false;
  screens::PlayResult play;
  play.stage = r.stage;
  play.recorded = !saved.empty();
  play.boss_appeared = r.boss_seen;
  play.entry.score = w.player.score;
  play.entry.outcome = OutcomeOfState(w.play.state);
  play.entry.began = r.began;
  play.entry.start_lives = r.start_lives;
  play.entry.pacing_mode = r.pacing_mode;
  play.entry.two_controllers = w.play.two_controllers;
  play.entry.replay = BaseName(saved);
  // The whole progress is compared, not the rank, so a change made by a play that did not rank is
  // saved as well.
  const screens::Progress before = r.progress;
  const int rank = screens::NoteFinishedPlay(r.progress, play);
  if (rank > 0 && !play.entry.replay.empty()) r.to_check.push_back(play.entry.replay);
  if (r.progress != before) Save(r);
  return rank;
}

void StepRecordChecks(Records& r) {
  if (!r.check.Done()) {
    r.check.Step(replay::kRecordCheckSlice);
  } else if (!r.to_check.empty()) {
    // Begin can finish at once; the outcome is then stored in this same frame instead of waiting
    // for a slice.
    r.check.Begin(ReplayPath(replay::kReplayFolder, r.to_check.front()));
    r.to_check.erase(r.to_check.begin());
    if (!r.check.Done()) return;  // its first slice comes with the next frame
  } else {
    return;
  }
  if (!r.check.Done()) return;
  const std::string name = BaseName(r.check.Path());
  const ShelfCheck shown = ShelfCheckOf(r.check.State());
  // Missing and other rules stay pending in the file, so LoadRecords queues those replays again at
  // the next start.
  screens::RecordCheck kept = screens::RecordCheck::kPending;
  if (r.check.State() == replay::RecordCheckState::kPassed) kept = screens::RecordCheck::kPassed;
  if (r.check.State() == replay::RecordCheckState::kFailed) kept = screens::RecordCheck::kFailed;
  bool changed = false;
  // Searched by name, since ranks may shift while a check runs over many frames.
  for (std::vector<screens::RecordEntry>& list : r.progress.records)
    for (screens::RecordEntry& e : list)
      if (e.replay == name && e.check != kept) {
        e.check = kept;
        changed = true;
      }
  for (ShelfEntry& line : r.hub.shelf.entries)
    if (line.file == name && line.rank > 0) line.check = shown;
  // Ranks count from 1 and the list from 0: rank 3 looks at records[2], after the bounds test.
  if (r.rank.rank > 0 && size_t(r.rank.rank) <= r.rank.records.size() &&
      r.rank.records[size_t(r.rank.rank - 1)].replay == name)
    r.rank.check = shown;
  if (changed) Save(r);
  // A file gone or of other rules is decided on every reading; only a
  // play-back's outcome is kept.
}

std::vector<ShelfEntry> ReadShelf(const Records& r, const std::string& folder) {
  std::vector<ShelfEntry> lines;
  const screens::Progress& p = r.progress;
  for (int s = 0; s < screens::kProgressStages; ++s) {
    const std::vector<screens::RecordEntry>& list = p.records[size_t(s)];
    for (size_t i = 0; i < list.size(); ++i) {
      const screens::RecordEntry& e = list[i];
      // Stages and ranks are shown from 1, so the first entry of list 0 is stage 1, rank 1.
      ShelfEntry line{.file = e.replay, .stage = s + 1, .score = e.score, .outcome = e.outcome, .began = e.began,
                      .rank = int32_t(i) + 1, .kept = screens::IsKept(p, e.replay)};
      const std::string path = ReplayPath(folder, e.replay);
      bool other_rules = false;
      // The empty name is tested first, as its path would be the folder itself.
      if (e.replay.empty() || !IsPlainFile(path)) {
        line.file.clear();  // nothing to watch
        line.check = ShelfCheck::kMissing;
      } else if (ShelfEntry read; !ReadLine(path, read, other_rules)) {
        line.check = ShelfCheck::kFailed;
      } else {
        // Only the length comes from the file; score, outcome and start time stay those of the
        // record.
        line.frames = read.frames;
        if (other_rules) line.check = ShelfCheck::kOtherRules;
        else if (e.check == screens::RecordCheck::kPassed) line.check = ShelfCheck::kPassed;
        else if (e.check == screens::RecordCheck::kFailed) line.check = ShelfCheck::kFailed;
        else line.check = ShelfCheck::kPending;
      }
      lines.push_back(line);
    }
  }
  // The other replays, newest first (their names begin with the time).
  std::vector<std::string> names;
  // A folder that cannot be opened adds nothing, and the shelf shows the records alone.
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (replay::IsReplayFileName(name) && !screens::HoldsRecord(p, name) && IsPlainFile(ReplayPath(folder, name)))
        names.push_back(name);
    }
    closedir(dir);
  }
  // An ascending sort over reverse iterators leaves the names descending.
  std::sort(names.rbegin(), names.rend());
  for (const std::string& name : names) {
    ShelfEntry line{.file = name, .began = TimeOfName(name), .kept = screens::IsKept(p, name)};
    bool other_rules = false;
    if (!ReadLine(ReplayPath(folder, name), line, other_rules)) continue;  // not a replay this game reads
    lines.push_back(line);
  }
  return lines;
}

void ToggleKeptAtCursor(Records& r) {
  screens::Shelf& shelf = r.hub.shelf;
  if (shelf.cursor < 0 || size_t(shelf.cursor) >= shelf.entries.size()) return;
  ShelfEntry& line = shelf.entries[size_t(shelf.cursor)];
  // A record whose replay is gone has an empty name and nothing to keep.
  if (line.file.empty()) return;
  const bool kept = screens::ToggleKept(r.progress, line.file);
  for (ShelfEntry& other : shelf.entries)
    if (other.file == line.file) other.kept = kept;
  Save(r);
}

std::vector<std::string> ProtectedReplays(const Records& r) { return screens::ProtectedReplays(r.progress); }

}  // namespace shell
