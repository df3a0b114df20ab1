#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/game_scene.h"
#include "replay/replay_file.h"
#include "script/hooks.h"
#include "world/play.h"
#include "world/world.h"

// Playing a replay back: the world put where the play started, then one
// update per recorded frame with the recorded rows, the recorded pictures'
// draws from the generator, and each stored hash compared when its frame is
// reached. Used by krv-sim --verify (headless, as fast as it goes) and by
// the game's --replay (in the window, at the game's pace).

namespace replay {

struct ReplayMismatch {
  uint32_t frame = 0;  // updates made when the check failed
  std::string part;    // the first part of the world (as the full dump names it) that differs
};

class ReplayPlayback {
 public:
  explicit ReplayPlayback(const Replay& replay) : replay_(replay) {}

  // The play's start put back whole (the world and `script`'s table as the
  // recording began), then made again: StartPlay with the stored arguments
  // (a practice play: the script's load into the table only), which gives
  // the table the recorded play had; the start's hash is compared.
  void Start(world::World& w, script::PlayScript& script);
  bool Done() const { return frame_ >= replay_.frames; }
  uint32_t Frame() const { return frame_; }
  const Replay& Recording() const { return replay_; }
  // Whether the play drew a picture before its next update. A caller that
  // shows pictures draws the real world for it (once) and says so through
  // NotePictureDrawn; any other picture it shows must be of a copy.
  bool PictureBeforeNext() const { return !Done() && replay_.drawn[frame_] != 0; }
  void NotePictureDrawn() { pictured_ = true; }
  // The next update. A recorded picture nobody drew is taken without
  // showing it (render::TakePictureDraws, with the counters of the pictures
  // shown).
  world::PlayRequest Step(world::World& w, script::PlayScript& script, render::SceneCounters& counters);
  // The first check that failed, or nullptr.
  const ReplayMismatch* FirstMismatch() const { return mismatched_ ? &mismatch_ : nullptr; }
  // The play asked to leave before the recording's end.
  bool EndedEarly() const { return ended_early_; }

 private:
  void Check(const world::World& w);

  const Replay& replay_;
  uint32_t frame_ = 0;
  size_t next_check_ = 0;
  size_t next_pause_ = 0;
  bool pictured_ = false;
  bool mismatched_ = false;
  bool ended_early_ = false;
  ReplayMismatch mismatch_;
};

}  // namespace replay
