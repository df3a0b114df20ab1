// The whole program in this process on the headless platform: the start-up
// failure paths, a full run with its shut-down, the window events and the
// scene cycle.
#include "shell/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"
#include "platform/input.h"
#include "platform/input_headless.h"
#include "platform/message_box.h"
#include "platform/message_box_headless.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "platform/steps.h"
#include "platform/window.h"
#include "platform/window_headless.h"
#include "render/recording_device.h"
#include "shell/archive.h"
#include "shell/archive_format.h"
#include "shell/option_file.h"
#include "shell/scenes.h"
#include "shell/settings_file.h"
#include "screens/settings_page.h"
#include "support/archive_text.h"
#include "support/files.h"
#include "world/play.h"

namespace {

using krv_test::InTempDir;
using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::Scramble;
using krv_test::WriteFile;

class GameRun : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::ClearMessageBoxes();
    WriteFile("data.prs", "pack Early1 2 one.txt 3 two.txt 2 " + Scramble("abcde"));
  }
  void TearDown() override {
    platform::headless::SetNoDisplay(false);
    platform::headless::SetNoAudioDevice(false);
    platform::headless::ReleaseAllKeys();
    platform::WindowEvent e;
    while (platform::PollEvent(e)) {
    }
    platform::headless::TakeMusicCommands();
    platform::headless::TakeStartedSounds();
  }

  // Services for a headless run that moves the clock one frame per pass and
  // ends after `frames` updates.
  shell::GameServices Services(int frames) {
    shell::GameServices s;
    s.create_device = [](std::unique_ptr<render::Device>& d) {
      d = render::CreateRecordingDevice();
      return platform::Status{};
    };
    s.before_pass = [] { platform::headless::AdvanceClock(17); };
    s.before_update = [this, frames] { return updates_ < frames; };
    s.after_update = [this] { ++updates_; };
    return s;
  }

  // Runs the game on a fresh Game, as at program start.
  shell::RunResult Run(const shell::GameServices& services) {
    game_ = std::make_unique<shell::Game>();
    return shell::RunGame(*game_, services);
  }
  shell::Game& game() { return *game_; }

  InTempDir here_;
  int updates_ = 0;
  std::unique_ptr<shell::Game> game_ = std::make_unique<shell::Game>();
};

TEST_F(GameRun, EachFailedStartShowsItsMessageAndLeavesNoFileBehind) {
  struct Case {
    const char* name;
    void (*setup)(shell::GameServices&);
    const char* text;
    const char* caption;
    const char* plain;  // the box's line in plain words under the text
  };
  const Case cases[] = {
      {"damaged archive", [](shell::GameServices&) { WriteFile("data.prs", "pack Early2 0 "); },
       "Unpackに失敗しますた。", "Project-KRV", shell::kPlainUnpackFailed},
      {"archive cut short", [](shell::GameServices&) { WriteFile("data.prs", "pack Early1 2 one.txt 3 two.txt 9 abc"); },
       "Unpackに失敗しますた。", "Project-KRV", shell::kPlainUnpackFailed},
      {"no display", [](shell::GameServices&) { platform::headless::SetNoDisplay(true); },
       "Direct3Dの作成に失敗しました", "Model", shell::kPlainVideoFailed},
      {"no device",
       [](shell::GameServices& s) {
         s.create_device = [](std::unique_ptr<render::Device>&) { return platform::Status::Fail("no device"); };
       },
       "Direct3Dの初期化に失敗しますた。", "Project-KRV", shell::kPlainDeviceFailed},
      {"no input", [](shell::GameServices& s) { s.init_input = [] { return platform::Status::Fail("no input"); }; },
       "DirectInputの初期化に失敗しますた。", "Project-KRV", shell::kPlainInputFailed},
      {"no sound", [](shell::GameServices&) { platform::headless::SetNoAudioDevice(true); },
       "DirectSoundの初期化に失敗", "WinMain",
       "No sound device could be opened. Start with --no-sound to play without sound."},
  };
  for (const Case& c : cases) {
    WriteFile("data.prs", "pack Early1 2 one.txt 3 two.txt 2 " + Scramble("abcde"));
    platform::headless::ClearMessageBoxes();
    shell::GameServices services = Services(1000);
    c.setup(services);
    const std::string before = *ReadFile("data.prs");
    EXPECT_EQ(Run(services), shell::RunResult::StartupFailed) << c.name;
    ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u) << c.name;
    EXPECT_EQ(platform::headless::MessageBoxes()[0].text, c.text) << c.name;
    EXPECT_EQ(platform::headless::MessageBoxes()[0].caption, c.caption) << c.name;
    EXPECT_EQ(platform::headless::MessageBoxes()[0].plain, c.plain) << c.name;
    EXPECT_FALSE(platform::headless::MessageBoxes()[0].over_window) << c.name;  // "no device": after the window
    // Unpacked files removed, the archive untouched, no option file written.
    EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"}) << c.name;
    EXPECT_EQ(ReadFile("data.prs"), before) << c.name;
    EXPECT_EQ(render::GetDevice(), nullptr) << c.name;
    EXPECT_EQ(updates_, 0) << c.name;
    platform::headless::SetNoDisplay(false);
    platform::headless::SetNoAudioDevice(false);
  }
}

