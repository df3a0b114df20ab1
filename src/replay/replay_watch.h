#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input.h"
#include "replay/play_source.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "world/play.h"
#include "world/world.h"

// Watching a replay in the game's window (project-krv --replay FILE). The
// file is read and checked before the game starts; once the game has
// started, the rules are compared with the unpacked data and the scene
// manager goes straight into the recorded play. The world then takes its
// rows and pictures from the recording, never from the keyboard, and the
// keys are the watcher's: P (or the pause button) pauses and resumes, Z
// (button 0) held runs four updates per frame, Escape ends the game as
// always. At the recording's end the game goes on to the credits as after a
// play.

namespace replay {

// Updates per frame while fast-forward is held.
constexpr int kFastForwardSpeed = 4;

class WatchedReplay final : public PlaySource {
 public:
  // Reads the file; fails (the file, which problem, and why) when it is not
  // a replay this game can play.
  platform::Status Load(const std::string& path);
  // The stage the loaded replay is of, and whether its rules digest is the
  // one of that stage's script `script_bytes` (read from the archive before
  // the game starts, so that a replay of other rules is refused before
  // anything is written); the message for one that is not.
  int Stage() const { return replay_.stage; }
  bool RulesMatch(std::string_view script_bytes) const;
  std::string OtherRulesMessage() const;
  // A replay was loaded and its play has not begun yet.
  bool Waiting() const { return loaded_ && !begun_; }
  // Once, when the game has started: the rules check. False (the message
  // printed) when the replay's rules are not this game's.
  bool Begin();
  // The world and the script put where the recorded play started.
  void Start(world::World& w, script::PlayScript& script);

  // The watcher's keys come from `input`; the world takes the recorded rows.
  world::PlayRequest Update(world::World& w, script::PlayScript& script, platform::InputHandOver& input,
                            render::SceneCounters& counters) override;
  // The recording's own pacing mode, whatever the run's.
  void Draw(world::World& w, int32_t pacing_mode, render::SceneCounters& counters) override;
  // The watching pauses (the world keeps to the recording).
  void PauseFromOutside(world::World& w) override;
  // A difference from the recording is reported.
  void Leave(const world::World& w) override;

 private:
  Replay replay_;
  std::unique_ptr<ReplayPlayback> playback_;
  // A picture that is not the recording's own is drawn from this copy, so
  // the world never sees a draw the play did not make.
  std::unique_ptr<world::World> picture_copy_;
  bool loaded_ = false;
  bool begun_ = false;
  bool watching_ = false;
  bool paused_ = false;
  bool fast_ = false;
  uint32_t marker_ticks_ = 0;  // drawn pictures, for the marker's blink
  int64_t pictured_frame_ = -1;  // the frame whose recorded picture was drawn
};

}  // namespace replay
