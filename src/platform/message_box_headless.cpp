#include "platform/message_box_headless.h"

#include "platform/window_headless.h"

namespace platform::headless {
namespace {
std::vector<ShownBox> g_boxes;
std::string g_failure_cause;

void ShowErrorBox(const char* text, const char* caption, const char* detail) {
  g_boxes.push_back({text, caption, detail != nullptr ? detail : "", IsMainWindowShown()});
}

std::string FailureCause() { return g_failure_cause; }
void ClearFailureCause() { g_failure_cause.clear(); }

}  // namespace

const MessageBoxForm kMessageBoxForm = {
    .show_error_box = ShowErrorBox,
    .failure_cause = FailureCause,
    .clear_failure_cause = ClearFailureCause,
};

void SetFailureCause(const std::string& cause) { g_failure_cause = cause; }

const std::vector<ShownBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }

}  // namespace platform::headless