// The steps the platform and the drawing layer report, in the words of the
// game's start-up and shut-down: the loads of each kind run together.
std::string StepGroup(const std::string& step) {
  auto starts = [&step](const char* prefix) { return step.rfind(prefix, 0) == 0; };
  if (step == "write one.txt" || step == "write two.txt") return "unpacked files in place";
  if (step == "read option.cfg") return "options read";
  if (step == "write option.cfg") return "options saved";
  if (starts("texture ")) return "textures loaded";
  if (starts("release ") && step != "release sounds") return "textures released";
  if (step == "state") return "render states";
  return step;
}

// The platform's own start-up failures, not stand-ins: the input's own
// message comes before the game's; sound and video show only the game's.
// Each box's line on standard error says why, and no box comes up over the
// window (input and sound fail after it was made).
TEST_F(GameRun, ThePlatformsOwnStartFailuresShowTheirMessagesInOrder) {
  using Box = std::pair<std::string, std::string>;
  struct Case {
    const char* name;
    void (*fail)(bool);
    std::vector<Box> boxes;  // text, caption
    std::vector<std::string> lines;  // of each box, on standard error
  };
  const Case cases[] = {
      {"input cannot start", platform::headless::SetNoInputDevices,
       {{"DirectInputの初期化に失敗", "WinMain"}, {"DirectInputの初期化に失敗しますた。", "Project-KRV"}},
       {"WinMain: DirectInputの初期化に失敗 (no input devices)\n",
        "Project-KRV: DirectInputの初期化に失敗しますた。 (no input devices)\n"}},
      {"no sound device", platform::headless::SetNoAudioDevice, {{"DirectSoundの初期化に失敗", "WinMain"}},
       {"WinMain: DirectSoundの初期化に失敗 (no audio device)\n"}},
      {"no display", platform::headless::SetNoDisplay, {{"Direct3Dの作成に失敗しました", "Model"}},
       {"Model: Direct3Dの作成に失敗しました (no display)\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::headless::ClearMessageBoxes();
    c.fail(true);
    testing::internal::CaptureStderr();
    const shell::RunResult result = Run(Services(10));
    const std::string err = testing::internal::GetCapturedStderr();
    c.fail(false);
    EXPECT_EQ(result, shell::RunResult::StartupFailed);
    std::vector<Box> shown;
    for (const auto& box : platform::headless::MessageBoxes()) {
      shown.emplace_back(box.text, box.caption);
      EXPECT_FALSE(box.over_window) << box.text;
    }
    EXPECT_EQ(shown, c.boxes);
    for (const std::string& line : c.lines) EXPECT_NE(err.find(line), std::string::npos) << line << "in\n" << err;
    EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"});
    EXPECT_EQ(updates_, 0);
  }
}

TEST_F(GameRun, AFullRunUnpacksPlaysAndShutsDownInOrder) {
  // An older option file of 20 bytes: read at start-up, replaced by 9 at the
  // very end.
  WriteFile("option.cfg", std::string("\x00\x02\x01\x00\x01\x02\x03\x04\x00", 9) + std::string(11, 'x'));
  shell::GameServices services = Services(120);
  services.create_device = [](std::unique_ptr<render::Device>& device) {
    device = render::CreateRecordingDevice();
    static_cast<render::RecordingDevice*>(device.get())->SetAcceptAnyTexture(true);
    return platform::Status{};
  };
  bool files_seen = false;
  services.after_update = [this, &files_seen] {
    ++updates_;
    files_seen = ReadFile("one.txt") == "abc" && ReadFile("two.txt") == "de";
  };
  std::vector<std::string> steps;
  platform::SetStepObserver([&steps](const std::string& step) {
    std::string group = StepGroup(step);
    // What the folder holds at the steps where it matters.
    if (group == "video up") {
      EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "one.txt", "option.cfg", "two.txt"}));
    }
    if (group == "sleep 1000") {
      EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "option.cfg"}));
    }
    if (group == "cursor shown") {
      EXPECT_EQ(ReadFile("option.cfg")->size(), 20u);
    }
    if (steps.empty() || steps.back() != group) steps.push_back(group);
  });
  const uint64_t slept = platform::headless::SleptMs();
  EXPECT_EQ(Run(services), shell::RunResult::Ran);
  platform::SetStepObserver({});
  EXPECT_EQ(updates_, 120);
  EXPECT_TRUE(files_seen);
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  EXPECT_GE(platform::headless::SleptMs() - slept, 1000u);  // the one-second wait
  EXPECT_EQ(render::GetDevice(), nullptr);
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "option.cfg"}));
  EXPECT_EQ(ReadFile("option.cfg"), std::string("\x00\x02\x01\x00\x01\x02\x03\x04\x00", 9));

  // Start-up up to the first frame, in the game's order: the unpack, the
  // video and its window and device, input, sound and the sound effects, the
  // cursor, the first scene's textures, the options, the fixed states.
  const auto first_frame = std::find(steps.begin(), steps.end(), "frame");
  ASSERT_NE(first_frame, steps.end());
  EXPECT_EQ(std::vector<std::string>(steps.begin(), first_frame + 1),
            (std::vector<std::string>{"read data.prs", "unpacked files in place", "video up", "window", "device",
                                      "input up", "sound up", "load sounds", "cursor hidden", "textures loaded",
                                      "options read", "render states", "frame"}));
  // Shut-down after the last frame: the unpacked files go, the one-second
  // wait, the textures, the sounds and the music, the sound device, the
  // device and the video, input, the cursor, last the options.
  const auto last_frame = std::find(steps.rbegin(), steps.rend(), "frame").base();
  EXPECT_EQ(std::vector<std::string>(last_frame, steps.end()),
            (std::vector<std::string>{"sleep 1000", "textures released", "release sounds", "sound down",
                                      "device released", "window gone", "video down", "input down", "cursor shown",
                                      "options saved"}));
}

