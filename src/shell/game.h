#pragma once
#include <functional>
#include <memory>

#include "platform/status.h"
#include "platform/window.h"
#include "render/device.h"
#include "shell/scenes.h"

// The whole life of the program: start-up in its fixed order, the paced main
// loop, and the orderly shut-down. The game's main calls RunGame with the
// defaults; krv-sim and the tests swap in the headless pieces and watch the
// frames through the hooks.

namespace shell {

enum class RunResult {
  Ran,             // the main loop ran and the full shut-down followed
  AlreadyRunning,  // another copy holds the folder's lock; nothing was touched
  StartupFailed,   // a start-up step failed (the lock included); its message was shown
};

struct GameServices {
  // When set, the run takes the lock of this folder first and gives it up
  // at its end (krv-sim: one run per folder). The game's main takes the
  // lock of its folder itself, before it reads its settings; tests running
  // several games in one process take none.
  const char* lock_folder = nullptr;
  // The archive to unpack into the working folder; nullptr: its data.prs.
  const char* archive = nullptr;
  // The start-up steps that can fail, each with its cause. Empty: the
  // platform's own.
  std::function<platform::Status(std::unique_ptr<render::Device>&)> create_device;
  std::function<platform::Status()> init_input;
  std::function<platform::Status()> init_sound;

  // Hooks for the headless runner (all optional):
  // before each pass of the main loop that runs its pacing (a pass that
  // handles a window event runs no frame), before the pacing reads the
  // timer: krv-sim moves its virtual clock there, and starts a --stage play
  // on the first;
  std::function<void()> before_pass;
  // after each drawn frame;
  std::function<void()> after_draw;
  // before each update: false ends the run (the update is not made);
  std::function<bool()> before_update;
  // after each update.
  std::function<void()> after_update;
};

// Runs the game on `game`, which the caller keeps (krv-sim and the tests
// read the world and the settings through it in their hooks). `game` is
// taken as it is: a fresh Game is the state at program start.
RunResult RunGame(Game& game, const GameServices& services = {});

// The window procedure: Escape, closing the window and losing the focus in
// full screen ask to quit; losing it in window mode pauses a running play;
// the music's end restarts it.
void HandleWindowEvent(Game& game, platform::WindowEvent event);

// The start-up failure texts (UTF-8) and their captions.
constexpr const char* kMsgUnpackFailed = "Unpackに失敗しますた。";
constexpr const char* kMsgVideoFailed = "Direct3Dの作成に失敗しました";
constexpr const char* kMsgDeviceFailed = "Direct3Dの初期化に失敗しますた。";
constexpr const char* kMsgInputFailed = "DirectInputの初期化に失敗しますた。";
constexpr const char* kMsgSoundFailed = "DirectSoundの初期化に失敗";
// Under each text in its box, in plain words: what failed and what to do.
// (The cause the failed step gave goes to standard error with the text.)
constexpr const char* kPlainUnpackFailed =
    "The game's data (data.prs) could not be unpacked. Check that data.prs is whole and that the game's folder "
    "can be written and has room, then start the game again.";
constexpr const char* kPlainVideoFailed =
    "No display could be reached. Start the game from a desktop session (DISPLAY or WAYLAND_DISPLAY set).";
constexpr const char* kPlainDeviceFailed =
    "The game's window and its OpenGL 3.3 drawing could not be made. Install or update the graphics driver "
    "(Mesa on most machines), then start the game again.";
constexpr const char* kPlainInputFailed =
    "The joysticks and game pads could not be started. Unplug any game pad and start the game again.";
constexpr const char* kPlainSoundFailed =
    "No sound device could be opened. Start with --no-sound to play without sound.";
constexpr const char* kCaptionGame = "Project-KRV";
constexpr const char* kCaptionVideo = "Model";
constexpr const char* kCaptionSound = "WinMain";

}  // namespace shell
