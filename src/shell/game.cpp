#include "shell/game.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/music.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "platform/single_instance.h"
#include "platform/stop_signals.h"
#include "platform/sound.h"
#include "render/device.h"
#include "render/glyph_atlas.h"
#include "replay/replay_record.h"
#include "shell/archive.h"
#include "shell/key_clashes.h"
#include "shell/option_file.h"
#include "shell/pacing.h"
#include "shell/render_frame.h"
#include "shell/scenes.h"
#include "shell/settings_file.h"
#include "world/play.h"

namespace shell {
namespace {

// Every failed start after the unpack removes the unpacked files first, then
// shows its message.
void FailStart(const Game& game, const char* text, const char* caption, const char* plain, const char* detail) {
  RemoveUnpackedFiles(game.unpacked);
  platform::ShowErrorBox(text, caption, detail, plain);
}

void ReleaseVideo() {
  render::ReleaseDevice();
  platform::DestroyMainWindow();
  platform::ShutdownVideo();
}

// What a run killed while it saved left: the new files of option.cfg and
// settings.cfg beside their names, and of a replay in the replay folder
// (plain files of the player's of exactly the new file's pattern, nothing else).
void RemoveLeftoverSaves() {
  platform::RemoveLeftoverReplacements(".", {kOptionFile, kSettingsFile});
  platform::RemoveLeftoverReplacementsIf(replay::kReplayFolder, replay::IsReplayFileName);
}

bool StartUp(Game& game, const GameServices& services) {
  const platform::Status unpacked =
      UnpackArchive(services.archive != nullptr ? services.archive : kArchiveFile, game.unpacked);
  RemoveLeftoverSaves();
  if (platform::IsStopRequested()) {
    // Stopped by a signal during the unpack: what it wrote goes as after a
    // failed unpack, with the line on standard error but no box to click.
    RemoveUnpackedFiles(game.unpacked);
    std::fprintf(stderr, "%s: %s (the start was interrupted)\n", kCaptionGame, kMsgUnpackFailed);
    return false;
  }
  if (!unpacked.Ok()) {
    // The box keeps its one text; standard error also says which entry and why.
    FailStart(game, kMsgUnpackFailed, kCaptionGame, kPlainUnpackFailed, unpacked.Why().c_str());
    return false;
  }
  // Each step's failure message says why on standard error, from the cause
  // the step gave.
  ApplyWindowSettings(game.settings);
  if (const platform::Status video = platform::InitVideo(); !video.Ok()) {
    FailStart(game, kMsgVideoFailed, kCaptionVideo, kPlainVideoFailed, video.Why().c_str());
    return false;
  }
  game.quit = false;
  // The device is made on the window. Without one the device would have to
  // make a hidden window of its own, and the game would run where nobody can
  // see or close it, so a missing window fails as a missing device.
  std::unique_ptr<render::Device> device;
  platform::Status made = platform::CreateMainWindow();
  if (made.Ok()) made = services.create_device ? services.create_device(device) : render::CreateGlDevice(device);
  if (made.Ok() && device == nullptr) made = platform::Status::Fail("no device");
  if (!made.Ok()) {
    FailStart(game, kMsgDeviceFailed, kCaptionGame, kPlainDeviceFailed, made.Why().c_str());
    ReleaseVideo();
    return false;
  }
  render::SetDevice(std::move(device));
  if (const platform::Status input = services.init_input ? services.init_input() : platform::InitInput();
      !input.Ok()) {
    FailStart(game, kMsgInputFailed, kCaptionGame, kPlainInputFailed, input.Why().c_str());
    ReleaseVideo();
    return false;
  }
  // The first take's previous is what the start's own read saw held.
  game.input.taken = platform::GetInputState();
  // Without sound (--no-sound, "sound = off") no sound device is opened and
  // nothing is loaded to play: every effect and piece stays silent, and the
  // play is the same.
  const bool silent = IsSilentRun(game.settings);
  if (silent) {
    std::fprintf(stderr, "%s: playing without sound\n", kCaptionGame);
  } else if (const platform::Status sound = services.init_sound ? services.init_sound() : platform::InitSound();
             !sound.Ok()) {
    FailStart(game, kMsgSoundFailed, kCaptionSound, kPlainSoundFailed, sound.Why().c_str());
    platform::ShutdownInput();
    ReleaseVideo();
    return false;
  }
  if (!silent) platform::LoadSounds();  // the sound effects and the music player
  platform::ShowCursor(false);
  InitScenes(game);
  LoadOptions(game.settings.options);
  LoadRecords(game.records, world::IsPlayStage(3));
  // After the first scene's textures, which use the default colour.
  ApplySettings(game.settings);
  WarnOfKeyClashes();
  SetupRenderStates();
  // The text of the shelf and the rank screen; without it the game goes on
  // with the digit cells.
  if (const platform::Status glyphs = render::LoadGlyphAtlas(); !glyphs.Ok())
    std::fprintf(stderr, "Project-KRV: %s; lists show their numbers only\n", platform::PrintableText(glyphs.Why()).c_str());
  // A replay to watch goes straight into its play (with the colour option
  // read); one of other rules ends the game at once.
  if (game.watch.Waiting() && !StartWatchedPlay(game)) game.quit = true;
  return true;
}

void ShutDown(Game& game) {
  LeaveRecordedPlay(game);  // a play left by quitting is saved too
  RemoveUnpackedFiles(game.unpacked);
  platform::SleepMs(1000);
  ReleaseScenes();
  render::ReleaseGlyphAtlas();
  if (!IsSilentRun(game.settings)) {
    platform::ReleaseSounds();
    platform::ShutdownSound();
  }
  ReleaseVideo();
  platform::ShutdownInput();
  platform::ShowCursor(true);
  // A save that cannot be made is said: the run's changes (plays started,
  // the option screen's choices) are lost, the old file stays whole.
  if (const platform::Status saved = SaveOptions(game.settings.options); !saved.Ok())
    std::fprintf(stderr, "%s: the settings were not saved: %s\n", kCaptionGame,
                 platform::PrintableText(saved.Why()).c_str());
}

void RunMainLoop(Game& game, const GameServices& services) {
  PacingHooks hooks;
  hooks.now = [] { return platform::TimeGetTime(); };
  hooks.sleep = [](uint32_t ms) { platform::SleepMs(ms); };
  // The time before a frame is due is spent waiting for the next window
  // event, which then gets its pass at once.
  hooks.wait_until = [](uint32_t reading) { platform::WaitForEventUntil(reading); };
  hooks.draw = [&game, &services] {
    RenderFrame(game);
    if (services.after_draw) services.after_draw();
  };
  hooks.update = [&game, &services] {
    // A pass that runs two updates (pacing mode 2, a loop behind) makes no
    // second one once the first has ended the run.
    if (game.quit) return;
    if (services.before_update && !services.before_update()) {
      game.quit = true;
      return;
    }
    UpdateScene(game);
    if (services.after_update) services.after_update();
  };

  FrameClock clock;
  StartPacing(clock, platform::TimeGetTime());
  while (!game.quit) {
    if (platform::IsStopRequested()) {  // SIGINT, SIGTERM, SIGHUP: quit as by Escape
      game.quit = true;
      break;
    }
    platform::WindowEvent event;
    if (platform::PollEvent(event)) {  // one event per pass; frames wait
      HandleWindowEvent(game, event);
      continue;
    }
    if (services.before_pass) services.before_pass();
    RunPacedPass(clock, game.settings.options.pacing_mode, hooks);
  }
}

}  // namespace

void HandleWindowEvent(Game& game, platform::WindowEvent event) {
  switch (event) {
    case platform::WindowEvent::WindowFocusLost:
      // In a window the game goes on when the player turns to something
      // else; a running play pauses as by its pause button.
      if (game.scene == kSceneGame) PauseRunningPlay(game);
      break;
    case platform::WindowEvent::FocusLost:
    case platform::WindowEvent::Close:
    case platform::WindowEvent::EscapeKey:
      game.quit = true;
      break;
    case platform::WindowEvent::MusicStopped:
      platform::RestartMusic();  // the music loops
      break;
    case platform::WindowEvent::Other:
      break;
  }
}

RunResult RunGame(Game& game, const GameServices& services) {
  // From before the lock to the end of the shut-down, a stop signal ends
  // the run cleanly instead of killing it with its files left behind.
  const platform::StopSignals stop_signals;
  if (services.lock_folder != nullptr) {
    bool in_use = false;
    if (const platform::Status lock = platform::AcquireFolderLock(services.lock_folder, in_use); !lock.Ok()) {
      if (in_use) return RunResult::AlreadyRunning;  // touching nothing
      std::fprintf(stderr, "%s: %s\n", kCaptionGame, platform::PrintableText(lock.Why()).c_str());
      return RunResult::StartupFailed;
    }
  }
  RunResult result = RunResult::StartupFailed;
  ResetOptions(game.settings.options);
  if (StartUp(game, services)) {
    RunMainLoop(game, services);
    ShutDown(game);
    result = RunResult::Ran;
  }
  if (services.lock_folder != nullptr) platform::ReleaseFolderLocks();
  return result;
}

}  // namespace shell