TEST_F(GameRun, TheOptionsAreReadAfterTheFirstSceneAndSavedAtTheEnd) {
  WriteFile("option.cfg", std::string("\x01\x05\x00\x04\x03\x02\x01\x00\x07", 9));
  shell::GameServices services = Services(3);
  int pacing_seen = -1;
  services.after_update = [this, &pacing_seen] {
    ++updates_;
    pacing_seen = game().settings.options.pacing_mode;
  };
  EXPECT_EQ(Run(services), shell::RunResult::Ran);
  EXPECT_EQ(pacing_seen, 0);
  EXPECT_EQ(ReadFile("option.cfg"), std::string("\x01\x05\x00\x04\x03\x02\x01\x00\x07", 9));
}

TEST_F(GameRun, TheFirstScenesTexturesComeBeforeTheOptionsAndTheFirstSwitchFollowsThem) {
  // 16-bit colour in the file. The credit picture and the title set are
  // loaded before the file is read, so in the default 32-bit formats; the
  // press on the first frame switches to the menu with the option read.
  WriteFile("option.cfg", std::string("\x01\x02\x01\x00\x01\x02\x03\x04\x00", 9));
  shell::GameServices services = Services(1);
  services.before_update = [this] {
    platform::headless::SetKey(platform::headless::Key::Z, true);
    return updates_ < 1;
  };
  std::vector<std::string> start_up, first_switch;
  auto formats = [](const std::vector<render::RecordedCall>& calls, std::vector<std::string>& out) {
    for (const render::RecordedCall& c : calls)
      if (c.kind == render::CallKind::CreateTexture) out.push_back(c.text + ":" + std::to_string(c.value));
  };
  services.after_update = [&] {
    ++updates_;
    formats(render::GetRecordingDevice()->LastFrame(), start_up);  // up to the first picture
    formats(render::GetRecordingDevice()->Calls(), first_switch);
  };
  EXPECT_EQ(Run(services), shell::RunResult::Ran);
  EXPECT_EQ(start_up, (std::vector<std::string>{"credit.dds:20", "title.dds:21", "titlec.dds:21", "menu.dds:26",
                                                "option.dds:26", "option2.dds:26"}));
  EXPECT_EQ(first_switch, (std::vector<std::string>{"system.dds:26", "system2.dds:26", "back.dds:26",
                                                    "enemy.dds:26", "boss1.dds:26", "boss1+.dds:26",
                                                    "boss1c.dds:26", "chapter1.dds:26", "effect.dds:23",
                                                    "title.dds:26", "titlec.dds:26", "menu.dds:26",
                                                    "option.dds:26", "option2.dds:26"}));
}

