/*
 * Records error boxes in one shared list instead of displaying them.
 */
#include "platform/message_box_headless.h"

namespace platform::headless {
namespace {
std::vector<ShownBox> g_boxes;
}  // namespace

void ShowErrorBox(const char* text, const char* caption, const char* detail) {
  // A null detail is stored as an empty string.
  g_boxes.push_back({text, caption, detail != nullptr ? detail : ""});
}

const std::vector<ShownBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }

}  // namespace platform::headless
