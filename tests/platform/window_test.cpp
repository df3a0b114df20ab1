// The real window layer's event queue and its no-display rule, on SDL's
// dummy video driver (chosen on purpose, so it counts as a display).
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/backend.h"
#include "platform/message_box.h"
#include "support/environment.h"

namespace {

class RealWindowEvents : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseBackend(platform::Backend::Real);
    // SDL reads the variable when its video starts, so it must be set before InitVideo.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitVideo().Ok());
  }
  void TearDown() override {
    platform::ShutdownVideo();
    unsetenv("SDL_VIDEODRIVER");
    platform::UseBackend(platform::Backend::Headless);
  }
  static void Push(Uint32 type, Uint8 window_event = 0, SDL_Keycode key = 0) {
    SDL_Event e;
    // SDL_Event is a union: everything is zeroed first, then only the member that belongs to the
    // type is written.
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
  // Events left from starting the video are thrown away, so the list below holds only what the
  // test pushes.
  Drain();
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // never had the focus: not a deactivation
  Push(SDL_KEYDOWN, 0, SDLK_a);
  Push(SDL_KEYDOWN, 0, SDLK_ESCAPE);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
  Push(SDL_QUIT);
  // Seven events give seven results: those without a meaning of their own come out as Other and
  // are not skipped. The same focus loss is Other at first and FocusLost once focus was gained,
  // and both the window's close and SDL_QUIT become Close.
  EXPECT_EQ(Drain(), (std::vector<WindowEvent>{WindowEvent::Other, WindowEvent::Other, WindowEvent::EscapeKey,
                                               WindowEvent::Other, WindowEvent::FocusLost, WindowEvent::Close,
                                               WindowEvent::Close}));
}

TEST_F(RealWindowEvents, TheMusicNoticeMayBePostedFromAnotherThread) {
  Drain();
  std::thread poster([] { platform::PostEvent(WindowEvent::MusicStopped); });
  // Joined before draining, so the notice is already queued when the polling starts.
  poster.join();
  EXPECT_EQ(Drain(), std::vector<WindowEvent>{WindowEvent::MusicStopped});
}

TEST(RealVideo, AFallbackDriverThatNobodyAskedForCountsAsNoDisplay) {
  platform::UseBackend(platform::Backend::Real);
  const krv_test::ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  const krv_test::ScopedEnvironment display("DISPLAY", nullptr);
  const krv_test::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  const platform::Status video = platform::InitVideo();
  EXPECT_FALSE(video.Ok());
  // The failure message's cause on standard error.
  EXPECT_EQ(video.Why().rfind("no display: ", 0), 0u) << video.Why();
  // After the refusal SDL's video must not be left running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  platform::UseBackend(platform::Backend::Headless);
}

}  // namespace
