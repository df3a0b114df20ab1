// Start-up error messages: the line goes to standard error first (there may be
// no display at all), then to the box of the platform form in use.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/forms.h"
#include "platform/printable_text.h"
#include "platform/window.h"

namespace platform {

void ShowErrorBox(const char* text, const char* caption, const char* detail, const char* plain) {
  HideMainWindow();
  const std::string cause = detail != nullptr ? detail : "";
  // Without a cause the text says it all (a box whose text names the cause).
  // Both may quote outside text (a folder's name from the environment, an
  // entry's name from the archive), so the line is shown escaped.
  const std::string line = std::string(text) + (cause.empty() ? "" : " (" + cause + ")");
  std::fprintf(stderr, "%s: %s\n", caption, PrintableText(line).c_str());
  std::fflush(stderr);
  Forms().message_box->show_error_box(text, caption, detail, plain);
}


}  // namespace platform
