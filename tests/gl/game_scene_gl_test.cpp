// One busy play frame through the OpenGL device, its pixels probed where a
// wrong order of layers or a wrong blend mode would show. Each sheet is made
// here with a flat colour in the cells the probes look at, so every probed
// pixel has one expected value. The frames are saved as PNGs under
// $KRV_TEST_OUT/gl/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "render/cells.h"
#include "render/device.h"
#include "render/full_load_world.h"
#include "render/game_scene.h"
#include "render/hud.h"
#include "sim/frame_png.h"
#include "render/textures.h"
#include "support/counting_new.h"
#include "support/dds_files.h"
#include "shell/render_frame.h"
#include "world/effects.h"
#include "world/enemies.h"
#include "support/gl_device.h"

namespace render {
namespace {

struct Rgb {
  int r, g, b;
};

struct Paint {
  Cell cell;
  Rgb color;
};

// Everything not listed is dark grey; texels outside every cell are clear.
const std::vector<Paint> kPaint = {
    {cells::kCraft, {0x00, 0xC0, 0x00}},
    {cells::kBulletRound, {0xC0, 0x00, 0xC0}},
    {cells::kCompanionFace[0], {0xC0, 0xC0, 0x00}},
    {cells::kPanelTop, {0x00, 0x00, 0xC0}},
    {cells::kGround, {0x80, 0x80, 0x80}},
    {cells::kTohu[0], {0x60, 0x00, 0x00}},
    {cells::kEffectSpark, {0x00, 0x60, 0x20}},
    {cells::kEffectFlare, {0x20, 0x20, 0x60}},
    {cells::kEffectRing, {0x30, 0x00, 0x30}},
    {cells::kEffectBlast, {0x20, 0x20, 0x20}},
    {cells::kBossQuarterTopLeft, {0x80, 0x40, 0x00}},
};

class GameSceneGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetDevice(krv_test::GlDeviceOrNone()); }
  static void TearDownTestSuite() { ReleaseDevice(); }

  void SetUp() override {
    ASSERT_NE(GetDevice(), nullptr) << "no OpenGL 3.3 context could be made";
    std::string dir = krv_test::dds::MakeTempDir();
    for (int s = 0; s < kGameTextureCount; ++s) {
      std::vector<uint8_t> rgba(256 * 256 * 4, 0);
      auto fill = [&](Cell c, Rgb col) {
        for (int y = c.top; y < c.top + c.height; ++y)
          for (int x = c.left; x < c.left + c.width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 256 + size_t(x)) * 4];
            p[0] = uint8_t(col.r), p[1] = uint8_t(col.g), p[2] = uint8_t(col.b), p[3] = 255;
          }
      };
      for (int y = 0; y < 256; y += 16)  // dark grey cells everywhere else
        for (int x = 0; x < 256; x += 16) fill({Sheet(s), int16_t(x), int16_t(y), 16, 16}, {0x18, 0x18, 0x18});
      for (const Paint& p : kPaint)
        if (int(p.cell.sheet) == s) fill(p.cell, p.color);
      std::string file = dir + "/" + GameTextureFile(GameTexture(s), 1);
      ASSERT_TRUE(krv_test::dds::WriteFile(file, krv_test::dds::Argb8888File(256, 256, rgba)));
    }
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LoadGameTextures(1, true);
    ASSERT_EQ(chdir(old), 0);
  }
  void TearDown() override {
    ReleaseGameTextures();
  }

  // The busy frame: the ground as a wall behind everything, slow motion
  // (tint, aura, boxes), the craft with an enemy bullet over it, a homing
  // shot, a companion in flight over an enemy, a spark over another enemy,
  // the stage's boss with its bar, bullets of every kind, beams, a caution
  // marker and a score popup.
  static world::World BusyWorld() {
    world::World w;
    w.play.state = world::kPlaying;
    w.play.stage = 1;
    w.slow.on = true;
    w.player.x = 200;
    w.player.y = 240;
    w.player.gauge = 64;
    w.companion.held = false;
    w.companion.x = 500;
    w.companion.y = 150;
    w.scenery[1] = {.x = 0, .y = 0, .z = 10, .w = 85, .h = 85, .active = 1, .kind = 1};
    w.bullets[0] = {.x = 215, .y = 255, .type = 3};
    w.bullets[1] = {.x = 300, .y = 400, .vx = 24, .type = 2};  // trail images 20 pixels apart
    int kinds[] = {4, 6, 6, 10, 11, 98, 99, 1};
    for (int i = 0; i < 8; ++i)
      w.bullets[size_t(2 + i)] = {.x = 40.0f + 70.0f * float(i), .y = 110, .vx = 2, .vy = 1,
                                  .type = kinds[i], .timer = i == 2 ? 120 : 10};
    w.enemies[0] = {.x = 400, .y = 300, .type = 1};
    w.enemies[1] = {.x = 500, .y = 150, .type = 1};
    w.enemies[2] = {.x = 560, .y = 400, .hp = 600, .type = world::kBossFirst, .age = 3000};
    w.effects[0] = {.x = 400, .y = 300, .size = 32, .type = world::kEffectSpark, .life = 40, .initial_life = 40};
    w.effects[1] = {.x = 560, .y = 60, .type = world::kEffectCautionMarker, .life = 40};
    w.effects[2] = {.x = 100, .y = 150, .size = 77, .type = world::kEffectScorePopup, .life = 90, .initial_life = 90};
    return w;
  }

  void DrawFrame(world::World& w, const std::string& name) {
    Device* d = GetDevice();
    ASSERT_TRUE(DrawOnly(w));
    int width = 0, height = 0;
    ASSERT_TRUE(d->ReadLastFrame(frame_, width, height));
    const char* out = std::getenv("KRV_TEST_OUT");
    std::string folder = std::string(out ? out : "/tmp") + "/gl";
    mkdir(folder.c_str(), 0755);
    EXPECT_TRUE(sim::SaveFramePng((folder + "/" + name + ".png").c_str()).Ok());
  }

  // One frame from the device's fixed states to its presentation.
  static bool DrawOnly(world::World& w) {
    Device* d = GetDevice();
    d->Reset();
    shell::SetupRenderStates();  // the game's fixed drawing state
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    SceneCounters counters;  // as at the start of a run
    DrawGameScene(w, 1, counters);
    d->EndScene();
    return d->Present();
  }

  void Expect(const char* what, int x, int y, Rgb want) const {
    const uint8_t* p = &frame_[(size_t(y) * 640 + size_t(x)) * 3];
    constexpr int kTolerance = 12;  // the 16-bit frame and the drivers' rounding
    EXPECT_TRUE(std::abs(p[0] - want.r) <= kTolerance && std::abs(p[1] - want.g) <= kTolerance &&
                std::abs(p[2] - want.b) <= kTolerance)
        << what << ": pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
        << int(p[2]) << " not " << want.r << "," << want.g << "," << want.b;
  }

  std::vector<uint8_t> frame_;
};

