/*
 * Plays a stored replay back in slices and settles on a verdict. Begin decides missing, unreadable
 * or other-rules files at once; otherwise Step advances the playback until it ends or mismatches,
 * and does nothing once the state is decided.
 */
#include "replay/record_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/plain_file.h"
#include "render/game_scene.h"
#include "script/hooks.h"

namespace replay {
RecordCheck::RecordCheck() = default;
RecordCheck::~RecordCheck() = default;

void RecordCheck::Begin(const std::string& path) {
  path_ = path;
  // Dropped before replay_ is parsed over, since the playback was built from it.
  playback_.reset();
  started_ = false;
  struct stat info;
  // Only a path that does not exist counts as missing; other errors go on to the read and end as
  // failed.
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
    state_ = RecordCheckState::kMissing;
    return;
  }
  std::string bytes;
  if (!ReadReplayFile(path, bytes).Ok() || !ParseReplay(bytes, replay_).Ok()) {
    state_ = RecordCheckState::kFailed;
    return;
  }
  if (replay_.rules_digest != RulesDigestOfStage(replay_.stage)) {
    state_ = RecordCheckState::kOtherRules;
    return;
  }
  if (!world_) world_ = std::make_unique<world::World>();
  if (!script_) script_ = std::make_unique<script::PlayScript>();
  playback_ = std::make_unique<ReplayPlayback>(replay_);
  state_ = RecordCheckState::kRunning;
}

void RecordCheck::Step(int updates) {
  if (state_ != RecordCheckState::kRunning) return;
  const world::SilencedSounds quiet;  // heard by nobody
  if (!started_) {
    playback_->Start(*world_, *script_);
    started_ = true;
  }
  for (int i = 0; i < updates && !playback_->Done() && playback_->FirstMismatch() == nullptr; ++i)
    (void)playback_->Step(*world_, *script_, counters_);
  // Tested before Done, so a mismatch on the last update fails the check.
  if (playback_->FirstMismatch() != nullptr) state_ = RecordCheckState::kFailed;
  else if (playback_->Done()) state_ = RecordCheckState::kPassed;
}

}  // namespace replay
