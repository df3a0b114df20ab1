// The game's own start-up on the real platform: the window and the OpenGL
// device it makes, in the order SDL needs (the GL attributes of a kind set
// before the window that kind draws on is made).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/steps.h"
#include "render/device.h"
#include "shell/game.h"
#include "support/files.h"
#include "support/run_dir.h"

namespace {

// The steps of the window and the device, in order.
std::vector<std::string> WindowAndDeviceSteps(int failing_kinds, bool& drew) {
  krv_test::TempDir dir;
  std::filesystem::copy_file(krv_test::kRunArchive, dir / "data.prs");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::vector<std::string> steps;
  platform::SetStepObserver([&steps](const std::string& step) {
    for (const char* kept : {"gl attributes", "window", "device"})
      if (step.rfind(kept, 0) == 0 && step != "device released") steps.push_back(step);
  });
  platform::UseBackend(platform::Backend::Real);
  render::FailNextGlDeviceKinds(failing_kinds);
  shell::GameServices services;
  drew = false;
  services.after_draw = [&drew] {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    drew = render::GetDevice() != nullptr && render::GetDevice()->ReadLastFrame(rgb, w, h);
  };
  services.before_update = [&drew] { return !drew; };
  const auto game = std::make_unique<shell::Game>();  // too big for the stack
  EXPECT_EQ(shell::RunGame(*game, services), shell::RunResult::Ran);
  render::FailNextGlDeviceKinds(0);
  platform::UseBackend(platform::Backend::Headless);
  platform::SetStepObserver({});
  std::filesystem::current_path(before);
  return steps;
}

TEST(GlStartUp, EachKindsAttributesComeBeforeTheWindowItDrawsOn) {
  struct Case {
    int failing;
    std::vector<std::string> steps;
  } cases[] = {
      // The first kind draws on the window made for it.
      {0,
       {"gl attributes 3.3 core, gpu", "window", "gl attributes 3.3 core, gpu", "device", "window gone"}},
      // The second kind needs another visual, so the window is made anew
      // for it; the third differs only in its context and keeps that window.
      {2,
       {"gl attributes 3.3 core, gpu", "window", "gl attributes 3.3 core, gpu",
        "window gone", "gl attributes 3.3 core, any visual", "window",
        "gl attributes any version, any visual", "device", "window gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    bool drew = false;
    EXPECT_EQ(WindowAndDeviceSteps(c.failing, drew), c.steps);
    EXPECT_TRUE(drew) << "the game's device presented no frame it could read back";
  }
}

}  // namespace
