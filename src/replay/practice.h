#pragma once
#include <cstdint>
#include <string>

#include "platform/status.h"
#include "replay/replay_file.h"
#include "screens/practice_menu.h"
#include "script/hooks.h"
#include "world/world.h"

// Where a practice play starts: each stage has a route, a stored replay of
// the whole stage played to its clear (route_stageN.krvr, packed into
// data.prs). A practice point is a frame of it: the start (its first
// frame), the middle (half way to the frame its boss's spawn line ran) or
// the boss (a few seconds before that). The route is played back headless
// to that frame, on a world and a script table of its own, silently, and
// the play starts from the world it has there with the player's part made
// as a fresh play of the options makes it: the whole craft record (lives,
// score, both gauges and their full flashes, the charge, the hit chain, the
// shield of a new life, its place) and the whole companion record (carried
// again, its chain back to 1), as in a play started at program start; slow
// motion off, the play running (not paused, no end timer). The rest
// of the world (enemies, bullets, effects, scenery, the script's place, the
// bosses' working values, the generator) is the route's.

namespace replay {

// The route's file name for `stage`: "route_stage1.krvr".
std::string RouteFile(int stage);
// The frames a route's practice points stand at, given the first frame
// with a boss in it.
constexpr uint32_t kBossLeadFrames = 3 * 60;
uint32_t PracticeFrame(uint32_t boss_frame, screens::PracticePoint point);

struct PracticeStart {
  PlayStart from;              // the world the practice play starts from, and the route's script table there
  uint32_t route_frame = 0;    // the route's frame it is
  uint32_t boss_frame = 0;     // the route's first frame with a boss
};

// Reads the route of `stage` from the working folder (the unpacked data)
// and makes the start of a practice play at `point`. Fails when the route
// is missing, cannot be read, was recorded with other rules (its stage's
// script changed since) or has no boss.
platform::Status PreparePractice(int stage, screens::PracticePoint point, int32_t start_lives, bool two_controllers,
                                 PracticeStart& out);

}  // namespace replay