// The ground after the slow-motion tint: times (1, 0.5, 0.5).
constexpr Rgb kTinted{0x80, 0x40, 0x40};

TEST_F(GameSceneGlTest, BusyFrameLayersAndBlendModes) {
  world::World w = BusyWorld();
  DrawFrame(w, "game_scene_busy");
  Expect("tinted scenery", 560, 300, kTinted);
  Expect("display above the tint", 100, 10, {0x00, 0x00, 0xC0});
  Expect("craft", 180, 220, {0x00, 0xC0, 0x00});
  Expect("enemy bullet over the craft", 215, 255, {0xC0, 0x00, 0xC0});
  Expect("aura added to the scenery", 245, 260, {0x80 + 0x30, 0x40, 0x40 + 0x30});
  Expect("homing shot's head and trail added", 300, 400, {0x80 + 0x20, 0x40 + 0x20, 0x40 + 0x60});
  Expect("spark added over an enemy", 400, 300, {0x60, 0x60, 0x20});
  Expect("companion over an enemy", 500, 150, {0xC0, 0xC0, 0x00});
  Expect("boss picture", 560, 430, {0x80, 0x40, 0x00});
  Expect("boss bar", 535, 305, {0xFF, 0xFF, 0x00});
  Expect("boss hit box over its picture", 544, 400, {0x00, 0xFF, 0x00});
}

TEST_F(GameSceneGlTest, FreezeFlashDarkensUnderThePlayer) {
  world::World w = BusyWorld();
  w.flash = {.active = true, .timer = 30};
  DrawFrame(w, "game_scene_freeze");
  // The bullet goes under the darkening and the craft above it; the glow
  // adds around the boss; the enemies come after and stay bright.
  Expect("craft above the bullet", 215, 255, {0x00, 0xC0, 0x00});
  Expect("darkened scenery", 620, 150, {0x60, 0x30, 0x30});
  Expect("glow over the darkened scenery", 560, 260, {0x60 + 0x20, 0x30 + 0x20, 0x30 + 0x20});
  Expect("spark added over an enemy", 400, 300, {0x60, 0x60, 0x20});
  Expect("display under the darkening", 100, 10, {0x00, 0x00, 0x90});
}

TEST_F(GameSceneGlTest, AFullLoadFrameTakesFewCallsAndLooksAsIfDrawnCallByCall) {
  // Every table full, with and without slow motion (whose hit boxes come
  // between the sprites): a few dozen GL draws, and not one pixel other than
  // drawing each primitive on its own with the general program gives.
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow motion" : "normal");
    std::string name = slow ? "full_load_slow" : "full_load";
    world::World w = testing::FullLoadWorld(slow);
    DrawFrame(w, name);
    uint32_t calls = GetDevice()->DrawCallsLastFrame();
    EXPECT_LE(calls, 60u);
    std::vector<uint8_t> batched = frame_;

    DrawGlCallsOneByOne(true);
    w = testing::FullLoadWorld(slow);
    DrawFrame(w, name + "_call_by_call");
    DrawGlCallsOneByOne(false);
    EXPECT_GT(GetDevice()->DrawCallsLastFrame(), 2500u);
    ASSERT_EQ(frame_.size(), batched.size());
    int differing = 0, first = -1;
    for (size_t i = 0; i < frame_.size(); i += 3)
      if (frame_[i] != batched[i] || frame_[i + 1] != batched[i + 1] || frame_[i + 2] != batched[i + 2]) {
        if (first < 0) first = int(i / 3);
        ++differing;
      }
    EXPECT_EQ(differing, 0) << "first at (" << first % 640 << ", " << first / 640 << ")";
  }
}

TEST_F(GameSceneGlTest, AFullLoadFrameAllocatesNothingOnceDrawnBefore) {
  // The device's streams keep their room, so from the third frame on (the
  // first ones set up the driver's programs for each state) a full frame,
  // slow motion's boxes included, allocates nothing on the drawing thread.
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow motion" : "normal");
    long counted = -1;
    for (int frame = 0; frame < 3; ++frame) {
      world::World w = testing::FullLoadWorld(slow);
      krv_test::g_allocations_here = 0;
      krv_test::g_counting_here = frame == 2;
      EXPECT_TRUE(DrawOnly(w));
      krv_test::g_counting_here = false;
      counted = krv_test::g_allocations_here;
    }
    EXPECT_EQ(counted, 0);
  }
}

}  // namespace
}  // namespace render
