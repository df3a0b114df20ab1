#include "replay/practice.h"

#include <memory>

#include "platform/plain_file.h"
#include "render/game_scene.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "world/companion.h"
#include "world/enemies.h"
#include "world/play.h"
#include "world/player.h"

namespace replay {

std::string RouteFile(int stage) { return "route_stage" + std::to_string(stage) + ".krvr"; }

uint32_t PracticeFrame(uint32_t boss_frame, screens::PracticePoint point) {
  switch (point) {
    case screens::PracticePoint::kStart: return 0;
    case screens::PracticePoint::kMiddle: return boss_frame / 2;
    case screens::PracticePoint::kBoss: return boss_frame > kBossLeadFrames ? boss_frame - kBossLeadFrames : 0;
  }
  return 0;
}

platform::Status PreparePractice(int stage, screens::PracticePoint point, int32_t start_lives, bool two_controllers,
                                 PracticeStart& out) {
  const std::string file = RouteFile(stage);
  std::string bytes;
  if (const platform::Status read = ReadReplayFile(file, bytes); !read.Ok())
    return platform::Status::Fail(file + ": " + read.Why());
  const auto read = std::make_unique<Replay>();  // its start's script table is large: not for the stack
  const Replay& route = *read;
  if (const platform::Status parsed = ParseReplay(bytes, *read); !parsed.Ok())
    return platform::Status::Fail(file + ": " + parsed.Why());
  if (route.stage != stage || route.from_world) return platform::Status::Fail(file + ": not a whole play of stage " + std::to_string(stage));
  if (route.rules_digest != RulesDigestOfStage(stage))
    return platform::Status::Fail(file + ": recorded with other rules (the stage's script changed since)");

  const world::SilencedSounds quiet;  // heard by nobody
  auto w = std::make_unique<world::World>();
  auto script = std::make_unique<script::PlayScript>();
  render::SceneCounters counters;  // of pictures nobody sees
  // Once to the boss, to know where the points are; then to the point.
  uint32_t boss_frame = 0;
  {
    ReplayPlayback playback(route);
    playback.Start(*w, *script);
    while (!playback.Done() && !world::HasBoss(*w)) (void)playback.Step(*w, *script, counters);
    if (!world::HasBoss(*w)) return platform::Status::Fail(file + ": its boss never comes");
    boss_frame = playback.Frame();
  }
  const uint32_t target = PracticeFrame(boss_frame, point);
  ReplayPlayback playback(route);
  playback.Start(*w, *script);
  while (playback.Frame() < target && !playback.Done()) (void)playback.Step(*w, *script, counters);
  if (playback.FirstMismatch() != nullptr)
    return platform::Status::Fail(file + ": it does not play as it was recorded");

  // The player's part as a fresh play of the options makes it.
  // The whole craft and companion records, not only what a start resets: a
  // full gauge's flash, the slow motion's release or the companion's chain
  // the route had there are the route's, not the player's.
  auto fresh = std::make_unique<world::World>(*w);  // a whole world: not for the stack
  fresh->player = world::Player{};
  fresh->companion = world::Companion{};
  world::ResetPlayerForPlay(*fresh, start_lives);
  world::ResetCompanion(*fresh);
  w->player = fresh->player;
  w->companion = fresh->companion;
  world::SetSlowMotion(*w, false);
  w->play.state = world::kPlaying;
  w->play.end_timer = 0;
  w->play.pause_hold = 0;
  world::SetTwoControllerMode(*w, two_controllers);
  out.from.world = *w;
  out.from.table = script->table;
  out.route_frame = target;
  out.boss_frame = boss_frame;
  return {};
}

}  // namespace replay
