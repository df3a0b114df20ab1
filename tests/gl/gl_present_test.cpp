// The GL present as a player with a GPU sees it: the frame scaled into the
// game's window with black bars, the right way up, read back from the
// virtual X server. Also on a window a driver made multisampled and with a
// blit the driver refuses, where the frame goes as a textured quad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gl_attributes.h"
#include "platform/steps.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/frame_scaler.h"
#include "render/primitives.h"
#include "shell/render_frame.h"
#include "support/gl_device.h"

namespace {

using render::GetDevice;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

// The X server's whole screen, as ImageMagick reads it.
bool ReadScreen(Picture& p) {
  std::FILE* in = popen("import -window root -depth 8 ppm:- 2>/dev/null", "r");
  if (in == nullptr) return false;
  int max = 0;
  bool ok = std::fscanf(in, "P6 %d %d %d", &p.width, &p.height, &max) == 3 && max == 255 &&
            std::fgetc(in) != EOF && p.width > 0 && p.height > 0;
  if (ok) {
    p.rgb.resize(size_t(p.width) * size_t(p.height) * 3);
    ok = std::fread(p.rgb.data(), 1, p.rgb.size(), in) == p.rgb.size();
  }
  return pclose(in) == 0 && ok;
}

// A frame of 40 by 40 blocks, each a colour the 16-bit frame holds exactly
// and no two alike, so that a block's place on the window says where the
// frame went and which way up.
uint32_t BlockColour(int bx, int by) {
  const uint32_t r = uint32_t(bx * 2 + 1) * 255 / 31, g = uint32_t(by * 5 + 2) * 255 / 63;
  const uint32_t b = uint32_t((bx + by) % 4 * 8 + 3) * 255 / 31;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

void DrawBlocks() {
  render::Device* d = GetDevice();
  shell::SetupRenderStates();
  d->Clear(render::kClearTarget | render::kClearZBuffer, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  for (int by = 0; by < 12; ++by)
    for (int bx = 0; bx < 16; ++bx) render::DrawRect(float(bx * 40), float(by * 40), 40, 40, BlockColour(bx, by));
  d->EndScene();
}

class GlPresentOnWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || std::system("import -version > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "needs an X server and ImageMagick's import";
    setenv("KRV_PRESENT", "gl", 1);
    platform::UseBackend(platform::Backend::Real);
    ASSERT_TRUE(platform::InitVideo().Ok());
  }
  void TearDown() override {
    render::ReleaseDevice();
    platform::ShutdownVideo();
    platform::UseBackend(platform::Backend::Headless);
    platform::ForceGlSamplesForTests(0);
    render::FailGlBlitsForTests(false);
    platform::SetStepObserver({});
    unsetenv("KRV_PRESENT");
  }

  // Gives the window the size (out of full screen), waiting until SDL sees it.
  static bool Resize(SDL_Window* window, int w, int h) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, w, h);
    SDL_SetWindowPosition(window, 0, 0);
    for (int i = 0; i < 200; ++i) {
      SDL_PumpEvents();
      int dw = 0, dh = 0;
      SDL_GL_GetDrawableSize(window, &dw, &dh);
      if (dw == w && dh == h) return true;
      SDL_Delay(5);
    }
    return false;
  }

  // Presents the frame and compares the window on the screen with it.
  void ExpectWindowShowsTheFrame(SDL_Window* window) {
    // Two frames, as the game presents one after the other: the first after
    // a change of size may reach the screen before the server has the new size.
    for (int i = 0; i < 2; ++i) {
      DrawBlocks();
      ASSERT_TRUE(GetDevice()->Present());
    }
    std::vector<uint8_t> frame;
    int fw = 0, fh = 0;
    ASSERT_TRUE(GetDevice()->ReadLastFrame(frame, fw, fh));
    SDL_PumpEvents();
    SDL_Delay(50);
    Picture screen;
    ASSERT_TRUE(ReadScreen(screen));
    int wx = 0, wy = 0, dw = 0, dh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    ASSERT_LE(wx + dw, screen.width);
    ASSERT_LE(wy + dh, screen.height);
    const render::FitRect fit = render::FitFrame(dw, dh);
    // GL counts the picture's rectangle from the window's bottom row.
    const int top = dh - fit.y - fit.h;
    int wrong_bars = 0, wrong_frame = 0, checked = 0;
    std::string first;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const uint8_t* got = screen.At(wx + x, wy + y);
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= top && y < top + fit.h;
        if (!inside) {
          if (got[0] != 0 || got[1] != 0 || got[2] != 0) ++wrong_bars;
          continue;
        }
        // The frame's point under this pixel's centre; pixels near a
        // block's edge mix two blocks and are left out.
        const double fx = (x - fit.x + 0.5) * fw / fit.w, fy = (y - top + 0.5) * fh / fit.h;
        const double ex = fx - std::floor(fx / 40) * 40, ey = fy - std::floor(fy / 40) * 40;
        if (ex < 2 || ex > 38 || ey < 2 || ey > 38) continue;
        const uint8_t* want = &frame[(size_t(fy) * size_t(fw) + size_t(fx)) * 3];
        ++checked;
        if (std::abs(got[0] - want[0]) > 2 || std::abs(got[1] - want[1]) > 2 || std::abs(got[2] - want[2]) > 2) {
          if (wrong_frame++ == 0)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + std::to_string(got[0]) + "," +
                    std::to_string(got[1]) + "," + std::to_string(got[2]) + " not " + std::to_string(want[0]) +
                    "," + std::to_string(want[1]) + "," + std::to_string(want[2]);
      }
      }
    EXPECT_EQ(wrong_bars, 0) << "bar pixels that are not black";
    EXPECT_EQ(wrong_frame, 0) << "of " << checked << " frame pixels; the first at " << first;
    EXPECT_GT(checked, fit.w * fit.h / 2);
  }
};

TEST_F(GlPresentOnWindow, TheWindowShowsTheFrameScaledWithBlackBars) {
  // What the device says of its present: a multisampled window is seen as
  // such when the device is made, a refused blit at the first present.
  struct Case {
    const char* what;
    int samples;
    bool refuse_blits;
    std::vector<std::string> when_made, after_first_present;
  } cases[] = {
      {"the blit", 0, false, {}, {}},
      {"a multisampled window", 4, false, {"gl present quad: multisampled window"}, {}},
      {"a refused blit", 0, true, {}, {"gl present quad: blit refused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> steps;
    platform::SetStepObserver([&steps](const std::string& step) {
      if (step.rfind("gl present", 0) == 0) steps.push_back(step);
    });
    platform::ForceGlSamplesForTests(c.samples);
    render::FailGlBlitsForTests(c.refuse_blits);
    ASSERT_TRUE(platform::CreateMainWindow().Ok());
    render::SetDevice(krv_test::GlDeviceOrNone());
    ASSERT_NE(GetDevice(), nullptr);
    EXPECT_EQ(steps, c.when_made);
    steps.clear();
    DrawBlocks();
    GetDevice()->Present();
    EXPECT_EQ(steps, c.after_first_present);
    platform::SetStepObserver({});
    auto* window = static_cast<SDL_Window*>(platform::NativeWindow());
    // Bars left and right, then above and below.
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{720, 700}}) {
      SCOPED_TRACE(std::to_string(w) + " by " + std::to_string(h));
      ASSERT_TRUE(Resize(window, w, h));
      ExpectWindowShowsTheFrame(window);
    }
    render::ReleaseDevice();
    platform::DestroyMainWindow();
  }
}

}  // namespace