TEST_F(GameRun, WindowEventsEndTheRunOrRestartTheMusic) {
  struct Case {
    const char* name;
    platform::WindowEvent event;
    bool quits;
  };
  const Case cases[] = {
      {"Escape", platform::WindowEvent::EscapeKey, true},
      {"window closed", platform::WindowEvent::Close, true},
      {"focus lost", platform::WindowEvent::FocusLost, true},
      {"focus lost in window mode", platform::WindowEvent::WindowFocusLost, false},
      {"music stopped", platform::WindowEvent::MusicStopped, false},
      {"anything else", platform::WindowEvent::Other, false},
  };
  for (const Case& c : cases) {
    updates_ = 0;
    platform::headless::TakeMusicCommands();
    shell::GameServices services = Services(10);
    // The event arrives after the fifth frame.
    services.after_update = [this, &c] {
      if (++updates_ == 5) platform::PostEvent(c.event);
    };
    EXPECT_EQ(Run(services), shell::RunResult::Ran) << c.name;
    EXPECT_EQ(updates_, c.quits ? 5 : 10) << c.name;
    EXPECT_EQ(ListDir("."), (std::vector<std::string>{"data.prs", "option.cfg"})) << c.name;
    const std::vector<std::string> music = platform::headless::TakeMusicCommands();
    const bool restarted = std::find(music.begin(), music.end(), "restart") != music.end();
    EXPECT_EQ(restarted, c.event == platform::WindowEvent::MusicStopped) << c.name;
  }
}

