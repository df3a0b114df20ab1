#pragma once
#include <cstdint>

#include "platform/input.h"
#include "render/game_scene.h"
#include "replay/replay_record.h"
#include "script/hooks.h"
#include "world/play.h"
#include "world/world.h"

// Where the game scene's play takes its rows from: the players at the
// devices (a live play, recorded when the run records plays) or a replay
// being watched (replay_watch.h). The scene manager starts one or the other
// as it starts a play and then runs the play's frames through it alone.

namespace replay {

class PlaySource {
 public:
  virtual ~PlaySource() = default;
  // The logic frame of the play: its update (or updates), with the frame's
  // input as the shell read it.
  virtual world::PlayRequest Update(world::World& w, script::PlayScript& script, platform::InputHandOver& input,
                                    render::SceneCounters& counters) = 0;
  // The frame's picture of the play, at the run's pacing mode, with the
  // run's drawing counters.
  virtual void Draw(world::World& w, int32_t pacing_mode, render::SceneCounters& counters) = 0;
  // The window lost the focus.
  virtual void PauseFromOutside(world::World& w) = 0;
  // The play is left for the credits.
  virtual void Leave(const world::World& w) = 0;
};

// A play of the players at the devices; its recorder keeps it when the run
// records plays.
class LivePlay final : public PlaySource {
 public:
  // StartPlay with the recorder told before and after (when `record`: the
  // menu's backdrop is not recorded).
  void Start(world::World& w, script::PlayScript& script, int stage, uint32_t clock, int start_lives,
             int pacing_mode, bool record);
  // A practice play from the world and the script table its route had there
  // (recorded as a play from a world, when `record`).
  void StartFrom(world::World& w, script::PlayScript& script, const PlayStart& from, int start_lives,
                 int pacing_mode, bool record);
  world::PlayRequest Update(world::World& w, script::PlayScript& script, platform::InputHandOver& input,
                            render::SceneCounters& counters) override;
  void Draw(world::World& w, int32_t pacing_mode, render::SceneCounters& counters) override;
  void PauseFromOutside(world::World& w) override;
  void Leave(const world::World& w) override { recorder.End(w); }

  Recorder recorder;
};

}  // namespace replay
