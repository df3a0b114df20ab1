// The music player's rules (one piece open at a time, replaced by the next,
// restarted when it ends by itself) over the player of the platform form in
// use.
#include "platform/music.h"

#include <atomic>

#include "platform/backend.h"
#include "platform/music_headless.h"
#include "platform/music_sdl.h"
#include "platform/window.h"

namespace platform {
namespace {

void PostMusicStopped() { PostEvent(WindowEvent::MusicStopped); }

std::string g_open_file;
std::atomic<MusicStoppedNotifier> g_notifier{PostMusicStopped};

void Note(std::string command) {
  if (IsHeadless()) headless::NoteMusicCommand(std::move(command));
}

void CloseOpenPiece() {
  if (IsHeadless()) {
    headless::CloseMusicPiece();
  } else {
    sdl::CloseMusicPiece();
  }
  g_open_file.clear();
}

void StartOpenPiece() {
  if (IsHeadless()) {
    headless::StartMusicPiece();
  } else {
    sdl::StartMusicPiece();
  }
}

}  // namespace

// Music comes from the files unpacked into the working directory, and the
// name comes from a stage script, which is outside input: only a plain file
// name there is opened, never a path that reaches elsewhere.
bool IsMusicFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

void CreateMusicPlayer() {
  if (!IsHeadless()) sdl::CreateMusicPlayer();
}

void CloseMusicPlayer() {
  CloseOpenPiece();
  if (!IsHeadless()) sdl::CloseMusicPlayer();
}

void PlayMusic(const char* file) {
  const std::string name = file ? file : "";
  Note("open:" + name);
  CloseOpenPiece();
  if (!IsMusicFileName(name)) {
    // Not heard, like a piece that cannot be opened.
  } else if (IsHeadless()) {
    headless::OpenMusicPiece(name);
    g_open_file = name;
  } else if (sdl::OpenMusicPiece(name)) {
    g_open_file = name;
  }
  Note("play");
  StartOpenPiece();
}

void StopMusic() {
  Note("stop");
  Note("close");
  CloseOpenPiece();
}

void RestartMusic() {
  Note("restart");
  if (g_open_file.empty()) return;
  if (IsMusicPlaying()) return;
  StartOpenPiece();
}

std::string GetOpenMusic() { return g_open_file; }

bool IsMusicPlaying() { return IsHeadless() ? headless::IsMusicPiecePlaying() : sdl::IsMusicPiecePlaying(); }

MusicStoppedNotifier SetMusicStoppedNotifier(MusicStoppedNotifier notifier) {
  return g_notifier.exchange(notifier ? notifier : PostMusicStopped);
}

void ReportMusicStopped() { g_notifier.load()(); }

}  // namespace platform
