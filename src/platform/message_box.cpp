// Start-up error messages: the line goes to standard error first (there may be
// no display at all), then to an SDL error box when the real backend runs.
// Every box is also kept in a list that tests read back.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/backend.h"

namespace platform {
namespace {
std::vector<headless::ShownBox> g_boxes;
}  // namespace

void ShowErrorBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  g_boxes.push_back({text, caption});
  if (IsHeadless()) return;
  // Fails quietly when no display can be reached; the line above stays.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

namespace headless {
const std::vector<ShownBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }
}  // namespace headless

}  // namespace platform
