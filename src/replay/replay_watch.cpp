#include "replay/replay_watch.h"

#include <cstdio>
#include <memory>

#include "platform/input.h"
#include "platform/plain_file.h"
#include "platform/window.h"
#include "render/game_scene.h"
#include "render/primitives.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"

namespace replay {
namespace {

constexpr int kButtonFast = 0;
constexpr int kButtonPause = 4;

struct Watch {
  Replay replay;
  std::unique_ptr<ReplayPlayback> playback;
  bool loaded = false;
  bool begun = false;
  bool watching = false;
  bool paused = false;
  bool fast = false;
  uint32_t marker_ticks = 0;  // drawn pictures, for the marker's blink
  int64_t pictured_frame = -1;  // the frame whose recorded picture was drawn
};

Watch& W() {
  static Watch watch;
  return watch;
}

// A picture that is not the recording's own is drawn from a copy, so the
// world never sees a draw the play did not make.
world::World& PictureCopy() {
  static world::World copy;
  return copy;
}

// The marker at the top right, under the frame rate: a red dot that blinks
// while the replay runs, two bars while it is paused, two arrows while it
// runs fast.
void DrawReplayMarker(const Watch& watch) {
  constexpr float x = 590, y = 34;
  render::DrawRect(x - 2, y - 2, 46, 20, 0x80000000);
  if (watch.paused) {
    render::DrawRect(x + 4, y + 1, 5, 14, 0xFFFFFFFF);
    render::DrawRect(x + 13, y + 1, 5, 14, 0xFFFFFFFF);
  } else if ((watch.marker_ticks / 30) % 2 == 0 || watch.fast) {
    render::DrawRect(x + 3, y + 3, 10, 10, 0xFFE02020);
  }
  if (watch.fast) {
    for (int k = 0; k < 2; ++k)
      for (int row = 0; row < 7; ++row) {
        const float half = float(row < 4 ? row : 6 - row);
        render::DrawRect(x + 22 + 9 * k, y + 1 + 2 * float(row), half * 2 + 1, 2, 0xFFFFFFFF);
      }
  } else {
    // "R", in blocks.
    render::DrawRect(x + 24, y + 1, 3, 14, 0xFFFFFFFF);
    render::DrawRect(x + 27, y + 1, 8, 3, 0xFFFFFFFF);
    render::DrawRect(x + 27, y + 7, 8, 3, 0xFFFFFFFF);
    render::DrawRect(x + 35, y + 3, 3, 5, 0xFFFFFFFF);
    render::DrawRect(x + 31, y + 10, 3, 2, 0xFFFFFFFF);
    render::DrawRect(x + 34, y + 12, 3, 3, 0xFFFFFFFF);
  }
}

}  // namespace

bool LoadReplayToWatch(const std::string& path, std::string& message) {
  Watch& watch = W();
  std::string bytes, why;
  if (!platform::ReadPlainFile(path.c_str(), bytes, &why)) {
    message = path + ": " + why;
    return false;
  }
  std::string detail;
  const ReplayError error = ParseReplay(bytes, watch.replay, &detail);
  if (error != ReplayError::kNone) {
    message = path + ": " + DescribeReplayError(error) + (detail.empty() ? "" : " (" + detail + ")");
    return false;
  }
  watch.loaded = true;
  return true;
}

WatchStart BeginWatchingReplay() {
  Watch& watch = W();
  if (!watch.loaded || watch.begun) return WatchStart::kNothing;
  watch.begun = true;
  const Replay& r = watch.replay;
  if (r.rules_digest != RulesDigestOfStage(r.stage)) {
    std::fprintf(stderr,
                 "project-krv: the replay was recorded with other rules (game %s; stage %d's script or the "
                 "game's rules differ in this game, %s), so it cannot be played back\n",
                 r.game_version.c_str(), static_cast<int>(r.stage), GameVersion());
    return WatchStart::kOtherRules;
  }
  watch.playback = std::make_unique<ReplayPlayback>(watch.replay);
  watch.watching = true;
  watch.paused = false;
  return WatchStart::kStarted;
}

ReplayPlayback& WatchedPlayback() { return *W().playback; }

bool IsWatchingReplay() { return W().watching; }

world::PlayRequest UpdateWatchedReplay(world::World& w, platform::InputHandOver& input) {
  Watch& watch = W();
  // The watcher's keys; the world reads the recording.
  const platform::InputState& keys = platform::TakeRows(input);
  const platform::InputRow& row = keys.rows[0];
  if (row.held[kButtonPause] != 0 && row.previous[kButtonPause] == 0) {
    watch.paused = !watch.paused;
    // Where the watcher is, for a screenshot or a bug report.
    if (watch.paused)
      std::fprintf(stderr, "replay paused after frame %u of %u\n", watch.playback->Frame(), watch.replay.frames);
  }
  watch.fast = row.held[kButtonFast] != 0;
  if (watch.paused) return world::PlayRequest::kNone;
  ReplayPlayback& playback = *watch.playback;
  const int steps = watch.fast ? kFastForwardSpeed : 1;
  for (int k = 0; k < steps; ++k) {
    if (playback.Done()) return world::PlayRequest::kLeave;
    const world::PlayRequest request = playback.Step(w);
    // The play's own end, as the recording had it, ends the watching.
    if (request == world::PlayRequest::kLeave) return request;
  }
  return playback.Done() ? world::PlayRequest::kLeave : world::PlayRequest::kNone;
}

void DrawWatchedReplay(world::World& w) {
  Watch& watch = W();
  ReplayPlayback& playback = *watch.playback;
  const int32_t pacing = watch.replay.pacing_mode;
  if (playback.PictureBeforeNext() && watch.pictured_frame != playback.Frame()) {
    render::DrawGameScene(w, pacing);
    playback.NotePictureDrawn();
    watch.pictured_frame = playback.Frame();
  } else {
    world::World& copy = PictureCopy();
    copy = w;
    render::DrawGameScene(copy, pacing);
  }
  ++watch.marker_ticks;
  DrawReplayMarker(watch);
}

void PauseWatchedReplay() { W().paused = true; }

void EndWatchingReplay() {
  Watch& watch = W();
  if (!watch.watching) return;
  watch.watching = false;
  if (const ReplayMismatch* m = watch.playback->FirstMismatch()) {
    std::fprintf(stderr, "project-krv: the replay played differently from its recording from frame %u on (first in %s)\n",
                 m->frame, m->part.c_str());
  }
}

}  // namespace replay
