#pragma once
#include <memory>
#include <string>

#include "render/game_scene.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "script/hooks.h"
#include "world/world.h"

// The check of a record's replay while the game goes on: the same play-back
// as krv-sim --verify, on a world, a script table and a generator of its
// own, with its sounds silenced, a slice of updates at a time, so that the
// game, which runs on one thread, keeps its pace (a full stage is some ten
// thousand updates, about two microseconds each here). Nothing of the game's
// own play, its pictures' counters or its sounds is touched by a slice.

namespace replay {

enum class RecordCheckState {
  kRunning,     // not done yet
  kPassed,      // played to the end, every stored hash matching
  kFailed,      // did not match, or the file is damaged or not a replay
  kMissing,     // no such file
  kOtherRules,  // recorded with other rules (a stage script changed since)
};

class RecordCheck {
 public:
  RecordCheck();
  ~RecordCheck();
  RecordCheck(const RecordCheck&) = delete;
  RecordCheck& operator=(const RecordCheck&) = delete;

  // Reads the replay at `path`; a file that is gone, unreadable or of other
  // rules is decided at once. The data of the game must be in the working
  // folder (the rules compare the stage script there).
  void Begin(const std::string& path);
  // Up to `updates` updates of the play-back.
  void Step(int updates);
  RecordCheckState State() const { return state_; }
  bool Done() const { return state_ != RecordCheckState::kRunning; }
  // The file's name as given to Begin.
  const std::string& Path() const { return path_; }
  // Updates played back so far.
  uint32_t Frames() const { return playback_ ? playback_->Frame() : 0; }

 private:
  std::string path_;
  RecordCheckState state_ = RecordCheckState::kPassed;
  Replay replay_;
  std::unique_ptr<world::World> world_;
  std::unique_ptr<script::PlayScript> script_;
  std::unique_ptr<ReplayPlayback> playback_;
  render::SceneCounters counters_;  // of the pictures the check never shows
  bool started_ = false;
};

// Updates a slice gives a check in one logic frame of the game.
constexpr int kRecordCheckSlice = 1000;

}  // namespace replay
