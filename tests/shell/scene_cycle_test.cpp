// The scene cycle frame by frame through the scene manager: which scene's
// update runs in the frame of a switch, and the order of texture releases,
// texture loads and music commands at every switch of credits, menu, play and
// back to the credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_headless.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "render/recording_device.h"
#include "shell/options.h"
#include "shell/scenes.h"
#include "world/play.h"

namespace {

using platform::headless::Key;

class SceneCycle : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    ASSERT_TRUE(platform::InitInput());
    platform::headless::ReleaseAllKeys();
    shell::ResetOptions();
    render::SetDevice(render::CreateRecordingDevice());
    device_ = render::GetRecordingDevice();
    device_->SetAcceptAnyTexture(true);
    shell::InitScenes();
    device_->ClearCalls();
    platform::headless::TakeMusicCommands();
  }
  void TearDown() override {
    shell::ReleaseScenes();
    render::ReleaseDevice();
    platform::headless::ReleaseAllKeys();
    platform::ShutdownInput();
    shell::ResetOptions();
  }

  // One logic frame with Z held or not; returns what it did to textures and
  // music, in order: "-file" a release, "+file" a load, "music:CMD".
  std::vector<std::string> Frame(bool z) {
    platform::headless::SetKey(Key::Z, z);
    shell::UpdateScene();
    std::vector<std::string> out;
    for (const render::RecordedCall& c : device_->Calls()) {
      if (c.kind == render::CallKind::CreateTexture) out.push_back("+" + c.text);
      if (c.kind == render::CallKind::ReleaseTexture) out.push_back("-" + c.text);
    }
    device_->ClearCalls();
    for (const std::string& m : platform::headless::TakeMusicCommands()) out.push_back("music:" + m);
    return out;
  }

  static std::vector<std::string> Loads(int digit) {
    const std::string d = std::to_string(digit);
    return {"+system.dds", "+system2.dds", "+back.dds",      "+enemy.dds", "+boss" + d + ".dds",
            "+boss" + d + "+.dds", "+boss" + d + "c.dds", "+chapter" + d + ".dds", "+effect.dds"};
  }
  static std::vector<std::string> Releases(int digit) {
    const std::string d = std::to_string(digit);
    return {"-system.dds", "-system2.dds", "-back.dds",      "-enemy.dds", "-boss" + d + ".dds",
            "-boss" + d + "+.dds", "-boss" + d + "c.dds", "-effect.dds", "-chapter" + d + ".dds"};
  }
  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  world::World& w() { return shell::GameWorld(); }
  render::RecordingDevice* device_ = nullptr;
};

TEST_F(SceneCycle, EverySwitchKeepsItsOrderAndItsFrame) {
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneCredits);

  // A press on the credits: the stage-0 backdrop starts with the stage-1
  // pictures, and the menu's first update runs in the same frame (it keeps the
  // backdrop play in the backdrop state).
  EXPECT_EQ(Frame(true), Loads(1));
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneMenu);
  EXPECT_EQ(w().play.stage, 0);
  EXPECT_EQ(w().play.state, world::kBackdrop);

  // Z is still held: no new press, the menu stays.
  EXPECT_TRUE(Frame(true).empty());
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneMenu);

  // A press in the menu starts stage 1; the play's first update runs in the
  // same frame and polls the held button into the world.
  EXPECT_EQ(Frame(true), Join(Releases(1), Loads(1)));
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneGame);
  EXPECT_EQ(w().play.stage, 1);
  EXPECT_EQ(w().play.state, world::kPlaying);
  EXPECT_EQ(w().input.rows[0].held[0], 1);
  EXPECT_EQ(shell::GetOptions().games_started, 1);

  // The stage is cleared; the ending runs until the timer lets it go, and
  // the frame that ends the play releases the pictures and then stops the
  // music, leaving the credits to start with the next frame.
  world::SetStageClear(w());
  int frames = 0;
  std::vector<std::string> last;
  while (shell::GetSceneId() == shell::kSceneGame && frames < 1000) {
    last = Frame(false);
    ++frames;
  }
  EXPECT_EQ(frames, 601);
  EXPECT_EQ(last, Join(Releases(1), {"music:stop", "music:close"}));
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneCredits);
  EXPECT_EQ(w().play.state, world::kStageClear);  // the credits' update did not touch the play

  // And round again: the next press on the credits reaches the menu.
  EXPECT_EQ(Frame(true), Loads(1));
  EXPECT_EQ(shell::GetSceneId(), shell::kSceneMenu);
}

}  // namespace
