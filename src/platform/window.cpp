// The main window of whichever platform form this process uses.
#include "platform/window.h"

#include "platform/backend.h"
#include "platform/window_headless.h"
#include "platform/window_sdl.h"

namespace platform {

bool InitVideo() { return IsHeadless() ? headless::InitVideo() : sdl::InitVideo(); }
bool CreateMainWindow() { return IsHeadless() ? headless::CreateMainWindow() : sdl::CreateMainWindow(); }
bool PollEvent(WindowEvent& event) { return IsHeadless() ? headless::PollEvent(event) : sdl::PollEvent(event); }

bool WaitForEvent(uint32_t timeout_ms) {
  return IsHeadless() ? headless::WaitForEvent(timeout_ms) : sdl::WaitForEvent(timeout_ms);
}

void ShowCursor(bool show) {
  if (!IsHeadless()) sdl::ShowCursor(show);
}

void DestroyMainWindow() {
  if (!IsHeadless()) sdl::DestroyMainWindow();
}

void ShutdownVideo() {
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
