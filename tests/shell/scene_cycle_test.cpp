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
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "render/recording_device.h"
#include "screens/front_state.h"
#include "screens/option_screen.h"
#include "screens/rank_screen.h"
#include "shell/option_file.h"
#include "shell/scenes.h"
#include "world/play.h"

namespace {

using platform::headless::Key;

class SceneCycle : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    ASSERT_TRUE(platform::InitInput().Ok());
    platform::headless::ReleaseAllKeys();
    shell::ResetOptions(game_.settings.options);
    render::SetDevice(render::CreateRecordingDevice());
    device_ = render::GetRecordingDevice();
    device_->SetAcceptAnyTexture(true);
    shell::InitScenes(game_);
    device_->ClearCalls();
    platform::headless::TakeMusicCommands();
    platform::headless::TakeStartedSounds();
  }
  void TearDown() override {
    shell::ReleaseScenes();
    render::ReleaseDevice();
    platform::headless::ReleaseAllKeys();
    platform::ShutdownInput();
    shell::ResetOptions(game_.settings.options);
  }

  // One logic frame with Z held or not; returns what it did to textures,
  // music and sound, in order: "-file" a release, "+file" a load,
  // "music:CMD", "sound:ID".
  std::vector<std::string> Frame(bool z) {
    platform::headless::SetKey(Key::Z, z);
    shell::UpdateScene(game_);
    return Took();
  }
  // One drawn frame.
  std::vector<std::string> Draw() {
    shell::DrawScene(game_);
    return Took();
  }
  std::vector<std::string> Took() {
    std::vector<std::string> out;
    for (const render::RecordedCall& c : device_->Calls()) {
      if (c.kind == render::CallKind::CreateTexture) out.push_back("+" + c.text);
      if (c.kind == render::CallKind::ReleaseTexture) out.push_back("-" + c.text);
    }
    device_->ClearCalls();
    for (const std::string& m : platform::headless::TakeMusicCommands()) out.push_back("music:" + m);
    for (int id : platform::headless::TakeStartedSounds()) out.push_back("sound:" + std::to_string(id));
    return out;
  }
  // Frames with nothing to report, while the scene stays.
  void QuietFrames(int count, bool z, int32_t scene) {
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Frame(z).empty());
      EXPECT_EQ(game_.scene, scene);
    }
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
  static const std::vector<std::string>& TitleLoads() {
    static const std::vector<std::string> v = {"+title.dds", "+titlec.dds", "+menu.dds", "+option.dds",
                                               "+option2.dds"};
    return v;
  }
  static const std::vector<std::string>& TitleReleases() {
    static const std::vector<std::string> v = {"-title.dds", "-titlec.dds", "-menu.dds", "-option.dds",
                                               "-option2.dds"};
    return v;
  }
  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // Ten better plays of every stage: no play of the test enters the records.
  void SeedBetterPlays() {
    for (auto& list : game_.records.progress.records) list.assign(10, screens::RecordEntry{.score = 1 << 30});
  }
  // From the credits into a play of stage 1 (the main menu's first item).
  void IntoStage1() {
    (void)Frame(true);
    (void)Frame(false);
    (void)Frame(true);
    for (int i = 0; i < 30; ++i) (void)Frame(false);
    (void)Frame(true);
    ASSERT_EQ(game_.scene, shell::kSceneGame);
  }

  world::World& w() { return game_.world; }
  shell::Game game_;
  render::RecordingDevice* device_ = nullptr;
};

TEST_F(SceneCycle, EverySwitchKeepsItsOrderAndItsFrame) {
  SeedBetterPlays();  // the rank screen has a test of its own below
  // A press on the very first frame of the credits: the credit picture and the
  // title set go, the stage-0 backdrop starts with the stage-1 pictures, the
  // title set comes back (fourteen files), and the menu's first update runs
  // in the same frame (it keeps the backdrop play in the backdrop state).
  EXPECT_EQ(Frame(true), Join(Join({"-credit.dds"}, TitleReleases()), Join(Loads(1), TitleLoads())));
  EXPECT_EQ(game_.scene, shell::kSceneMenu);
  EXPECT_EQ(w().play.stage, 0);
  EXPECT_EQ(w().play.state, world::kBackdrop);
  EXPECT_EQ(game_.front.menu_state, screens::kMenuTitle);

  // Z is still held: no new press, the title stays. A new press opens the
  // main menu with the click.
  QuietFrames(2, true, shell::kSceneMenu);
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(Frame(true), std::vector<std::string>{"sound:15"});
  EXPECT_EQ(game_.front.menu_state, screens::kMenuMain);

  // The main menu ignores every press for 30 frames, then stage 1 starts on
  // the 31st: nine files, and the play's first update runs in the same frame
  // and polls the held button into the world.
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Frame(i % 2 == 0).empty());
  }
  EXPECT_EQ(Frame(true), Join(Join(Join(Releases(1), TitleReleases()), Loads(1)), {"sound:15"}));
  EXPECT_EQ(game_.scene, shell::kSceneGame);
  EXPECT_EQ(w().play.stage, 1);
  EXPECT_EQ(w().play.state, world::kPlaying);
  EXPECT_EQ(w().input.rows[0].held[0], 1);
  EXPECT_EQ(game_.settings.options.games_started, 1);

  // The stage is cleared; the ending runs until the timer lets it go, and
  // the frame that ends the play releases the pictures, loads the credit
  // picture and then stops the music, leaving the credits to start with the
  // next frame. Z is held all along.
  world::SetStageClear(w());
  int frames = 0;
  std::vector<std::string> last;
  while (game_.scene == shell::kSceneGame && frames < 1000) {
    last = Frame(true);
    ++frames;
  }
  EXPECT_EQ(frames, 601);
  EXPECT_EQ(last, Join(Releases(1), {"+credit.dds", "music:stop", "music:close"}));
  EXPECT_EQ(game_.scene, shell::kSceneCredits);
  EXPECT_EQ(w().play.state, world::kStageClear);  // the credits' update did not touch the play
  EXPECT_EQ(game_.front.credit_timer, 0);

  // Z held from the play's end is no press: the credits stay. A new press
  // goes round again into the menu.
  QuietFrames(5, true, shell::kSceneCredits);
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(Frame(true), Join({"-credit.dds"}, Join(Loads(1), TitleLoads())));
  EXPECT_EQ(game_.scene, shell::kSceneMenu);
  EXPECT_EQ(game_.settings.options.games_started, 1);  // the backdrop play does not count
}

