#pragma once

// The game's version, as its --version says it and as a replay records the
// game that wrote it (the build's project version).

namespace platform {

const char* GameVersion();

}  // namespace platform
