// The real window layer's event queue and its no-display rule, on SDL's
// dummy video driver (chosen on purpose, so it counts as a display).
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