TEST_F(GameRun, LosingTheFocusInWindowModePausesARunningPlayOnly) {
  struct Case {
    const char* name;
    bool in_play;
    int state_before;  // the play's state when the focus goes
    int state_after;
  };
  const Case cases[] = {
      {"a running play pauses", true, world::kPlaying, world::kPaused},
      {"a paused play stays paused", true, world::kPaused, world::kPaused},
      {"game over is left alone", true, world::kGameOver, world::kGameOver},
      {"the credits go on", false, -1, -1},
  };
  for (const Case& c : cases) {
    updates_ = 0;
    shell::GameServices services = Services(12);
    int state_seen = -1;
    int scene_seen = -1;
    services.before_update = [&, this] {
      if (updates_ == 3 && c.in_play) {
        shell::StartStageDirectly(game(), 1);
        game().world.play.state = c.state_before;
      }
      if (updates_ == 6) platform::PostEvent(platform::WindowEvent::WindowFocusLost);
      return updates_ < 12;
    };
    services.after_update = [&, this] {
      if (++updates_ == 9) {  // the event is handled in the pass after the one it was posted in
        state_seen = c.in_play ? game().world.play.state : -1;
        scene_seen = game().scene;
      }
    };
    EXPECT_EQ(Run(services), shell::RunResult::Ran) << c.name;
    EXPECT_EQ(updates_, 12) << c.name;  // the game went on
    EXPECT_EQ(state_seen, c.state_after) << c.name;
    EXPECT_EQ(scene_seen, c.in_play ? shell::kSceneGame : shell::kSceneCredits) << c.name;
  }
}

TEST_F(GameRun, ButtonZLeadsFromTheCreditsThroughTheMenuIntoAPlay) {
  // Z at frame 3 leaves the credits, at frame 8 the title; the main menu then
  // takes input after its 30 entry frames, so Z at frame 39 starts stage 1.
  shell::GameServices services = Services(44);
  std::vector<int> scenes;
  std::vector<int> play_states;
  services.before_update = [this] {
    platform::headless::SetKey(platform::headless::Key::Z, updates_ == 3 || updates_ == 8 || updates_ == 39);
    return updates_ < 44;
  };
  services.after_update = [&] {
    ++updates_;
    scenes.push_back(game().scene);
    play_states.push_back(game().world.play.state);
  };
  EXPECT_EQ(Run(services), shell::RunResult::Ran);
  std::vector<int> expected(44, 2);
  for (int i = 0; i < 3; ++i) expected[i] = 0;
  for (int i = 39; i < 44; ++i) expected[i] = 1;
  EXPECT_EQ(scenes, expected);
  // The frame of the hand-over to the menu already ran the menu's update,
  // which keeps the stage-0 play in the backdrop state.
  EXPECT_EQ(play_states[3], world::kBackdrop);
  EXPECT_EQ(game().world.play.stage, 1);
  EXPECT_EQ(play_states[39], world::kPlaying);
  // One play started from the menu; saved with the options.
  EXPECT_EQ(ReadFile("option.cfg")->at(8), '\x01');
}

