#pragma once
#include <string>

// The real music player (SDL_mixer's music stream); only music.cpp calls it.

namespace platform::sdl {

void CreateMusicPlayer();
void CloseMusicPlayer();
// Loads the file as the open piece; false when it cannot be opened.
bool OpenMusicPiece(const std::string& file);
// Plays the open piece from its start; its end will be reported.
void StartMusicPiece();
void CloseMusicPiece();
bool IsMusicPiecePlaying();

}  // namespace platform::sdl
