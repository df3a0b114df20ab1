// The real window in window mode, on SDL's offscreen driver. Here with the
// GL tests: the window is a GL window, and the system's GL driver, unloaded
// when video stops, leaves leaks without a library name that the sanitizer
// run cannot tell from the game's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

namespace {

using platform::WindowEvent;

// Window mode on the offscreen driver: made as a resizable window of the
// chosen size; Alt+Enter to full screen and back; the player's size kept;
// losing the focus in a window says so, not that the game was left.
TEST(RealWindow, AltEnterSwitchesModesAndTheChoiceFollows) {
  platform::UseBackend(platform::Backend::Real);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(platform::InitVideo().Ok());
  platform::SetWindowChoice({.windowed = true, .width = 800, .height = 600});
  const bool made = platform::CreateMainWindow().Ok();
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
  EXPECT_EQ(end, (platform::WindowChoice{.windowed = true, .width = 1000, .height = 700, .resized_by_player = true}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), WindowEvent::WindowFocusLost);
  EXPECT_EQ(std::count(events.begin(), events.end(), WindowEvent::FocusLost), 0);
}

}  // namespace
