// The real window layer's event queue and its no-display rule, on SDL's
// dummy video driver (chosen on purpose, so it counts as a display).
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/message_box.h"

namespace {

class RealWindowEvents : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Real);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitVideo());
  }
  void TearDown() override {
    platform::ShutdownVideo();
    unsetenv("SDL_VIDEODRIVER");
    platform::UseBackend(platform::Backend::Headless);
  }
  static void Push(Uint32 type, Uint8 window_event = 0, SDL_Keycode key = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = window_event;
    if (type == SDL_KEYDOWN) e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  static std::vector<platform::WindowEvent> Drain() {
    std::vector<platform::WindowEvent> events;
    platform::WindowEvent e;
    while (platform::PollEvent(e)) events.push_back(e);
    return events;
  }
};

using platform::WindowEvent;

TEST_F(RealWindowEvents, TranslatesOneEventPerPoll) {
  Drain();
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // never had the focus: not a deactivation
  Push(SDL_KEYDOWN, 0, SDLK_a);
  Push(SDL_KEYDOWN, 0, SDLK_ESCAPE);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
  Push(SDL_QUIT);
  EXPECT_EQ(Drain(), (std::vector<WindowEvent>{WindowEvent::Other, WindowEvent::Other, WindowEvent::EscapeKey,
                                               WindowEvent::Other, WindowEvent::FocusLost, WindowEvent::Close,
                                               WindowEvent::Close}));
}

TEST_F(RealWindowEvents, TheMusicNoticeMayBePostedFromAnotherThread) {
  Drain();
  std::thread poster([] { platform::PostEvent(WindowEvent::MusicStopped); });
  poster.join();
  EXPECT_EQ(Drain(), std::vector<WindowEvent>{WindowEvent::MusicStopped});
}

// The game's own window, on SDL's offscreen driver (it makes GL windows
// without a display): an input method must not get the keys.
TEST(RealWindow, TextInputIsOffOnceTheWindowIsMadeAndAfterTheFocusComesBack) {
  platform::UseBackend(platform::Backend::Real);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(platform::InitVideo());
  const bool started_by_sdl = SDL_IsTextInputActive();
  const bool made = platform::CreateMainWindow();
  const bool after_window = SDL_IsTextInputActive();
  // Some systems start it again when the window gets the focus.
  SDL_StartTextInput();
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  platform::WindowEvent event;
  while (platform::PollEvent(event)) {
  }
  const bool after_focus = SDL_IsTextInputActive();
  const std::string error = SDL_GetError();
  platform::ShutdownVideo();
  unsetenv("SDL_VIDEODRIVER");
  platform::UseBackend(platform::Backend::Headless);

  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(started_by_sdl) << "SDL no longer starts text input with the video";
  EXPECT_FALSE(after_window);
  EXPECT_FALSE(after_focus);
}

// Before a failure's message box: out of full screen and off the screen.
TEST(RealWindow, HidingTakesTheWindowOutOfFullScreenAndOffTheScreen) {
  platform::UseBackend(platform::Backend::Real);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(platform::InitVideo());
  const bool made = platform::CreateMainWindow();
  SDL_Window* window = static_cast<SDL_Window*>(platform::NativeWindow());
  const Uint32 before = window ? SDL_GetWindowFlags(window) : 0;
  platform::HideMainWindow();
  const Uint32 after = window ? SDL_GetWindowFlags(window) : 0;
  platform::ShutdownVideo();
  platform::HideMainWindow();  // no window: nothing to do
  unsetenv("SDL_VIDEODRIVER");
  platform::UseBackend(platform::Backend::Headless);

  ASSERT_TRUE(made);
  EXPECT_TRUE(before & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FALSE(before & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(after & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(after & SDL_WINDOW_HIDDEN);
}

TEST(RealVideo, AFallbackDriverThatNobodyAskedForCountsAsNoDisplay) {
  platform::UseBackend(platform::Backend::Real);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  platform::ClearFailureCause();
  EXPECT_FALSE(platform::InitVideo());
  // The failure message's cause on standard error.
  EXPECT_EQ(platform::FailureCause().rfind("no display: ", 0), 0u) << platform::FailureCause();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  platform::UseBackend(platform::Backend::Headless);
}

// Window mode on the offscreen driver: made as a resizable window of the
// chosen size; Alt+Enter to full screen and back; the player's size kept;
// losing the focus in a window says so, not that the game was left.
TEST(RealWindow, AltEnterSwitchesModesAndTheChoiceFollows) {
  platform::UseBackend(platform::Backend::Real);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(platform::InitVideo());
  platform::SetWindowChoice({.windowed = true, .width = 800, .height = 600});
  const bool made = platform::CreateMainWindow();
  SDL_Window* window = static_cast<SDL_Window*>(platform::NativeWindow());
  auto flags = [window] { return window ? SDL_GetWindowFlags(window) : 0u; };
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  auto key = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  };
  auto window_event = [](Uint8 what, int w = 0, int h = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
  };
  std::vector<WindowEvent> events;
  auto drain = [&events] {
    platform::WindowEvent e;
    while (platform::PollEvent(e)) events.push_back(e);
  };
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  const Uint32 at_start = flags();

  push(key(SDLK_RETURN, KMOD_LALT));
  drain();
  const platform::WindowChoice full = platform::GetWindowChoice();
  const Uint32 in_full = flags();
  push(key(SDLK_RETURN, KMOD_NONE));  // Enter alone is no switch
  push(key(SDLK_KP_ENTER, KMOD_RALT));
  drain();
  const Uint32 back = flags();
  push(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 700));
  push(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  drain();
  const platform::WindowChoice end = platform::GetWindowChoice();
  platform::ShutdownVideo();
  platform::SetWindowChoice({});
  unsetenv("SDL_VIDEODRIVER");
  platform::UseBackend(platform::Backend::Headless);

  ASSERT_TRUE(made);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(at_start & SDL_WINDOW_RESIZABLE);
  EXPECT_FALSE(at_start & SDL_WINDOW_FULLSCREEN);
  EXPECT_FALSE(full.windowed);
  EXPECT_TRUE(in_full & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FALSE(back & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(back & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(end, (platform::WindowChoice{.windowed = true, .width = 1000, .height = 700}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), WindowEvent::WindowFocusLost);
  EXPECT_EQ(std::count(events.begin(), events.end(), WindowEvent::FocusLost), 0);
}

}  // namespace
