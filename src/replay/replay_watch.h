#pragma once
#include <string>

#include "platform/input.h"
#include "replay/replay_play.h"
#include "world/play.h"
#include "world/world.h"

// Watching a replay in the game's window (project-krv --replay FILE). The
// file is read and checked before the game starts; on the first pass of
// the main loop the rules are compared with the unpacked data and the game
// goes straight into the recorded play. The world then takes its rows and
// pictures from the recording, never from the keyboard, and the keys are
// the watcher's: P (or the pause button) pauses and resumes, Z (button 0)
// held runs four updates per frame, Escape ends the game as always. At the
// recording's end the game goes on to the credits as after a play.

namespace replay {

// Reads the file; false with a message (which problem, and why) when it is
// not a replay this game can play.
bool LoadReplayToWatch(const std::string& path, std::string& message);
// Once, when the game has started: the rules check. kStarted: the scene
// manager goes into the play of WatchedPlayback(); kOtherRules: the message
// was printed and the game ends.
enum class WatchStart { kNothing, kStarted, kOtherRules };
WatchStart BeginWatchingReplay();
ReplayPlayback& WatchedPlayback();

bool IsWatchingReplay();
// The scene manager's game update and draw while watching.
// The watcher's keys come from `input`; the world takes the recorded rows.
world::PlayRequest UpdateWatchedReplay(world::World& w, platform::InputHandOver& input);
void DrawWatchedReplay(world::World& w);
// The window lost the focus: the watching pauses (the world keeps to the
// recording).
void PauseWatchedReplay();
// The play is left: a difference from the recording is reported.
void EndWatchingReplay();

// Updates per frame while fast-forward is held.
constexpr int kFastForwardSpeed = 4;

}  // namespace replay
