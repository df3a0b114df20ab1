#pragma once
#include <array>
#include <cstdint>

// What each form of the input devices (input_sdl.h, input_headless.h) hands
// the rows in input.cpp.

namespace platform {

// One byte per physical key, numbered as SDL's scancodes, 1 while down.
constexpr int kKeyboardKeys = 512;
using KeyboardTable = std::array<uint8_t, kKeyboardKeys>;

}  // namespace platform
