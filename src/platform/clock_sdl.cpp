// The real timer reads SDL's tick counter, truncated to 32 bits so that it
// wraps like the classic millisecond timer.
#include "platform/clock_sdl.h"

#include <SDL.h>

namespace platform::sdl {

uint32_t TimeGetTime() { return static_cast<uint32_t>(SDL_GetTicks64()); }

void SleepMs(uint32_t ms) { SDL_Delay(ms); }

}  // namespace platform::sdl
