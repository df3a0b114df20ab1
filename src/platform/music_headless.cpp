/*
 * Models a piece as two flags, open and playing, that decide whether a finish is reported, beside
 * a command log that grows until it is taken.
 */
#include "platform/music_headless.h"

#include <utility>

#include "platform/music.h"

namespace platform::headless {
namespace {
std::vector<std::string> g_commands;
bool g_open = false;
bool g_playing = false;
}  // namespace

void NoteMusicCommand(std::string command) { g_commands.push_back(std::move(command)); }

void OpenMusicPiece(const std::string& file) { g_open = !file.empty(); }

void StartMusicPiece() { g_playing = g_open; }

void CloseMusicPiece() {
  g_open = false;
  g_playing = false;
}

bool IsMusicPiecePlaying() { return g_playing; }

std::vector<std::string> TakeMusicCommands() { return std::exchange(g_commands, {}); }

void FinishMusicPiece() {
  if (!g_playing) return;
  // Cleared before the report, so a notifier that calls RestartMusic finds the piece ended and
  // starts it again.
  g_playing = false;
  ReportMusicStopped();
}

}  // namespace platform::headless
