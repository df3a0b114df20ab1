// No window; the queue holds what PostEvent put there (from any thread).
#include "platform/window_headless.h"

#include <deque>
#include <mutex>

namespace platform::headless {
namespace {
// Plays the window with a shown flag and an in-memory event queue, reached through kWindowForm.
// The mutex guards the queue alone, not the two flags. The no-display switch is read only by
// InitVideo, so CreateMainWindow succeeds whatever it says.
bool g_no_display = false;
std::mutex g_mutex;
std::deque<WindowEvent> g_queue;

bool g_window_shown = false;

Status InitVideo() { return g_no_display ? Status::Fail("no display") : Status{}; }
Status CreateMainWindow(const GlRequest&) {
  g_window_shown = true;
  return {};
}
Status PrepareMainWindowGl(const GlRequest&) { return Status::Fail("no window to draw on"); }

bool PollEvent(WindowEvent& event) {
  std::lock_guard lock(g_mutex);
  if (g_queue.empty()) return false;
  event = g_queue.front();
  g_queue.pop_front();
  return true;
}

// Answers at once: the reading is ignored, and a waiting event stays in the queue for PollEvent.
bool WaitForEventUntil(uint32_t) {
  std::lock_guard lock(g_mutex);
  return !g_queue.empty();
}

void ShowCursor(bool) {}
void HideMainWindow() { g_window_shown = false; }
void DestroyMainWindow() { g_window_shown = false; }

void ShutdownVideo() {
  g_window_shown = false;
  std::lock_guard lock(g_mutex);
  // Events not yet polled are dropped here, so none of them turns up after a later InitVideo.
  g_queue.clear();
}

void PostEvent(WindowEvent event) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(event);
}

void* NativeWindow() { return nullptr; }

}  // namespace

// The window choice has nothing to act on here, but its slot holds an empty function because
// SetWindowMode calls it without a null check.
const WindowForm kWindowForm = {
    .init_video = InitVideo,
    .create_main_window = CreateMainWindow,
    .prepare_main_window_gl = PrepareMainWindowGl,
    .poll_event = PollEvent,
    .wait_for_event_until = WaitForEventUntil,
    .show_cursor = ShowCursor,
    .hide_main_window = HideMainWindow,
    .destroy_main_window = DestroyMainWindow,
    .shutdown_video = ShutdownVideo,
    .post_event = PostEvent,
    .native_window = NativeWindow,
    .apply_window_choice = [](const WindowChoice&) {},
};

void SetNoDisplay(bool no_display) { g_no_display = no_display; }
bool IsMainWindowShown() { return g_window_shown; }

}  // namespace platform::headless
