#pragma once
#include <array>
#include <cstdint>

// What each form of the input devices (input_sdl.h, input_headless.h) hands
// the rows in input.cpp.

namespace platform {

// The physical keys the game reads: the rows' keys and Escape. Each form maps
// its own keyboard onto these (the real one from SDL's scancodes).
enum class Key { Left, Right, Up, Down, Z, X, C, V, P, Escape, Count };

// One byte per key of Key, 1 while down.
constexpr int kKeyboardKeys = static_cast<int>(Key::Count);
using KeyboardTable = std::array<uint8_t, kKeyboardKeys>;

}  // namespace platform
