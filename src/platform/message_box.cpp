// Start-up error messages: the line goes to standard error first (there may be
// no display at all), then to the box of the platform form in use.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/forms.h"

namespace platform {

void ShowErrorBox(const char* text, const char* caption, const char* detail) {
  if (detail != nullptr && detail[0] != '\0')
    std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
  else
    std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  Forms().message_box->show_error_box(text, caption, detail);
}

}  // namespace platform
