// The main window of whichever platform form this process uses.
#include "platform/window.h"

#include "platform/forms.h"
#include "platform/steps.h"

namespace platform {
namespace {
// Sends each window call on to the form that Forms() names, looked up anew for each forwarded
// call, and keeps the one WindowChoice. Steps that bring something up are noted only once the form
// reports success; steps that take something down are noted before the form is called.
// SetWindowChoice only stores, so a form can record a change the player made without being called
// back, while SetWindowMode stores and then applies.
const WindowForm& Form() { return *Forms().window; }
WindowChoice g_choice;
}  // namespace

void SetWindowChoice(const WindowChoice& choice) { g_choice = choice; }
WindowChoice GetWindowChoice() { return g_choice; }

void SetWindowMode(bool windowed) {
  if (g_choice.windowed == windowed) return;
  g_choice.windowed = windowed;
  Form().apply_window_choice(g_choice);
}

bool FitWindowSize(int& width, int& height, int usable_width, int usable_height) {
  const auto fit = [](int side, int usable, int minimum) {
    // A usable side of 0 or less sets no upper limit. The minimum is applied last and so wins:
    // 1000 by 200 on a usable 800 by 600 becomes 800 by 240.
    if (usable > 0 && side > usable) side = usable;
    return side < minimum ? minimum : side;
  };
  const int w = fit(width, usable_width, kMinWindowWidth), h = fit(height, usable_height, kMinWindowHeight);
  const bool changed = w != width || h != height;
  width = w;
  height = h;
  return changed;
}

Status InitVideo() {
  Status up = Form().init_video();
  if (up.Ok()) NoteStep("video up");
  return up;
}

Status CreateMainWindow(const GlRequest& gl) {
  Status made = Form().create_main_window(gl);
  if (made.Ok()) NoteStep("window");
  return made;
}

Status PrepareMainWindowGl(const GlRequest& gl) { return Form().prepare_main_window_gl(gl); }

bool PollEvent(WindowEvent& event) { return Form().poll_event(event); }

bool WaitForEventUntil(uint32_t reading) { return Form().wait_for_event_until(reading); }

void ShowCursor(bool show) {
  NoteStep(show ? "cursor shown" : "cursor hidden");
  Form().show_cursor(show);
}

void HideMainWindow() { Form().hide_main_window(); }

void DestroyMainWindow() {
  NoteStep("window gone");
  Form().destroy_main_window();
}

void ShutdownVideo() {
  NoteStep("video down");
  Form().shutdown_video();
}

void PostEvent(WindowEvent event) { Form().post_event(event); }

void* NativeWindow() { return Form().native_window(); }

}  // namespace platform