TEST_F(SceneCycle, TheCreditsEndFromTheirDrawAfter240Pictures) {
  for (int n = 1; n <= 240; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(game_.scene, shell::kSceneCredits);
  }
  // The 241st draws no credit picture: the switch comes in the middle of the
  // draw, and the menu draws its first picture in the same frame.
  EXPECT_EQ(Draw(), Join(Join({"-credit.dds"}, TitleReleases()), Join(Loads(1), TitleLoads())));
  EXPECT_EQ(game_.scene, shell::kSceneMenu);
  EXPECT_EQ(game_.front.title_wobble, 0.052359868f);  // the title drew once
}

TEST_F(SceneCycle, StartUpTexturesTakeTheDefaultColourAndTheSwitchesTheOptionRead) {
  // As at start-up: the first scene's textures, then the options read from
  // the file (here 16-bit colour).
  shell::ReleaseScenes();
  shell::InitScenes(game_);
  game_.settings.options.true_color = 0;
  auto formats = [this] {
    std::vector<std::string> out;
    for (const render::RecordedCall& c : device_->Calls())
      if (c.kind == render::CallKind::CreateTexture) out.push_back(c.text + ":" + std::to_string(c.value));
    device_->ClearCalls();
    return out;
  };
  EXPECT_EQ(formats(), (std::vector<std::string>{"credit.dds:20", "title.dds:21", "titlec.dds:21", "menu.dds:26",
                                                 "option.dds:26", "option2.dds:26"}));
  platform::headless::SetKey(Key::Z, true);
  shell::UpdateScene(game_);
  EXPECT_EQ(formats(), (std::vector<std::string>{"system.dds:26", "system2.dds:26", "back.dds:26",
                                                 "enemy.dds:26", "boss1.dds:26", "boss1+.dds:26",
                                                 "boss1c.dds:26", "chapter1.dds:26", "effect.dds:23",
                                                 "title.dds:26", "titlec.dds:26", "menu.dds:26",
                                                 "option.dds:26", "option2.dds:26"}));
}

// A joystick button the option screen catches goes into the settings and,
// from the next frame on, into the rows: raw button 6 then fires.
TEST_F(SceneCycle, AButtonCaughtOnTheOptionScreenIsTheRowsButtonFromTheNextFrame) {
  platform::ShutdownInput();
  platform::headless::AttachJoystick(0, true);
  ASSERT_TRUE(platform::InitInput().Ok());
  shell::SwitchScene(game_, shell::kSceneMenu);
  screens::FrontEnd& f = game_.front;
  f.menu_state = screens::kMenuOptions;
  f.option_entry_delay = 30;
  f.menu_cursor = screens::kOptionFirstButtonItem;  // logical button 0
  platform::JoystickState six;
  six.buttons[6] = 0x80;
  platform::headless::SetJoystick(0, six);
  shell::UpdateScene(game_);
  EXPECT_EQ(game_.settings.options.joy_buttons[0], 6);
  EXPECT_EQ(platform::GetJoyButton(0), 6);
  EXPECT_FALSE(platform::IsHeld(game_.input.taken, 0));  // this frame's read came first
  shell::UpdateScene(game_);
  EXPECT_TRUE(platform::IsHeld(game_.input.taken, 0));
  platform::headless::SetJoystick(0, {});
  platform::headless::AttachJoystick(0, false);
}

}  // namespace

namespace {

// A play that entered its stage's records: the frame that ends it leaves the
// game scene (pictures released, music stopped) for the rank screen, which
// loads nothing; the rank screen's end loads the credit picture, and the
// credits' first update comes with the next frame.
TEST_F(SceneCycle, APlayThatEntersTheRecordsShowsItsRankBeforeTheCredits) {
  IntoStage1();
  world::SetStageClear(w());
  std::vector<std::string> last;
  for (int frames = 0; game_.scene == shell::kSceneGame && frames < 1000; ++frames) last = Frame(true);
  EXPECT_EQ(last, Join(Releases(1), {"music:stop", "music:close"}));
  ASSERT_EQ(game_.scene, shell::kSceneRank);
  EXPECT_EQ(game_.records.rank.rank, 1);
  EXPECT_EQ(game_.records.rank.check, screens::ShelfCheck::kMissing) << "no replay was recorded";
  EXPECT_TRUE(Draw().empty());
  // Z held since the play: no press until it is let go and pressed again,
  // and none counts in the first half second.
  int frames = 1;
  for (; frames < screens::kRankScreenInputAfter; ++frames) EXPECT_TRUE(Frame(frames % 2 == 0).empty()) << frames;
  EXPECT_TRUE(Frame(false).empty());
  EXPECT_EQ(game_.scene, shell::kSceneRank);
  EXPECT_EQ(Frame(true), std::vector<std::string>{"+credit.dds"});
  EXPECT_EQ(game_.scene, shell::kSceneCredits);
  EXPECT_EQ(game_.front.credit_timer, 0);
}

}  // namespace
