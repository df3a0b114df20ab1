// The game's real window on the virtual X server: no text input once the
// game has started (an input method would take the keys), and a window that
// leaves the screen before a failure's message box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/window.h"
#include "render/device.h"
#include "shell/game.h"
#include "support/files.h"

namespace {

TEST(RealGameWindow, TextInputIsOffAfterStartUpAndAfterTheFocusComesBack) {
  krv_test::TempDir dir;
  std::filesystem::copy_file(std::string(KRV_RUN_DIR) + "/data.prs", dir / "data.prs");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  platform::UseBackend(platform::Backend::Real);
  shell::GameServices services;
  int draws = 0;
  bool after_start = true, after_focus = true;
  services.after_draw = [&] {
    if (++draws == 1) {
      after_start = SDL_IsTextInputActive();
      // Some systems start it again when the window gets the focus.
      SDL_StartTextInput();
      SDL_Event e;
      SDL_zero(e);
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(platform::NativeWindow()));
      SDL_PushEvent(&e);
    } else if (draws == 2) {
      after_focus = SDL_IsTextInputActive();
    }
  };
  services.before_update = [&draws] { return draws < 2; };
  const auto game = std::make_unique<shell::Game>();  // too big for the stack
  const shell::RunResult result = shell::RunGame(*game, services);
  platform::UseBackend(platform::Backend::Headless);
  std::filesystem::current_path(before);
  ASSERT_EQ(result, shell::RunResult::Ran);
  ASSERT_EQ(draws, 2);
  EXPECT_FALSE(after_start);
  EXPECT_FALSE(after_focus);
}

TEST(RealGameWindow, HidingTakesTheWindowOutOfFullScreenAndOffTheScreen) {
  platform::UseBackend(platform::Backend::Real);
  if (!platform::InitVideo().Ok()) {
    platform::UseBackend(platform::Backend::Headless);
    GTEST_SKIP() << "no display";
  }
  const bool made = platform::CreateMainWindow().Ok();
  SDL_Window* window = static_cast<SDL_Window*>(platform::NativeWindow());
  const Uint32 shown = window ? SDL_GetWindowFlags(window) : 0;
  SDL_Rect bounds{0, 0, 0, 0}, covered{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &bounds);
  if (window) {
    SDL_GetWindowPosition(window, &covered.x, &covered.y);
    SDL_GetWindowSize(window, &covered.w, &covered.h);
  }
  platform::HideMainWindow();
  const Uint32 hidden = window ? SDL_GetWindowFlags(window) : 0;
  platform::ShutdownVideo();
  platform::HideMainWindow();  // no window: nothing to do
  platform::UseBackend(platform::Backend::Headless);

  ASSERT_TRUE(made) << SDL_GetError();
  // Full screen: flagged so where a window manager would confirm it, and on
  // a bare X server (as here) a borderless window over the whole display.
  EXPECT_TRUE((shown & SDL_WINDOW_FULLSCREEN_DESKTOP) || (shown & SDL_WINDOW_BORDERLESS));
  EXPECT_TRUE(SDL_RectEquals(&covered, &bounds)) << covered.w << "x" << covered.h << "+" << covered.x << "+" << covered.y;
  EXPECT_FALSE(shown & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(hidden & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(hidden & SDL_WINDOW_HIDDEN);
}

}  // namespace