// Without sound (--no-sound, or "sound = off" in settings.cfg) a machine
// with no sound device starts: no box, the sound's start-up steps left out,
// and the play runs as it runs with sound.
TEST_F(GameRun, WithoutSoundTheGameStartsWithNoSoundDeviceAndPlaysAsUsual) {
  auto run = [this](bool no_device, void (*silence)(shell::GameSettings&), std::vector<std::string>& steps) {
    platform::headless::SetNoAudioDevice(no_device);
    platform::headless::SetClock(0);
    platform::headless::ClearMessageBoxes();
    updates_ = 0;
    shell::GameServices services = Services(60);
    services.before_update = [this] {
      platform::headless::SetKey(platform::headless::Key::Z, updates_ == 3 || updates_ == 8 || updates_ == 39 || updates_ > 45);
      return updates_ < 60;
    };
    steps.clear();
    platform::SetStepObserver([&steps](const std::string& step) { steps.push_back(step); });
    game_ = std::make_unique<shell::Game>();
    silence(game_->settings);
    const shell::RunResult result = shell::RunGame(*game_, services);
    platform::SetStepObserver({});
    return result;
  };
  auto has = [](const std::vector<std::string>& steps, const char* step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  };
  std::vector<std::string> steps;
  ASSERT_EQ(run(false, [](shell::GameSettings&) {}, steps), shell::RunResult::Ran);
  EXPECT_TRUE(has(steps, "sound up"));
  const world::World with_sound = game().world;
  ASSERT_EQ(with_sound.play.stage, 1);

  struct Case {
    const char* name;
    void (*silence)(shell::GameSettings&);
  } cases[] = {
      {"--no-sound", [](shell::GameSettings& s) { s.run.no_sound = true; }},
      {"sound = off", [](shell::GameSettings& s) { s.saved.sound = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(true, c.silence, steps), shell::RunResult::Ran);
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
    for (const char* step : {"sound up", "load sounds", "release sounds", "sound down"}) EXPECT_FALSE(has(steps, step)) << step;
    EXPECT_TRUE(game().world == with_sound) << "the play runs as it does with sound";
  }
  // Without either, the same machine refuses to start, as its rules say.
  EXPECT_EQ(run(true, [](shell::GameSettings&) {}, steps), shell::RunResult::StartupFailed);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
}

// The settings page: from the option screen by right, a volume changed and
// applied at once, the fire key moved to Return by pressing it (the key map
// follows from the next read), Escape refused as a key, and settings.cfg
// written when the page is left by throw.
TEST_F(GameRun, TheSettingsPageChangesAVolumeAndAKeyAndWritesTheFile) {
  using platform::headless::Key;
  platform::ResetKeyboardKeys();
  shell::GameServices services = Services(400);
  int phase = 0, music_at_once = -1, fire_after_bind = -1;
  std::string refused;
  services.before_update = [&] {
    platform::headless::ReleaseAllKeys();
    const int f = updates_;
    const shell::Game& g = game();
    const screens::SettingsPage& page = g.records.hub.settings;
    switch (phase) {
      case 0:  // credits, title, main menu: up to OPTIONS, fire
        if (f == 3 || f == 8 || f == 41) platform::headless::SetKey(Key::Z, true);
        if (f == 39) platform::headless::SetKey(Key::Up, true);
        if (g.front.menu_state == screens::kMenuOptions) phase = 1;
        break;
      case 1:  // the option screen: right opens the page
        if (f % 2 == 0) platform::headless::SetKey(Key::Right, true);
        if (g.front.menu_state == screens::kMenuSettings && page.entry_delay >= 30) phase = 2;
        break;
      case 2:  // the music volume one step down
        platform::headless::SetKey(Key::Left, true);
        if (g.settings.saved.music_volume != 100) {
          music_at_once = g.settings.saved.music_volume;
          phase = 3;
        }
        break;
      case 3:  // up to the fire key's item (wrapping round), then fire
        if (page.cursor != screens::kSettingsFirstKeyItem + 4) platform::headless::SetKey(Key::Up, true);
        else if (f % 2 == 0) platform::headless::SetKey(Key::Z, true);
        if (page.capturing) phase = 4;
        break;
      case 4:  // Escape would end the game: offered as a key it is refused
        platform::headless::PressNamedKey("Escape");
        phase = 5;
        break;
      case 5:
        if (refused.empty()) refused = page.notice;
        if (f % 2 == 0) platform::headless::SetKey(Key::Z, true);
        if (page.capturing) phase = 6;
        break;
      case 6:
        platform::headless::PressNamedKey("Return");
        phase = 7;
        break;
      case 7:
        fire_after_bind = std::string(platform::KeyboardKeyName(4)) == "Return" ? 1 : 0;
        if (f % 2 == 0) platform::headless::SetKey(Key::C, true);  // throw: back
        if (g.front.menu_state == screens::kMenuOptions) phase = 8;
        break;
      default:
        return false;
    }
    return updates_ < 400;
  };
  ASSERT_EQ(Run(services), shell::RunResult::Ran);
  EXPECT_EQ(phase, 8);
  EXPECT_EQ(music_at_once, 90);
  EXPECT_EQ(refused, "Escape always ends the game: not bound");
  EXPECT_EQ(fire_after_bind, 1);
  std::vector<std::string> notes;
  shell::Settings read;
  const std::optional<std::string> file = ReadFile(shell::kSettingsFile);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(shell::ParseSettings(*file, read, platform::IsBindableKeyName, notes), 0);
  EXPECT_EQ(read.music_volume, 90);
  EXPECT_EQ(read.effects_volume, 100);
  EXPECT_EQ(read.keys[4], "Return");
  EXPECT_EQ(read.keys[0], "Left");
  platform::ResetKeyboardKeys();
}

class SceneSwitch : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Headless);
    shell::ResetOptions(game_.settings.options);
    render::SetDevice(render::CreateRecordingDevice());
    device_ = render::GetRecordingDevice();
    device_->SetAcceptAnyTexture(true);
    shell::InitScenes(game_);
    platform::headless::TakeMusicCommands();
  }
  void TearDown() override {
    shell::ReleaseScenes();
    render::ReleaseDevice();
    shell::ResetOptions(game_.settings.options);
  }
  // "file:format" for each texture made since the last call, and "-file" for
  // each one released.
  std::vector<std::string> TextureCalls() {
    std::vector<std::string> out;
    for (const render::RecordedCall& c : device_->Calls()) {
      if (c.kind == render::CallKind::CreateTexture) out.push_back(c.text + ":" + std::to_string(c.value));
      if (c.kind == render::CallKind::ReleaseTexture) out.push_back("-" + c.text);
    }
    device_->ClearCalls();
    return out;
  }
  render::RecordingDevice* device_ = nullptr;
  shell::Game game_;
};

