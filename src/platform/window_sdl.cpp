// The main window and its event queue over SDL.
#include "platform/window_sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/monotonic.h"
#include "platform/screen.h"
#include "platform/steps.h"
#include "window_icon.h"

// Xlib's headers (through SDL_syswm.h) name their own result type Status as
// a macro; the game's Status is meant in this file.
#undef Status

namespace platform::sdl {
namespace {

SDL_Window* g_window = nullptr;
bool g_video_started = false;
bool g_had_focus = false;
Uint32 g_user_event = static_cast<Uint32>(-1);

// The wait between frames sleeps on the X connection and on a wake-up that
// PostEvent rings, with the time left to the frame as its timeout, instead
// of asking SDL (whose wait pumps every source first and times out in whole
// milliseconds). Without an X connection (another video driver) SDL waits.
Display* g_x_display = nullptr;
int g_x_fd = -1;
int g_wake_fd = -1;
// After a wait that ended on time with nothing arrived, the next two passes
// need not pump SDL's sources: the one that runs the frame, and the one
// after it, which waits again when early, and that wait sees anything that
// arrived meanwhile. A wait that ends early, on something arrived, has the
// next pass pump.
int g_passes_without_pump = 0;
bool g_pump_next = false;
// SDL does some work of its own on a timer when pumping (delayed focus
// changes, the screen saver, signals turned into a quit): it gets a pump at
// least this often all the same.
constexpr int64_t kPumpAtLeastEveryNs = 100 * 1000000;
// Passes that do not wait (pacing mode 0's sleeps of 0 ms, or a loop that
// is behind) pump at most once a millisecond: an event is then at most that
// late, where each such pass asking the X connection again cost four reads.
constexpr int64_t kPumpAtMostEveryNs = 1000000;
int64_t g_last_pump = 0;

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

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window that `of` names in its _NET_SUPPORTING_WM_CHECK property, or
// None.
Window NamedCheckWindow(Display* x, Window of, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(x, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// Whether a window manager runs on the X display: one that follows the
// desktops' common conventions names a window of its own on the root window
// (_NET_SUPPORTING_WM_CHECK), and that window names itself. Other video
// drivers than X are taken to have one.
bool WindowManagerRuns() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return true;
  bool runs = false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    // A check window left behind by a manager that has gone is a bad window.
    XErrorHandler before = XSetErrorHandler(IgnoreXError);
    const Window named = NamedCheckWindow(x, DefaultRootWindow(x), check);
    runs = named != None && NamedCheckWindow(x, named, check) == named;
    XSync(x, False);
    XSetErrorHandler(before);
  }
  XCloseDisplay(x);
  return runs;
}

// The window's own size in window mode when none was chosen: the largest
// whole multiple of the picture that leaves room for the desktop's panels and
// the window's frame, at least the picture's own size.
void DefaultWindowSize(int display, int& width, int& height) {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 640, 480};
  const int room_w = usable.w * 9 / 10, room_h = usable.h * 9 / 10;
  const int scale = std::max(1, std::min(room_w / 640, room_h / 480));
  width = 640 * scale;
  height = 480 * scale;
}

// The size the game last gave the window; a size the window has that is
// not this one is the player's.
int g_given_width = 0, g_given_height = 0;

// The size of the choice, or the window's own when it has none, fitted to
// the display; a chosen size that had to change is said on standard error.
void GivenWindowSize(const WindowChoice& choice, int display, int& w, int& h) {
  w = choice.width;
  h = choice.height;
  if (w <= 0 || h <= 0) {
    DefaultWindowSize(display, w, h);
  } else {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
    if (FitWindowSize(w, h, usable.w, usable.h))
      std::fprintf(stderr,
                   "Project-KRV: a window of %dx%d does not fit (the display's usable area is %dx%d, the smallest "
                   "window %dx%d): it is %dx%d\n",
                   choice.width, choice.height, usable.w, usable.h, kMinWindowWidth, kMinWindowHeight, w, h);
  }
  g_given_width = w;
  g_given_height = h;
}

// Puts the window in the mode the choice says: the whole display, or a
// resizable window of the choice's size, centred.
void ApplyWindowChoice(const WindowChoice& choice) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(g_window));
  if (choice.windowed) {
    SDL_SetWindowFullscreen(g_window, 0);
    SDL_SetWindowBordered(g_window, SDL_TRUE);
    SDL_SetWindowResizable(g_window, SDL_TRUE);
    SDL_SetWindowMinimumSize(g_window, kMinWindowWidth, kMinWindowHeight);
    int w = 0, h = 0;
    GivenWindowSize(choice, display, w, h);
    SDL_SetWindowSize(g_window, w, h);
    SDL_SetWindowPosition(g_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  } else {
    // As when made full screen: placed over the whole display first, for
    // an X server without a window manager to act on the flag.
    SDL_Rect bounds{0, 0, 640, 480};
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(g_window, bounds.x, bounds.y);
      SDL_SetWindowSize(g_window, bounds.w, bounds.h);
    }
    SDL_SetWindowResizable(g_window, SDL_FALSE);
    if (WindowManagerRuns()) {
      SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowBordered(g_window, SDL_FALSE);  // no manager would confirm the flag
    }
  }
}

