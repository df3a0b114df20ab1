#include "platform/message_box_sdl.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// The detail went to standard error only; the box keeps its fixed wording.
void ShowErrorBox(const char* text, const char* caption, const char*) {
  // Fails quietly when no display can be reached; the line on standard error
  // stays.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

// SDL's error text names the cause of a failed SDL call (video, window, GL
// context, joysticks, audio device).
std::string FailureCause() {
  const char* error = SDL_GetError();
  return error != nullptr ? error : "";
}

void ClearFailureCause() { SDL_ClearError(); }

}  // namespace

const MessageBoxForm kMessageBoxForm = {
    .show_error_box = ShowErrorBox,
    .failure_cause = FailureCause,
    .clear_failure_cause = ClearFailureCause,
};

}  // namespace platform::sdl