TEST_F(SceneSwitch, EachSwitchReleasesEverythingAndLoadsTheNextScene) {
  EXPECT_EQ(game_.scene, shell::kSceneCredits);
  const std::vector<std::string> true_colour_set = {
      "system.dds:21", "system2.dds:21", "back.dds:21",    "enemy.dds:21", "boss1.dds:21",
      "boss1+.dds:21", "boss1c.dds:21",  "chapter1.dds:21", "effect.dds:20"};
  const std::vector<std::string> title_releases = {"-title.dds", "-titlec.dds", "-menu.dds", "-option.dds",
                                                   "-option2.dds"};
  TextureCalls();

  // Into the menu: the credit picture and the title set (loaded at start-up)
  // go, the backdrop play of stage 0 loads the stage 1 pictures, then the
  // title set comes back.
  shell::SwitchScene(game_, shell::kSceneMenu);
  EXPECT_EQ(game_.scene, shell::kSceneMenu);
  EXPECT_EQ(game_.world.play.stage, 0);
  std::vector<std::string> into_menu = {"-credit.dds"};
  into_menu.insert(into_menu.end(), title_releases.begin(), title_releases.end());
  into_menu.insert(into_menu.end(), true_colour_set.begin(), true_colour_set.end());
  for (const char* t : {"title.dds:21", "titlec.dds:21", "menu.dds:26", "option.dds:26", "option2.dds:26"})
    into_menu.push_back(t);
  EXPECT_EQ(TextureCalls(), into_menu);

  // Into a play with 16-bit colour chosen meanwhile.
  game_.settings.options.true_color = 0;
  shell::SwitchScene(game_, shell::kSceneGame);
  const std::vector<std::string> calls = TextureCalls();
  ASSERT_EQ(calls.size(), 23u);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(calls[i][0], '-') << calls[i];
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 9, calls.begin() + 14), title_releases);
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 14, calls.end()),
            (std::vector<std::string>{"system.dds:26", "system2.dds:26", "back.dds:26", "enemy.dds:26",
                                      "boss1.dds:26", "boss1+.dds:26", "boss1c.dds:26", "chapter1.dds:26",
                                      "effect.dds:23"}));

  // Out of the play: the textures go and the music stops.
  shell::SwitchScene(game_, shell::kSceneCredits);
  EXPECT_EQ(game_.scene, shell::kSceneCredits);
  const std::vector<std::string> out_of_play = TextureCalls();
  ASSERT_EQ(out_of_play.size(), 10u);
  EXPECT_EQ(out_of_play.back(), "credit.dds:23");  // the colour option chosen above
  const std::vector<std::string> music = platform::headless::TakeMusicCommands();
  EXPECT_NE(std::find(music.begin(), music.end(), "stop"), music.end());
}

