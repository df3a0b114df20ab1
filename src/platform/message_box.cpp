// Start-up error messages: the line goes to standard error first (there may be
// no display at all), then to the box of the platform form in use.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/message_box_headless.h"
#include "platform/message_box_sdl.h"

namespace platform {

void ShowErrorBox(const char* text, const char* caption, const char* detail) {
  if (detail != nullptr && detail[0] != '\0')
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
  else
    std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (IsHeadless()) {
    headless::ShowErrorBox(text, caption, detail);
  } else {
    sdl::ShowErrorBox(text, caption);
  }
}

}  // namespace platform
