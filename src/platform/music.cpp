// The music player's rules (one piece open at a time, replaced by the next,
// restarted when it ends by itself) over the player of the platform form in
// use.
#include "platform/music.h"

#include <atomic>

#include "platform/forms.h"
#include "platform/window.h"

namespace platform {
namespace {

void PostMusicStopped() { PostEvent(WindowEvent::MusicStopped); }

std::string g_open_file;
std::atomic<MusicStoppedNotifier> g_notifier{PostMusicStopped};

const MusicForm& Form() { return *Forms().music; }

void Note(const std::string& command) { Form().note_command(command); }

void CloseOpenPiece() {
  Form().close_piece();
  g_open_file.clear();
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

void CreateMusicPlayer() { Form().create_player(); }

void CloseMusicPlayer() {
  CloseOpenPiece();
  Form().close_player();
}

void PlayMusic(const char* file) {
  const std::string name = file ? file : "";
  Note("open:" + name);
  CloseOpenPiece();
  // A name that is not a plain file name is not heard, like a piece that
  // cannot be opened.
  if (IsMusicFileName(name) && Form().open_piece(name)) g_open_file = name;
  Note("play");
  Form().start_piece();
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
  Form().start_piece();
}

std::string GetOpenMusic() { return g_open_file; }

bool IsMusicPlaying() { return Form().is_piece_playing(); }

MusicStoppedNotifier SetMusicStoppedNotifier(MusicStoppedNotifier notifier) {
  return g_notifier.exchange(notifier ? notifier : PostMusicStopped);
}

void ReportMusicStopped() { g_notifier.load()(); }

}  // namespace platform
