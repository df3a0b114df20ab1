// Drawing a play frame allocates nothing: once the recording device has seen
// the busiest frame, every later frame through DrawGameScene, the HUD and the
// device's frame calls runs without a single heap allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "render/full_load_world.h"
#include "render/scene_fixture.h"

namespace {

// Allocations made on this thread while counting is on.
thread_local bool g_counting = false;
thread_local long g_allocations = 0;

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace render::testing {
namespace {

class DrawAllocation : public SceneTest {
 protected:
  // Allocations of one whole frame: clear, scene, present.
  long FrameAllocations(world::World& w) {
    Device* d = GetDevice();
    g_allocations = 0;
    g_counting = true;
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    DrawGameScene(w, 1);
    d->EndScene();
    d->Present();
    g_counting = false;
    return g_allocations;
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
  g_allocations = 0;
  g_counting = true;
  fresh.BeginScene();
  g_counting = false;
  EXPECT_GT(g_allocations, 0);
}

}  // namespace
}  // namespace render::testing