// Alt+Enter: full screen to window or back. The focus the switch may take
// away for a moment is not the player's switching away.
// The settings page's switch: as Alt+Enter's, when a window is there.
void ApplyChosenWindow(const WindowChoice& choice) {
  if (g_window == nullptr) return;
  ApplyWindowChoice(choice);
  g_had_focus = false;
}

void ToggleWindowMode() {
  WindowChoice choice = GetWindowChoice();
  choice.windowed = !choice.windowed;
  SetWindowChoice(choice);
  ApplyWindowChoice(choice);
  g_had_focus = false;
}

WindowEvent Translate(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return WindowEvent::Close;
  if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && (e.key.keysym.mod & KMOD_ALT) != 0 &&
      (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
    ToggleWindowMode();
    return WindowEvent::Other;
  }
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
        if (!g_had_focus) return WindowEvent::Other;
        return GetWindowChoice().windowed ? WindowEvent::WindowFocusLost : WindowEvent::FocusLost;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The player's own size for the window is kept for the next start.
        if (GetWindowChoice().windowed && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) == 0) {
          WindowChoice choice = GetWindowChoice();
          choice.width = e.window.data1;
          choice.height = e.window.data2;
          // Judged by the last size: the steps on the way to the size the
          // game asked for (out of full screen, say) are nobody's.
          choice.resized_by_player = choice.width != g_given_width || choice.height != g_given_height;
          SetWindowChoice(choice);
        }
        return WindowEvent::Other;
      case SDL_WINDOWEVENT_CLOSE:
        return WindowEvent::Close;
      default:
        return WindowEvent::Other;
    }
  }
  return WindowEvent::Other;
}

// What SDL said of its last failed call.
Status SdlFailure(const char* what) {
  const char* error = SDL_GetError();
  return Status::Fail(error != nullptr && error[0] != '\0' ? error : what);
}

Status InitVideo() {
  g_had_focus = false;
  ChooseSoftwareRendererThreads();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlFailure("SDL's video did not start");
  if (IsInvisibleDriverByDefault() || SDL_GetNumVideoDisplays() < 1) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string why = std::string("no display: SDL could only start its ") + (driver ? driver : "?") +
                            " video driver, which shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Status::Fail(why);
  }
  g_video_started = true;
  g_user_event = SDL_RegisterEvents(1);
  g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return {};
}

// The kind of GL the window was made for.
GlRequest g_window_gl;


Status CreateMainWindow(const GlRequest& gl) {
  g_had_focus = false;
  SetGlAttributes(gl);
  g_window_gl = gl;
  // The window is made at the size and place of the whole display, not just
  // flagged full screen: without a window manager (a bare X server) nobody
  // acts on the flag, and a 640 by 480 window would stay in the middle of the
  // screen while SDL reports the display's size as its drawable size. Nor is
  // it flagged there: SDL would wait about 100 ms for a manager to confirm
  // full screen, and none ever does. The picture is the same either way.
  // In window mode it is a resizable window of the chosen size, centred.
  const WindowChoice choice = GetWindowChoice();
  SDL_Rect display{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
  Uint32 flags = SDL_WINDOW_OPENGL | (WindowManagerRuns() ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS);
  if (choice.windowed) {
    flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    int w = 0, h = 0;
    GivenWindowSize(choice, 0, w, h);
    display = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  }
  g_window = SDL_CreateWindow("Project-KRV", display.x, display.y, display.w, display.h, flags);
  if (g_window == nullptr) return SdlFailure("the window could not be made");
  if (choice.windowed) SDL_SetWindowMinimumSize(g_window, kMinWindowWidth, kMinWindowHeight);
  SetWindowIcon(g_window);
  StopTextInput();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(g_window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    g_x_display = info.info.x11.display;
    g_x_fd = ConnectionNumber(g_x_display);
  }
  return {};
}

Status PrepareMainWindowGl(const GlRequest& gl) {
  if (g_window != nullptr && SameSurface(g_window_gl, gl)) {
    SetGlAttributes(gl);
    return {};
  }
  if (g_window != nullptr) {
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    NoteStep("window gone");
  }
  Status made = sdl::CreateMainWindow(gl);
  if (made.Ok()) NoteStep("window");
  return made;
}

bool PollEvent(WindowEvent& event) {
  if (!g_video_started) return false;
  SDL_Event e;
  // What is queued already comes first, in its order; only an empty queue
  // asks the sources for more.
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
    const int64_t now = MonotonicNs();
    if (!g_pump_next) {
      const int64_t since = now - g_last_pump;
      if (g_passes_without_pump > 0) {
        --g_passes_without_pump;
        if (since < kPumpAtLeastEveryNs) return false;
      } else if (since < kPumpAtMostEveryNs) {
        return false;
      }
    }
    g_pump_next = false;
    SDL_PumpEvents();
    g_last_pump = now;
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  }
  event = Translate(e);
  return true;
}