// A play that ends goes to the credits; one that entered its stage's
// records shows the rank screen first.
TEST_F(SceneSwitch, APlayThatEndsHandsOverToTheCreditsThroughTheRankScreenWhenItEntersTheRecords) {
  for (const bool full_of_better_plays : {true, false}) {
    SCOPED_TRACE(full_of_better_plays ? "ten better plays" : "no records yet");
    game_.records.progress = {};
    if (full_of_better_plays)
      game_.records.progress.records[0].assign(10, screens::RecordEntry{.score = 1000});
    shell::SwitchScene(game_, shell::kSceneMenu);
    shell::SwitchScene(game_, shell::kSceneGame);
    world::SetStageClear(game_.world);
    for (int i = 0; i < 2000 && game_.scene == shell::kSceneGame; ++i) shell::UpdateScene(game_);
    EXPECT_TRUE(game_.records.progress.cleared[0]);
    if (!full_of_better_plays) {
      ASSERT_EQ(game_.scene, shell::kSceneRank);
      EXPECT_EQ(game_.records.rank.rank, 1);
      EXPECT_EQ(game_.records.rank.stage, 1);
      EXPECT_EQ(game_.records.progress.records[0].front().outcome, screens::PlayOutcome::kCleared);
      for (int i = 0; i < screens::kRankScreenFrames && game_.scene == shell::kSceneRank; ++i)
        shell::UpdateScene(game_);
    }
    EXPECT_EQ(game_.scene, shell::kSceneCredits);
  }
}

// A stage's own scenery sheet is loaded when the unpacked data held it, in
// the scenery's place and format; stages 0 and 1 always fly over back.dds,
// and a stage whose sheet is missing from the data falls back to it (a file
// of that name lying in the folder does not count).
TEST_F(SceneSwitch, AStageFliesOverItsOwnSceneryWhenTheDataHoldsIt) {
  InTempDir here;
  WriteFile("data.prs", "pack Early1 3 back1.dds 1 back2.dds 1 back.dds 1 " + Scramble("xyz"));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(shell::UnpackArchive(shell::kArchiveFile, game_.unpacked).Ok());
  testing::internal::GetCapturedStdout();
  WriteFile("back3.dds", "not from the data");
  struct Case {
    int stage;
    bool true_color;
    std::string scenery;
  };
  const Case cases[] = {
      {0, true, "back.dds:21"}, {1, true, "back.dds:21"},   {2, true, "back2.dds:21"},
      {2, false, "back2.dds:26"}, {3, true, "back.dds:21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    game_.settings.options.true_color = c.true_color ? 1 : 0;
    TextureCalls();
    shell::StartStageDirectly(game_, c.stage);
    std::vector<std::string> loads;
    for (const std::string& call : TextureCalls())
      if (call[0] != '-') loads.push_back(call);
    ASSERT_EQ(loads.size(), 9u);
    EXPECT_EQ(loads[2], c.scenery);
    EXPECT_EQ(loads[4], "boss" + std::to_string(c.stage == 0 ? 1 : c.stage) + ".dds:" + (c.true_color ? "21" : "26"));
  }
  shell::ReleaseScenes();
  shell::RemoveUnpackedFiles(game_.unpacked);
}

}  // namespace
