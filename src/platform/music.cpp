// Placeholder until the real music player lands.
#include "platform/music.h"

#include <utility>

namespace platform {
namespace {
std::vector<std::string> g_commands;
}
void CreateMusicPlayer() {}
void CloseMusicPlayer() {}
void PlayMusic(const char* file) { g_commands.push_back(std::string("open:") + file); g_commands.push_back("play"); }
void StopMusic() { g_commands.push_back("stop"); g_commands.push_back("close"); }
void RestartMusic() { g_commands.push_back("restart"); }
namespace headless {
std::vector<std::string> TakeMusicCommands() { return std::exchange(g_commands, {}); }
}  // namespace headless
}  // namespace platform