namespace {

// SDL's own wait, for video drivers other than X: for the whole
// milliseconds left less one, then a sleep to the moment itself.
bool WaitBySdl(int64_t moment) {
  const int64_t left_ms = (moment - MonotonicNs()) / 1000000;
  if (left_ms >= 2 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left_ms - 1)) == 1) return true;
  SleepUntil(moment);
  return false;
}

}  // namespace

bool WaitForEventUntil(uint32_t reading) {
  if (!g_video_started) return false;
  g_passes_without_pump = 0;
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  g_pump_next = true;  // unless the wait ends on time with nothing arrived
  const int64_t moment = MomentOfReading(reading);
  if (g_x_display == nullptr || g_wake_fd < 0) {
    if (WaitBySdl(moment)) return true;
    g_pump_next = false;
    return false;
  }
  // Events the connection has read already (while drawing, say) would not
  // make it readable again; this also sends what is still buffered.
  if (XPending(g_x_display) > 0) return true;
  pollfd fds[2] = {{g_x_fd, POLLIN, 0}, {g_wake_fd, POLLIN, 0}};
  for (;;) {
    const int64_t left = moment - MonotonicNs();
    if (left <= 0) break;
    const timespec timeout{time_t(left / 1000000000), long(left % 1000000000)};
    const int ready = ppoll(fds, 2, &timeout, nullptr);
    if (ready > 0) {
      if (fds[1].revents != 0) {
        uint64_t rings = 0;
        (void)!read(g_wake_fd, &rings, sizeof rings);
      }
      return true;
    }
    // A signal may be one SDL turns into a quit: let the loop pump.
    if (ready < 0) return true;
  }
  g_pump_next = false;
  g_passes_without_pump = 2;
  return false;
}

void ShowCursor(bool show) {
  if (g_video_started) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// A full-screen window covers a message box on several window managers (the
// box has no owner to stay above), and the game would look hung.
void HideMainWindow() {
  if (g_window == nullptr) return;
  SDL_SetWindowFullscreen(g_window, 0);
  SDL_HideWindow(g_window);
}

void DestroyMainWindow() {
  if (g_window != nullptr) SDL_DestroyWindow(g_window);
  g_window = nullptr;
  g_x_display = nullptr;
  g_x_fd = -1;
  g_passes_without_pump = 0;
  g_pump_next = false;
}

void ShutdownVideo() {
  DestroyMainWindow();
  if (g_video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_video_started = false;
  if (g_wake_fd >= 0) close(g_wake_fd);
  g_wake_fd = -1;
}

void PostEvent(WindowEvent event) {
  if (!g_video_started) return;
  // SDL_PushEvent may be called from any thread.
  SDL_Event e;
  SDL_zero(e);
  e.type = g_user_event;
  e.user.code = static_cast<Sint32>(event);
  SDL_PushEvent(&e);
  // Wakes the main loop's wait, which watches the X connection only.
  const uint64_t one = 1;
  if (g_wake_fd >= 0) (void)!write(g_wake_fd, &one, sizeof one);
}

void* NativeWindow() { return g_window; }

}  // namespace

// Mesa's software renderer (on machines without a GPU) starts one drawing
// thread per processor. The game's frames are small enough to draw on the
// game's own thread (0 threads), which spends the least processor time on
// them: nothing is handed between threads and the pixels stay in one
// processor's caches. Busy play in an 800x600 window under Xvfb, medians
// of five interleaved rounds: 0.22 processors drawing on the game's thread,
// 0.22 with one drawing thread, 0.24 with two (paired by round, 15 % and
// 9 % below two). Every frame of the three stages
// played through (their stored routes, the bosses' fights included) draws
// on the game's thread in at most 6 ms (99.9 % of them; the slowest, a
// shader first used, 22 ms), a third of the frame's period; only a frame
// with every table full, which play never reaches, takes 22 ms. The
// renderer reads this when GL starts, so it is set before the video
// subsystem; a value the user set is kept, and GPU drivers ignore it.
void ChooseSoftwareRendererThreads() { setenv("LP_NUM_THREADS", "0", 0); }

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
    .apply_window_choice = ApplyChosenWindow,
};

}  // namespace platform::sdl
