// Drawing a play frame allocates nothing: once the recording device has seen
// the busiest frame, every later frame through DrawGameScene, the HUD and the
// device's frame calls runs without a single heap allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "render/full_load_world.h"
#include "render/scene_fixture.h"
#include "support/counting_new.h"

namespace render::testing {
namespace {

class DrawAllocation : public SceneTest {
 protected:
  // Allocations of one whole frame: clear, scene, present.
  long FrameAllocations(world::World& w) {
    Device* d = GetDevice();
    krv_test::g_allocations_here = 0;
    krv_test::g_counting_here = true;
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    DrawGameScene(w, 1, counters_);
    d->EndScene();
    d->Present();
    krv_test::g_counting_here = false;
    return krv_test::g_allocations_here;
  }
};

TEST_F(DrawAllocation, AFullLoadFrameAllocatesNothingOnceTheLogsHaveRoom) {
  struct Case {
    const char* name;
    bool slow;
    world::PlayState state;
  };
  const Case cases[] = {
      {"full load", false, world::kPlaying},
      {"full load in slow motion", true, world::kPlaying},
      {"paused over a full load", true, world::kPaused},
      {"game over over a full load", false, world::kGameOver},
  };
  for (const Case& c : cases) {
    world::World w = FullLoadWorld(c.slow);
    w.play.state = c.state;
    // Both frame logs reach their size in the first two frames.
    world::World warm = w;
    FrameAllocations(warm);
    warm = w;
    FrameAllocations(warm);
    world::World frame = w;
    EXPECT_EQ(FrameAllocations(frame), 0) << c.name;
    // It drew the whole load.
    EXPECT_GT(device_->DrawCallsLastFrame(), 2500u) << c.name;
  }
}

TEST_F(DrawAllocation, TheCountSeesAnAllocation) {
  // The probe itself: a frame log that has to grow is counted.
  RecordingDevice fresh;
  krv_test::g_allocations_here = 0;
  krv_test::g_counting_here = true;
  fresh.BeginScene();
  krv_test::g_counting_here = false;
  EXPECT_GT(krv_test::g_allocations_here, 0);
}

}  // namespace
}  // namespace render::testing
