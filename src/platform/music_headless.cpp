/*
 * Plays no sound: one flag says a piece is open, another that it is playing, and a list keeps the
 * commands in order. A start copies the open flag, so it has no effect unless an open came first.
 */
#include "platform/music_headless.h"

#include <utility>

#include "platform/music.h"

namespace platform::headless {
namespace {
std::vector<std::string> g_commands;
bool g_open = false;
bool g_playing = false;

void CreatePlayer() {}
void ClosePlayer() {}

void NoteCommand(const std::string& command) { g_commands.push_back(command); }

// Every plain file name opens, whether or not the file is there.
bool OpenPiece(const std::string& file) {
  g_open = !file.empty();
  return g_open;
}

void StartPiece() { g_playing = g_open; }

void ClosePiece() {
  g_open = false;
  g_playing = false;
}

bool IsPiecePlaying() { return g_playing; }

}  // namespace

const MusicForm kMusicForm = {
    .create_player = CreatePlayer,
    .close_player = ClosePlayer,
    .open_piece = OpenPiece,
    .start_piece = StartPiece,
    .close_piece = ClosePiece,
    .is_piece_playing = IsPiecePlaying,
    .note_command = NoteCommand,
};

std::vector<std::string> TakeMusicCommands() { return std::exchange(g_commands, {}); }

void FinishMusicPiece() {
  if (!g_playing) return;
  // Dropped before the report, so a notifier that calls RestartMusic at once finds nothing playing
  // and starts the piece again.
  g_playing = false;
  ReportMusicStopped();
}

}  // namespace platform::headless
