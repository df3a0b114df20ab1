// The main window of whichever platform form this process uses.
#include "platform/window.h"

#include "platform/backend.h"
#include "platform/steps.h"
#include "platform/window_headless.h"
#include "platform/window_sdl.h"

namespace platform {

// Forwards each window call to the headless or the SDL form, asking IsHeadless anew every time,
// and keeps no state of its own. Start-up and shut-down steps are also reported through NoteStep:
// the two creating calls report only after success, the others before they act.
bool InitVideo() {
  const bool up = IsHeadless() ? headless::InitVideo() : sdl::InitVideo();
  if (up) NoteStep("video up");
  return up;
}

bool CreateMainWindow() {
  const bool made = IsHeadless() ? headless::CreateMainWindow() : sdl::CreateMainWindow();
  if (made) NoteStep("window");
  return made;
}
bool PollEvent(WindowEvent& event) { return IsHeadless() ? headless::PollEvent(event) : sdl::PollEvent(event); }

bool WaitForEvent(uint32_t timeout_ms) {
  return IsHeadless() ? headless::WaitForEvent(timeout_ms) : sdl::WaitForEvent(timeout_ms);
}

// The step is noted in headless runs too, where there is no cursor to change.
void ShowCursor(bool show) {
  NoteStep(show ? "cursor shown" : "cursor hidden");
  if (!IsHeadless()) sdl::ShowCursor(show);
}

void DestroyMainWindow() {
  NoteStep("window gone");
  if (!IsHeadless()) sdl::DestroyMainWindow();
}

void ShutdownVideo() {
  NoteStep("video down");
  if (IsHeadless()) {
    headless::ShutdownVideo();
  } else {
    sdl::ShutdownVideo();
  }
}

void PostEvent(WindowEvent event) {
  if (IsHeadless()) {
    headless::PostEvent(event);
  } else {
    sdl::PostEvent(event);
  }
}

void* NativeWindow() { return IsHeadless() ? nullptr : sdl::NativeWindow(); }

}  // namespace platform
