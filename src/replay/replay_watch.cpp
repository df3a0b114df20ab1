#include "replay/replay_watch.h"

#include <cstdio>
#include <memory>

#include "platform/input.h"
#include "platform/plain_file.h"
#include "platform/version.h"
#include "render/game_scene.h"
#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"

namespace replay {
namespace {

// The watcher's buttons are the player's: the pause button pauses, the shot
// button (Z) held runs fast.
constexpr int kButtonFast = world::kButtonShot;
constexpr int kButtonPause = world::kButtonPause;

// The marker at the top right, under the frame rate, drawn in blocks when
// the game has no glyph atlas: a red dot that blinks while the replay runs,
// two bars while it is paused, two arrows while it runs fast.
void DrawBlockMarker(bool paused, bool fast, uint32_t ticks) {
  constexpr float x = 590, y = 34;
  render::DrawRect(x - 2, y - 2, 46, 20, 0x80000000);
  if (paused) {
    render::DrawRect(x + 4, y + 1, 5, 14, 0xFFFFFFFF);
    render::DrawRect(x + 13, y + 1, 5, 14, 0xFFFFFFFF);
  } else if ((ticks / 30) % 2 == 0 || fast) {
    render::DrawRect(x + 3, y + 3, 10, 10, 0xFFE02020);
  }
  if (fast) {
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

// The marker that says a replay is being watched: a dark band at the top
// of the play area, right of the score panel and clear of the right edge
// where the enemies come in, with the word in the large text and the state
// beside it (the blinking dot, PAUSED, or x4 while it runs fast). It is part
// of the 640 by 480 frame, so it grows with the window like everything else.
void DrawReplayMarker(bool paused, bool fast, uint32_t ticks) {
  if (!render::HasGlyphAtlas()) {
    DrawBlockMarker(paused, fast, ticks);
    return;
  }
  constexpr float left = 320, top = 6, width = 190, height = 30;
  render::DrawRect(left, top, width, height, 0xA0000000);
  render::DrawRect(left, top + height - 2, width, 2, 0xFFE02020);
  if (!paused && !fast && (ticks / 30) % 2 == 0) render::DrawRect(left + 10, top + 10, 10, 10, 0xFFE02020);
  render::DrawText("REPLAY", left + 28, top + 3, render::TextSize::kLarge, 0xFFFFFFFF);
  const char* state = paused ? "PAUSED" : (fast ? "\u00D74" : "");
  render::DrawText(state, left + width - 8, top + 8, render::TextSize::kSmall, 0xFFFFE090,
                   render::TextAlign::kRight);
}


}  // namespace

platform::Status WatchedReplay::Load(const std::string& path) {
  std::string bytes;
  if (const platform::Status read = ReadReplayFile(path, bytes); !read.Ok())
    return platform::Status::Fail(path + ": " + read.Why());
  if (const platform::Status parsed = ParseReplay(bytes, replay_); !parsed.Ok())
    return platform::Status::Fail(path + ": " + parsed.Why());
  loaded_ = true;
  return {};
}

std::string WatchedReplay::OtherRulesMessage() const {
  return "the replay was recorded with other rules (game " + replay_.game_version + "; stage " +
         std::to_string(replay_.stage) + "'s script or the game's rules differ in this game, " +
         platform::GameVersion() + "), so it cannot be played back";
}

bool WatchedReplay::RulesMatch(std::string_view script_bytes) const {
  return replay_.rules_digest == RulesDigestOfScript(replay_.stage, script_bytes);
}

bool WatchedReplay::Begin() {
  begun_ = true;
  if (replay_.rules_digest != RulesDigestOfStage(replay_.stage)) {
    std::fprintf(stderr, "project-krv: %s\n", OtherRulesMessage().c_str());
    return false;
  }
  playback_ = std::make_unique<ReplayPlayback>(replay_);
  picture_copy_ = std::make_unique<world::World>();
  return true;
}

void WatchedReplay::Start(world::World& w, script::PlayScript& script) {
  watching_ = true;
  paused_ = false;
  playback_->Start(w, script);
}

world::PlayRequest WatchedReplay::Update(world::World& w, script::PlayScript& script, platform::InputHandOver& input,
                                         render::SceneCounters& counters) {
  // The watcher's keys; the world reads the recording.
  const platform::InputRow& row = platform::TakeRows(input).rows[0];
  if (row.held[kButtonPause] != 0 && row.previous[kButtonPause] == 0) {
    paused_ = !paused_;
    // Where the watcher is, for a screenshot or a bug report.
    if (paused_) std::fprintf(stderr, "replay paused after frame %u of %u\n", playback_->Frame(), replay_.frames);
  }
  fast_ = row.held[kButtonFast] != 0;
  if (paused_) return world::PlayRequest::kNone;
  ReplayPlayback& playback = *playback_;
  const int steps = fast_ ? kFastForwardSpeed : 1;
  for (int k = 0; k < steps; ++k) {
    if (playback.Done()) return world::PlayRequest::kLeave;
    const world::PlayRequest request = playback.Step(w, script, counters);
    // The play's own end, as the recording had it, ends the watching.
    if (request == world::PlayRequest::kLeave) return request;
  }
  return playback.Done() ? world::PlayRequest::kLeave : world::PlayRequest::kNone;
}

void WatchedReplay::Draw(world::World& w, int32_t /*pacing_mode*/, render::SceneCounters& counters) {
  ReplayPlayback& playback = *playback_;
  const int32_t pacing = replay_.pacing_mode;
  if (playback.PictureBeforeNext() && pictured_frame_ != playback.Frame()) {
    render::DrawGameScene(w, pacing, counters);
    playback.NotePictureDrawn();
    pictured_frame_ = playback.Frame();
  } else {
    world::World& copy = *picture_copy_;
    copy = w;
    render::DrawGameScene(copy, pacing, counters);
  }
  ++marker_ticks_;
  DrawReplayMarker(paused_, fast_, marker_ticks_);
}

void WatchedReplay::PauseFromOutside(world::World& /*w*/) { paused_ = true; }

void WatchedReplay::Leave(const world::World& /*w*/) {
  if (!watching_) return;
  watching_ = false;
  if (const ReplayMismatch* m = playback_->FirstMismatch()) {
    std::fprintf(stderr, "project-krv: the replay played differently from its recording from frame %u on (first in %s)\n",
                 m->frame, m->part.c_str());
  }
}

}  // namespace replay
