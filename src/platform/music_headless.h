#pragma once
#include <string>
#include <vector>

#include "platform/forms.h"

// The headless music player: it records the commands it is given, and its
// pieces only end when a test says so.

namespace platform::headless {

extern const MusicForm kMusicForm;

// Music commands since the last TakeMusicCommands: "open:FILE", "play",
// "stop", "close", "restart".
std::vector<std::string> TakeMusicCommands();
// The open piece reaches its end (headless pieces never end by themselves).
void FinishMusicPiece();

}  // namespace platform::headless
