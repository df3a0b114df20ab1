#pragma once
#include <cstdint>

// The real timer and sleep (SDL); only clock.cpp calls them.

namespace platform::sdl {

uint32_t TimeGetTime();
void SleepMs(uint32_t ms);

}  // namespace platform::sdl
