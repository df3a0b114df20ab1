// The music player over SDL_mixer (real) or a recorder of its commands
// (headless).
#include "platform/music.h"

#include <SDL_mixer.h>

#include <atomic>
#include <utility>

#include "platform/backend.h"
#include "platform/mixer.h"
#include "platform/window.h"

namespace platform {
namespace {

void PostMusicStopped() { PostEvent(WindowEvent::MusicStopped); }

std::vector<std::string> g_commands;
std::string g_open_file;
Mix_Music* g_music = nullptr;
bool g_headless_playing = false;
// Set while the open piece plays and its end should be reported. Cleared
// before any halt of our own, so Mix_HaltMusic (which runs the finished hook
// at once, on this thread) reports nothing.
std::atomic<bool> g_armed{false};
std::atomic<MusicStoppedNotifier> g_notifier{PostMusicStopped};

void Record(std::string command) {
  if (IsHeadless()) g_commands.push_back(std::move(command));
}

// Runs on the audio thread when the piece stops.
void OnMusicFinished() {
  if (g_armed.exchange(false)) g_notifier.load()();
}

void HaltAndClose() {
  g_armed = false;
  if (g_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(g_music);
    g_music = nullptr;
  }
  g_open_file.clear();
  g_headless_playing = false;
}

void StartOpenPiece() {
  if (IsHeadless()) {
    g_headless_playing = !g_open_file.empty();
    return;
  }
  if (!g_music) return;
  g_armed = false;
  Mix_HaltMusic();
  g_armed = true;
  if (Mix_PlayMusic(g_music, 0) != 0) g_armed = false;
}

}  // namespace

void CreateMusicPlayer() {
  if (!IsHeadless() && IsMixerOpen()) Mix_HookMusicFinished(OnMusicFinished);
}

void CloseMusicPlayer() {
  HaltAndClose();
  if (!IsHeadless() && IsMixerOpen()) Mix_HookMusicFinished(nullptr);
}

void PlayMusic(const char* file) {
  const std::string name = file ? file : "";
  Record("open:" + name);
  HaltAndClose();
  if (IsHeadless()) {
    g_open_file = name;
  } else if (IsMixerOpen() && !name.empty()) {
    g_music = Mix_LoadMUS(name.c_str());
    if (g_music) g_open_file = name;
  }
  Record("play");
  StartOpenPiece();
}

void StopMusic() {
  Record("stop");
  Record("close");
  HaltAndClose();
}

void RestartMusic() {
  Record("restart");
  if (g_open_file.empty()) return;
  if (IsMusicPlaying()) return;
  StartOpenPiece();
}

std::string GetOpenMusic() { return g_open_file; }

bool IsMusicPlaying() {
  if (IsHeadless()) return g_headless_playing;
  return g_music && Mix_PlayingMusic();
}

MusicStoppedNotifier SetMusicStoppedNotifier(MusicStoppedNotifier notifier) {
  return g_notifier.exchange(notifier ? notifier : PostMusicStopped);
}

namespace headless {

std::vector<std::string> TakeMusicCommands() { return std::exchange(g_commands, {}); }

void FinishMusicPiece() {
  if (!g_headless_playing) return;
  g_headless_playing = false;
  g_notifier.load()();
}

}  // namespace headless
}  // namespace platform
