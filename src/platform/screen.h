#pragma once

// The game's screen: 640 by 480 pixels, origin top left. The window, the
// drawing's back buffer and the world's play area are all laid out on it.

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace platform
