// Placeholder until the real sound effects land.
#include "platform/sound.h"

#include <utility>

namespace platform {
namespace {
std::vector<int> g_started;
}
bool InitSound() { return true; }
void ShutdownSound() {}
void LoadSounds() {}
void ReleaseSounds() {}
void PlaySoundEffect(int id) { g_started.push_back(id); }
void StopSoundEffect(int) {}
namespace headless {
std::vector<int> TakeStartedSounds() { return std::exchange(g_started, {}); }
}  // namespace headless
}  // namespace platform
