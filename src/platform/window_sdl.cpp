// The main window and its event queue over SDL.
#include "platform/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/screen.h"
#include "platform/steps.h"
#include "window_icon.h"

namespace platform::sdl {
namespace {

SDL_Window* g_window = nullptr;
bool g_video_started = false;
bool g_had_focus = false;
Uint32 g_user_event = static_cast<Uint32>(-1);

// The window icon: the player's craft flying right, drawn by krv-art from the
// same recipe as its sprite (tools/art), which writes window_icon.h into the
// build folder before this library is compiled.
void SetWindowIcon(SDL_Window* window) {
  static uint32_t pixels[kWindowIconSize * kWindowIconSize];
  std::memcpy(pixels, kWindowIconPixels, sizeof pixels);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kWindowIconSize, kWindowIconSize, 32,
                                                         kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// SDL falls back to drivers that show nothing when there is no display; those
// only count when the user chose them on purpose.
bool IsInvisibleDriverByDefault() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return invisible && (asked == nullptr || asked[0] == '\0');
}

// SDL starts text input with the video, and with an input method active
// (Japanese, Chinese, Korean) the method then takes key presses for its own
// composing: Z, X, C and the arrows would be swallowed. The game reads keys,
// never text.
void StopTextInput() {
  if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

WindowEvent Translate(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return WindowEvent::Close;
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) return WindowEvent::EscapeKey;
  if (e.type == g_user_event) return static_cast<WindowEvent>(e.user.code);
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_had_focus = true;
        StopTextInput();  // a focus change may have started it again
        return WindowEvent::Other;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A window that never had the focus has not been deactivated.
        return g_had_focus ? WindowEvent::FocusLost : WindowEvent::Other;
      case SDL_WINDOWEVENT_CLOSE:
        return WindowEvent::Close;
      default:
        return WindowEvent::Other;
    }
  }
  return WindowEvent::Other;
}

// Mesa's software renderer (on machines without a GPU) starts one drawing
// thread per processor. Each thread beyond the first costs processor time
// for the same pixels (busy play under Xvfb in pacing mode 0, medians of four
// runs: 0.35 processors with one thread, 0.38 with two, 0.43 with four), while
// two already draw the heaviest frames of the second boss's fight in 10 ms
// (one: 16.5 ms; a frame with every table full, which play never reaches:
// 20 ms with two, 13 with four). The renderer reads this when GL starts, so
// it is set before the video subsystem; a value the user set is kept, and
// GPU drivers ignore it.
void LimitSoftwareRendererThreads() {
  constexpr int kMaxThreads = 2;
  const int threads = std::clamp(SDL_GetCPUCount(), 1, kMaxThreads);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

bool InitVideo() {
  g_had_focus = false;
  LimitSoftwareRendererThreads();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (IsInvisibleDriverByDefault() || SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_video_started = true;
  g_user_event = SDL_RegisterEvents(1);
  return true;
}

// The kind of GL the window was made for.
GlRequest g_window_gl;

bool CreateMainWindow(const GlRequest& gl) {
  g_had_focus = false;
  SetGlAttributes(gl);
  g_window_gl = gl;
  // The window is made at the size and place of the whole display, not just
  // flagged full screen: without a window manager (a bare X server) nobody
  // acts on the flag, and a 640 by 480 window would stay in the middle of the
  // screen while SDL reports the display's size as its drawable size.
  SDL_Rect display{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
  g_window = SDL_CreateWindow("Project-KRV", display.x, display.y, display.w, display.h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (g_window == nullptr) return false;
  SetWindowIcon(g_window);
  StopTextInput();
  return true;
}

bool PrepareMainWindowGl(const GlRequest& gl) {
  if (g_window != nullptr && SameSurface(g_window_gl, gl)) {
    SetGlAttributes(gl);
    return true;
  }
  if (g_window != nullptr) {
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    NoteStep("window gone");
  }
  const bool made = sdl::CreateMainWindow(gl);
  if (made) NoteStep("window");
  return made;
}

bool PollEvent(WindowEvent& event) {
  if (!g_video_started) return false;
  SDL_Event e;
  if (SDL_PollEvent(&e) == 0) return false;
  event = Translate(e);
  return true;
}

bool WaitForEvent(uint32_t timeout_ms) {
  if (!g_video_started) return false;
  // With no event given, SDL leaves the event it finds in the queue.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms)) == 1;
}

void ShowCursor(bool show) {
  if (g_video_started) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void DestroyMainWindow() {
  if (g_window != nullptr) SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

void ShutdownVideo() {
  DestroyMainWindow();
  if (g_video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_video_started = false;
}

void PostEvent(WindowEvent event) {
  if (!g_video_started) return;
  // SDL_PushEvent may be called from any thread.
  SDL_Event e;
  SDL_zero(e);
  e.type = g_user_event;
  e.user.code = static_cast<Sint32>(event);
  SDL_PushEvent(&e);
}

void* NativeWindow() { return g_window; }

}  // namespace

const WindowForm kWindowForm = {
    .init_video = InitVideo,
    .create_main_window = CreateMainWindow,
    .prepare_main_window_gl = PrepareMainWindowGl,
    .poll_event = PollEvent,
    .wait_for_event = WaitForEvent,
    .show_cursor = ShowCursor,
    .destroy_main_window = DestroyMainWindow,
    .shutdown_video = ShutdownVideo,
    .post_event = PostEvent,
    .native_window = NativeWindow,
};

}  // namespace platform::sdl
