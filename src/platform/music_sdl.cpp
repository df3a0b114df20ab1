// SDL_mixer's music stream on the device that InitSound opened.
#include "platform/music_sdl.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>

#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/plain_file.h"

namespace platform::sdl {
namespace {

Mix_Music* g_music = nullptr;
// Set while the open piece plays and its end should be reported. Cleared
// before any halt of our own, so Mix_HaltMusic (which runs the finished hook
// at once, on this thread) reports nothing.
std::atomic<bool> g_armed{false};

// Runs on the audio thread when the piece stops.
void OnMusicFinished() {
  if (g_armed.exchange(false)) ReportMusicStopped();
}

void CreateMusicPlayer() {
  if (IsMixerOpen()) Mix_HookMusicFinished(OnMusicFinished);
}

void CloseMusicPlayer() {
  if (IsMixerOpen()) Mix_HookMusicFinished(nullptr);
}

bool OpenMusicPiece(const std::string& file) {
  if (!IsMixerOpen() || file.empty()) return false;
  // Opened here, without waiting on a pipe, and handed to the mixer, which
  // closes it with the piece.
  std::FILE* f = nullptr;
  if (!OpenPlainFileStream(file.c_str(), f).Ok()) return false;
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
  if (rw == nullptr) {
    std::fclose(f);
    return false;
  }
  g_music = Mix_LoadMUS_RW(rw, 1);
  return g_music != nullptr;
}

// The mixer loops the piece itself: at the end it goes on from the start in
// the same buffer, so the join has no sample missing or repeated. (Restarting
// on the end notice, a frame later on the main thread, left a hole of about
// a buffer's length every time round.) A piece that stops anyway, on a
// decoding error, still reports it and is started again on the notice.
constexpr int kLoopForever = -1;

void StartMusicPiece() {
  if (!g_music) return;
  g_armed = false;
  Mix_HaltMusic();
  g_armed = true;
  if (Mix_PlayMusic(g_music, kLoopForever) != 0) g_armed = false;
}

void CloseMusicPiece() {
  g_armed = false;
  if (g_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(g_music);
    g_music = nullptr;
  }
}

bool IsMusicPiecePlaying() { return g_music && Mix_PlayingMusic(); }

// Commands are carried out, not recorded.
void NoteMusicCommand(const std::string&) {}

}  // namespace

const MusicForm kMusicForm = {
    .create_player = CreateMusicPlayer,
    .close_player = CloseMusicPlayer,
    .open_piece = OpenMusicPiece,
    .start_piece = StartMusicPiece,
    .close_piece = CloseMusicPiece,
    .is_piece_playing = IsMusicPiecePlaying,
    .note_command = NoteMusicCommand,
};

}  // namespace platform::sdl
