#pragma once
#include <string>
#include <vector>

// The headless music player: it records the commands it is given, and its
// pieces only end when a test says so.

namespace platform::headless {

// The player's form (see music_sdl.h); only music.cpp calls these.
void NoteMusicCommand(std::string command);
void OpenMusicPiece(const std::string& file);
void StartMusicPiece();
void CloseMusicPiece();
bool IsMusicPiecePlaying();

// Music commands since the last TakeMusicCommands: "open:FILE", "play",
// "stop", "close", "restart".
std::vector<std::string> TakeMusicCommands();
// The open piece reaches its end (headless pieces never end by themselves).
void FinishMusicPiece();

}  // namespace platform::headless
