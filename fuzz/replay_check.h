#pragma once
// What the replay targets check of bytes read as a replay file: an accepted
// replay reads back the same once written again, and plays back for up to
// 3000 frames with the game's own stage scripts (the play loads its stage's
// file by name), the world's invariants checked after every frame.
#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/music_headless.h"
#include "platform/sound_headless.h"
#include "script/hooks.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "world/invariants.h"

namespace krv_fuzz {



inline constexpr uint32_t kMostFrames = 3000;

// A folder holding the game's stage scripts.
inline const std::filesystem::path& ScriptFolder() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = krv_fuzz::ScratchRoot() / "replay";
    std::filesystem::create_directories(d);
    for (const char* name : {"stage0.txt", "stage1.txt", "stage2.txt", "stage3.txt"})
      std::filesystem::copy_file(std::filesystem::path(KRV_SOURCE_DIR) / "data" / name, d / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

inline void PlayBack(const replay::Replay& recording) {
  static world::World w;
  static script::PlayScript script;
  render::SceneCounters counters;
  replay::ReplayPlayback playback(recording);
  {
    const krv_fuzz::InScratch here(ScriptFolder());
    playback.Start(w, script);
  }
  const world::InvariantContext context{.start_lives = recording.start_lives};
  platform::Status kept = world::CheckWorldInvariants(w, context);
  krv_fuzz::Require(kept.Ok(), "after the start: " + kept.Why());
  while (!playback.Done() && playback.Frame() < kMostFrames) {
    const world::PlayRequest request = playback.Step(w, script, counters);
    kept = world::CheckWorldInvariants(w, context);
    if (!kept.Ok()) krv_fuzz::Broken("frame " + std::to_string(playback.Frame()) + ": " + kept.Why());
    if (request == world::PlayRequest::kLeave) break;
  }
  (void)platform::headless::TakeStartedSounds();
  (void)platform::headless::TakeMusicCommands();
}

inline bool Same(const replay::Replay& a, const replay::Replay& b) {
  return a.game_version == b.game_version && a.rules_digest == b.rules_digest && a.stage == b.stage &&
         a.start_lives == b.start_lives && a.pacing_mode == b.pacing_mode && a.two_controllers == b.two_controllers &&
         a.clock == b.clock && a.start_random == b.start_random && a.frames == b.frames &&
         a.final_score == b.final_score && a.final_state == b.final_state && a.started_utc == b.started_utc &&
         a.from_world == b.from_world && a.start == b.start && a.outside_pauses == b.outside_pauses &&
         a.rows == b.rows &&
         a.drawn == b.drawn && a.checks == b.checks;
}

inline void ReadReplay(const std::string& bytes) {
  static replay::Replay recording;
  if (const platform::Status parsed = replay::ParseReplay(bytes, recording); !parsed.Ok()) {
    krv_fuzz::Require(replay::ReplayErrorOf(parsed) != replay::ReplayError::kNone &&
                          parsed.Why().rfind(replay::DescribeReplayError(replay::ReplayErrorOf(parsed)), 0) == 0,
                      "a refusal without its kind");
    return;
  }
  krv_fuzz::Require(recording.rows.size() == recording.frames && recording.drawn.size() == recording.frames,
                    "a frame count the lists do not have");
  // What was read, written again, reads back the same (the bytes may differ:
  // a varint can be written longer than need be).
  static replay::Replay again;
  krv_fuzz::Require(replay::ParseReplay(replay::EncodeReplay(recording), again).Ok(),
                    "an accepted replay that cannot be read once written again");
  krv_fuzz::Require(Same(recording, again), "an accepted replay that reads back otherwise once written again");
  PlayBack(recording);
}

}  // namespace krv_fuzz
