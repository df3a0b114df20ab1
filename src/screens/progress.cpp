/*
 * Decides what the main menu offers and keeps each stage's best plays, all in a Progress record
 * that the caller owns. NoteFinishedPlay is the one place here that earns unlocks and enters
 * records; the other functions read them, except ToggleKept, which edits the kept names.
 */
#include "screens/progress.h"

#include <algorithm>

namespace screens {
namespace {

bool IsProgressStage(int stage) { return stage >= 1 && stage <= kProgressStages; }

}  // namespace

bool IsMenuItemOpen(const Progress& p, int item, bool has_stage3) {
  switch (item) {
    case kMenuStage3Item:
      // Index 1 is stage 2, as the arrays count from stage 1.
      return has_stage3 && p.cleared[1];
    case kMenuPracticeItem:
      return std::any_of(p.boss_seen.begin(), p.boss_seen.end(), [](bool seen) { return seen; });
    case kMenuReplaysItem:
      return p.replays_open;
    default:
      return true;
  }
}

// The range test must come first: stage 0 would otherwise turn into a huge index.
bool CanPractise(const Progress& p, int stage) { return IsProgressStage(stage) && p.boss_seen[size_t(stage - 1)]; }

int NoteFinishedPlay(Progress& p, const PlayResult& play) {
  // A stage outside the range earns nothing at all, not even the replay item.
  if (!IsProgressStage(play.stage)) return 0;
  const size_t s = size_t(play.stage - 1);
  if (play.recorded) p.replays_open = true;
  if (play.boss_appeared) p.boss_seen[s] = true;
  if (play.entry.outcome == PlayOutcome::kCleared) p.cleared[s] = true;

  std::vector<RecordEntry>& list = p.records[s];
  // After every entry of at least the same score: the earlier play keeps its place.
  const auto at = std::find_if(list.begin(), list.end(), [&](const RecordEntry& e) { return e.score < play.entry.score; });
  const size_t rank = size_t(at - list.begin());
  // The list is sorted, so the insertion index is the rank less one. With scores 50, 40, 40, a new
  // 40 lands at index 3 and returns 4; index 10 is past the tenth place.
  if (rank >= size_t(kRecordsPerStage)) return 0;
  list.insert(at, play.entry);
  if (list.size() > size_t(kRecordsPerStage)) list.resize(size_t(kRecordsPerStage));
  return int(rank) + 1;
}

bool HoldsRecord(const Progress& p, const std::string& name) {
  // An empty name marks a record without a replay and must not match one.
  if (name.empty()) return false;
  for (const std::vector<RecordEntry>& list : p.records)
    for (const RecordEntry& e : list)
      if (e.replay == name) return true;
  return false;
}

bool IsKept(const Progress& p, const std::string& name) {
  return !name.empty() && std::find(p.kept.begin(), p.kept.end(), name) != p.kept.end();
}

bool ToggleKept(Progress& p, const std::string& name) {
  if (name.empty()) return false;
  const auto at = std::find(p.kept.begin(), p.kept.end(), name);
  if (at != p.kept.end()) {
    p.kept.erase(at);
    return false;
  }
  p.kept.push_back(name);
  return true;
}

std::vector<std::string> ProtectedReplays(const Progress& p) {
  std::vector<std::string> names = p.kept;
  for (const std::vector<RecordEntry>& list : p.records)
    for (const RecordEntry& e : list)
      if (!e.replay.empty()) names.push_back(e.replay);
  std::sort(names.begin(), names.end());
  // A replay can be both kept and a record; unique removes only neighbours, hence the sort before
  // it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace screens
