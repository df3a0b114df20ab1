#include "platform/message_box_sdl.h"

#include <SDL.h>

namespace platform::sdl {

void ShowErrorBox(const char* text, const char* caption) {
  // Fails quietly when no display can be reached; the line on standard error
  // stays.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

}  // namespace platform::sdl
