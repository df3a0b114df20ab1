/*
 * Replays a recording by restoring its start, then feeding the stored rows to the world one update
 * at a time. Start comes before Step, as it rewinds the cursors that move through the pauses and
 * checks in step with frame_. The first difference is kept and ends the comparing, not the
 * playing.
 */
#include "replay/replay_play.h"

#include "render/game_scene.h"
#include "script/hooks.h"
#include "world/dump.h"

namespace replay {

void ReplayPlayback::Start(world::World& w, script::PlayScript& script) {
  w = replay_.start.world;
  script.table = replay_.start.table;
  if (replay_.from_world) {
    // A practice play: the world as it was stored; the script's load only
    // fills the table (what it does to a world goes to a copy).
    world::World scratch = w;
    script.Load(scratch, world::StageScriptFileOf(replay_.stage).name);
  } else {
    world::StartPlay(w, replay_.stage, replay_.clock, replay_.start_lives, &script);
  }
  frame_ = 0;
  next_check_ = 0;
  next_pause_ = 0;
  pictured_ = false;
  Check(w);
}

world::PlayRequest ReplayPlayback::Step(world::World& w, script::PlayScript& script,
                                         render::SceneCounters& counters) {
  if (Done()) return world::PlayRequest::kLeave;
  // An entry of 120 was noted after 120 updates, so its pause goes in before the update that reads
  // rows[120].
  while (next_pause_ < replay_.outside_pauses.size() && replay_.outside_pauses[next_pause_] == frame_) {
    world::PausePlay(w);  // the window lost the focus here
    ++next_pause_;
  }
  // Drawing advances the world's generator, so a recorded picture counts exactly once, before the
  // update; pictured_ means the caller has already drawn it.
  if (replay_.drawn[frame_] != 0 && !pictured_) render::TakePictureDraws(w, counters);
  pictured_ = false;
  platform::InputState rows;
  UnpackInputRows(replay_.rows[frame_], rows);  // checked when the file was read
  const world::PlayRequest request = world::UpdatePlay(w, rows, &script);
  ++frame_;
  Check(w);
  // With 500 frames, a leave at update 500 is the recorded end; at 499 it is early.
  if (request == world::PlayRequest::kLeave && !Done() && !ended_early_) {
    ended_early_ = true;
    if (!mismatched_) {
      mismatched_ = true;
      mismatch_ = {frame_, "play (the play ended before the recording)"};
    }
  }
  return request;
}

void ReplayPlayback::Check(const world::World& w) {
  // Checks must be in frame order: the cursor waits for an exact match.
  if (next_check_ >= replay_.checks.size() || replay_.checks[next_check_].frame != frame_) return;
  const ReplayCheck& c = replay_.checks[next_check_++];
  if (mismatched_) return;
  const world::WorldPartHashes parts = world::HashWorldParts(w);
  for (int i = 0; i < world::kWorldParts; ++i) {
    if (parts[i] != c.parts[i]) {
      mismatched_ = true;
      mismatch_ = {frame_, world::kWorldPartTable[i].name};
      return;
    }
  }
  if (c.has_hash && world::HashWorld(w) != c.hash) {
    mismatched_ = true;
    mismatch_ = {frame_, "the whole world's hash (each part's own hash matches)"};
  }
}

}  // namespace replay
