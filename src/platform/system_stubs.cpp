// Placeholder single instance, message box and window until the real ones land.
#include <cstdio>

#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/window.h"

namespace platform {
namespace {
std::vector<headless::ShownBox> g_boxes;
}
// Takes no lock, so a second copy of the program is told true as well.
bool AcquireSingleInstance(const char*) { return true; }
void ShowErrorBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // Kept as well as printed, so MessageBoxes can show what was reported until ClearMessageBoxes
  // empties the list.
  g_boxes.push_back({text, caption});
}
namespace headless {
const std::vector<ShownBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }
void SetNoDisplay(bool) {}
}  // namespace headless
bool InitVideo() { return true; }
bool CreateMainWindow() { return true; }
bool PollEvent(WindowEvent&) { return false; }
void ShowCursor(bool) {}
void DestroyMainWindow() {}
void ShutdownVideo() {}
// Drops the event, so the notice that music.cpp posts by default when a piece ends never comes out
// of PollEvent.
void PostEvent(WindowEvent) {}
void* NativeWindow() { return nullptr; }
}  // namespace platform
