#pragma once
#include "platform/status.h"
#include <cstdint>

#include "platform/gl_attributes.h"

// The one main window and its event queue.
//
// InitVideo stands for creating the graphics object: it starts the video
// subsystem and fails when there is no display (the offscreen and dummy video
// drivers count as no display unless the user asked for them by
// SDL_VIDEODRIVER). CreateMainWindow makes the full-screen window titled
// "Project-KRV" for the GL surface and context `gl` asks for (set before the
// window is made); the graphics device is made on it by the render layer,
// which calls PrepareMainWindowGl for each kind of context it tries: the
// attributes of that kind are set, and the window is made anew (at the same
// place and size) when the kind needs another surface than it has. False
// when no window could be made.
// In window mode (SetWindowChoice, before it is made) it is a resizable
// window of that title instead; the render layer shows the 640 by 480
// picture at 4:3 with black bars in whatever size it has. On the real window
// Alt+Enter switches between full screen and the window at any time.
//
// PollEvent hands out one event per call, as the main loop's message pump
// wants; the music player's "stopped by itself" notice comes through the same
// queue as WindowEvent::MusicStopped.

namespace platform {

enum class WindowEvent {
  FocusLost,      // the full-screen window lost keyboard focus after having had it
  WindowFocusLost,  // the same in window mode, where the game goes on
  Close,          // the window was closed
  EscapeKey,      // Escape went down
  MusicStopped,   // the open piece of music reached its end by itself
  Other,          // anything else; the loop ignores it
};

// Each fails with the cause the system gave ("no display: ...").
Status InitVideo();
Status CreateMainWindow(const GlRequest& gl = {});
Status PrepareMainWindowGl(const GlRequest& gl);
bool PollEvent(WindowEvent& event);
// Blocks until an event waits in the queue or the timer (clock.h) reads
// `reading`, and leaves the event there for PollEvent; true when one waits.
// The main loop waits here instead of spinning while its next frame is not
// due. The headless queue does not wait: its clock only moves when the
// runner says.
bool WaitForEventUntil(uint32_t reading);
void ShowCursor(bool show);
// Takes the window off the screen (out of full screen, then hidden) so that
// a message box is not left behind it; the window itself stays until
// DestroyMainWindow. Nothing when there is no window.
void HideMainWindow();
void DestroyMainWindow();
void ShutdownVideo();

// Queue an event from the game's own code (used by the music player); safe
// from any thread.
void PostEvent(WindowEvent event);

// The native window for the real graphics device; nullptr when headless.
void* NativeWindow();

// Full screen or a window, and the window's size (0 by 0: a size of the
// window's own choosing, the largest whole multiple of 640 by 480 that fits
// the display with room to spare). The window follows it when made; Alt+Enter
// and resizing the window change it, so at the end it says how the player
// left the game.
struct WindowChoice {
  bool windowed = false;
  int width = 0;
  int height = 0;
  // The window's size is not the one the game gave it: the player changed
  // it (or their window manager did). Only such a size is the player's to
  // keep; one the game chose, from a setting or the command line, is not.
  bool resized_by_player = false;
  bool operator==(const WindowChoice&) const = default;
};
void SetWindowChoice(const WindowChoice& choice);
WindowChoice GetWindowChoice();
// Full screen or a window now, as Alt+Enter switches (the settings page);
// nothing when the window is already so.
void SetWindowMode(bool windowed);

// The smallest window the game makes or lets the player make: below it the
// picture would be too small to play.
constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;

// The size a window asked to be `width` by `height` is given on a display
// whose usable area (less its panels) is `usable_width` by `usable_height`:
// each side at most the usable area and at least the window's minimum (the
// minimum wins on a display smaller than that). True when it changed.
bool FitWindowSize(int& width, int& height, int usable_width, int usable_height);

}  // namespace platform
