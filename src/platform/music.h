#pragma once
#include <string>
#include <vector>

// Background music: one piece at a time, opened by file name, looping because
// the main loop restarts it whenever it stops by itself.

namespace platform {

void CreateMusicPlayer();
void CloseMusicPlayer();
void PlayMusic(const char* file);
void StopMusic();
void RestartMusic();

namespace headless {
// Music commands since the last TakeMusicCommands, e.g. "open:stage1.ogg",
// "play", "stop", "close", "restart".
std::vector<std::string> TakeMusicCommands();
}  // namespace headless

}  // namespace platform
