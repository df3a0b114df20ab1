// Watching a replay through the whole game (the game's --replay): the start
// goes straight into the recorded play, the world takes the recording's rows
// whatever the keyboard holds, the watcher's P pauses and resumes, and the
// window losing the focus pauses the watching, not the world (the world
// keeps to its recording, so the play still matches it afterwards).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock_headless.h"
#include "platform/input_headless.h"
#include "platform/music_headless.h"
#include "platform/sound_headless.h"
#include "platform/window.h"
#include "render/recording_device.h"
#include "shell/game.h"
#include "support/files.h"
#include "support/run_dir.h"
#include "world/dump.h"
#include "world/play.h"

namespace {

using platform::headless::Key;

TEST(WatchedReplay, TheGameGoesIntoTheRecordedPlayAndOnlyTheWatchingPauses) {
  platform::UseBackend(platform::Backend::Headless);
  krv_test::InTempDir here;
  auto game = std::make_unique<shell::Game>();
  const platform::Status loaded = game->watch.Load(std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_clear.krvr");
  ASSERT_TRUE(loaded.Ok()) << loaded.Why();

  struct Seen {
    shell::SceneId scene;
    int32_t state;
    uint64_t hash;
  };
  std::vector<Seen> seen;
  shell::GameServices services;
  services.archive = krv_test::kRunArchive.c_str();
  services.create_device = [](std::unique_ptr<render::Device>& d) {
    d = render::CreateRecordingDevice();
    return platform::Status{};
  };
  services.before_pass = [] { platform::headless::AdvanceClock(17); };
  services.before_update = [&] {
    const size_t n = seen.size();
    platform::headless::SetKey(Key::X, true);  // the player's keys reach no world
    platform::headless::SetKey(Key::Up, n % 7 < 3);
    platform::headless::SetKey(Key::P, n == 40);  // resumes after the focus loss
    if (n == 20) platform::PostEvent(platform::WindowEvent::WindowFocusLost);
    return n < 60;
  };
  services.after_update = [&] {
    seen.push_back({game->scene, game->world.play.state, world::HashWorld(game->world)});
  };
  ASSERT_EQ(shell::RunGame(*game, services), shell::RunResult::Ran);
  platform::headless::ReleaseAllKeys();
  (void)platform::headless::TakeStartedSounds();
  (void)platform::headless::TakeMusicCommands();

  ASSERT_EQ(seen.size(), 60u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.scene, shell::kSceneGame);
    EXPECT_EQ(s.state, world::kPlaying) << "the world is never paused by the watcher";
  }
  // The event is handled in the pass after the update that posted it; from
  // then until P the world stands still, and after P it moves on.
  EXPECT_NE(seen[5].hash, seen[10].hash);
  for (size_t i = 23; i < 40; ++i) EXPECT_EQ(seen[i].hash, seen[22].hash) << i;
  EXPECT_NE(seen[45].hash, seen[40].hash);
}

}  // namespace
