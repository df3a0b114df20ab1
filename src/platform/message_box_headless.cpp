/*
 * Appends each error box to one in-memory list, which tests read and clear; nothing is drawn.
 */
#include "platform/message_box_headless.h"

#include "platform/window_headless.h"

namespace platform::headless {
namespace {
std::vector<ShownBox> g_boxes;

void ShowErrorBox(const char* text, const char* caption, const char* detail, const char* plain) {
  // A std::string cannot be built from null, so a null detail or plain is stored as empty.
  g_boxes.push_back({text, caption, detail != nullptr ? detail : "", IsMainWindowShown(), plain != nullptr ? plain : ""});
}

}  // namespace

const MessageBoxForm kMessageBoxForm = {
    .show_error_box = ShowErrorBox,
};

const std::vector<ShownBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }

}  // namespace platform::headless
