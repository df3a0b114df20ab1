// Cost of one full-load play frame through DrawGameScene: every scenery,
// bullet, effect and enemy slot in use, a boss with its bar and seconds, the
// boss caution and the chapter banner, and the heads-up display. Reports CPU
// time per frame and the device's draw calls per frame, on the OpenGL device
// (Xvfb with Mesa's software renderer, or SDL's offscreen driver) and on the
// recording device (the drawing code alone, no GL; its draw calls are the
// primitives submitted). The "slow" variants add slow motion, whose hit boxes
// and tint are the heaviest the picture gets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/cells.h"
#include "render/device.h"
#include "render/game_scene.h"
#include "render/recording_device.h"
#include "render/textures.h"
#include "world/effects.h"
#include "world/world.h"

namespace {

using namespace render;

// A 256 by 256 A8R8G8B8 sheet with a busy pattern.
bool WriteSheet(const std::string& path, uint32_t seed) {
  std::vector<uint8_t> f;
  auto put = [&f](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  put(0x20534444);
  put(124);
  put(0x100F);
  put(256);
  put(256);
  for (int i = 0; i < 2 + 1 + 11; ++i) put(0);
  put(32);
  put(0x41);
  put(0);
  put(32);
  put(0x00FF0000);
  put(0x0000FF00);
  put(0x000000FF);
  put(0xFF000000);
  put(0x1000);
  for (int i = 0; i < 4; ++i) put(0);
  for (uint32_t i = 0; i < 256 * 256; ++i) put((i * 2654435761u) ^ seed);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok;
}

void SetFixedStates(Device* d) {
  d->SetRenderState(kRsZEnable, 1);
  d->SetRenderState(kRsLighting, 0);
  d->SetVertexShader(kFvfScreen);
  d->SetRenderState(kRsAlphaBlendEnable, 1);
  d->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  d->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  d->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  d->SetRenderState(kRsCullMode, kCullNone);
}

// Every table full. Bullets: 160 homing shots (nine pictures each, the most a
// slot draws), 48 beam segments (eight glows each) and 48 enemy bullets of
// every kind. Effects: 240 of the five sprite kinds, the caution marker, the
// boss caution, the chapter banner, score popups and a flash. Enemies: a boss
// of stage 1 and 63 of the ordinary kinds.
world::World FullLoadWorld(bool slow) {
  world::World w;
  w.play.state = world::kPlaying;
  w.play.stage = 1;
  w.slow.on = slow;
  w.player.x = 200;
  w.player.y = 260;
  w.player.gauge = 50;
  w.player.charge = 80;
  w.player.lives = 5;
  w.player.score = 123456;
  w.companion.held = false;
  w.companion.x = 300;
  w.companion.y = 200;

  // The ground and the sky as a play lays them out, then 254 objects of the
  // two rows where the play puts its 72: across x -40 to 40, 5 to 35 deep,
  // far first.
  w.scenery[0] = {.x = 0, .y = -10, .z = 10, .w = 85, .h = 85, .active = 2, .kind = 1};
  w.scenery[1] = {.x = 0, .y = 0, .z = 40, .w = 85, .h = 85, .active = 1, .kind = 0};
  constexpr int kRowKinds[] = {2, 3, 6, 7};
  for (int i = 2; i < world::kScenerySlots; ++i) {
    int kind = kRowKinds[i % 4];
    bool high = kind >= 6;
    float depth = 35.0f - float(i - 2) * (30.0f / 254.0f);
    float y = high ? float((i * 7) % 20) : -5.0f - float((i * 3) % 8);
    w.scenery[size_t(i)] = {.x = float((i * 29) % 80) - 40.0f, .y = y, .z = depth,
                            .w = high ? 8.0f : 10.0f, .h = high ? 4.0f : 10.0f, .active = 1,
                            .kind = kind};
  }

  constexpr int kEnemyBulletTypes[] = {3, 4, 6, 6, 10, 11};
  for (int i = 0; i < world::kBulletSlots; ++i) {
    world::Bullet& b = w.bullets[size_t(i)];
    b.x = float((i * 37) % 600 + 20);
    b.y = float((i * 53) % 440 + 20);
    if (i < 160) {
      b.type = 2;
      b.vx = 9;
      b.vy = float(i % 7) - 3.0f;
    } else if (i < 208) {
      b.type = i % 2 ? 98 : 99;
      b.vx = 1.5f;
      b.vy = 0.5f;
      b.timer = i % 50;
    } else {
      b.type = kEnemyBulletTypes[i % 6];
      b.vx = -3;
      b.vy = 1;
      b.timer = 60 + (i % 2) * 60;
    }
  }

  for (int i = 0; i < world::kEffectSlots; ++i) {
    world::Effect& e = w.effects[size_t(i)];
    e.x = float((i * 13) % 640);
    e.y = float((i * 31) % 480);
    e.size = 32 + i % 64;
    e.type = 1 + i % 5;
    e.initial_life = 40;
    e.life = 1 + i % 40;
  }
  w.effects[240] = {.x = 320, .y = 120, .type = world::kEffectCautionMarker, .life = 12};
  w.effects[241] = {.type = world::kEffectBossCaution, .life = 100};
  w.effects[242] = {.type = world::kEffectChapter, .life = 60};
  for (int i = 243; i < 255; ++i)
    w.effects[size_t(i)] = {.x = float(i * 2), .y = 300, .size = 100 + i, .type = world::kEffectScorePopup,
                            .life = 45, .initial_life = 90};
  w.effects[255] = {.type = world::kEffectFlash, .life = 10, .initial_life = 20};

  w.enemies[0] = {.x = 500, .y = 240, .hp = 450, .radius = 48, .type = 20, .age = 3000};
  constexpr int kEnemyTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 23};
  for (int i = 1; i < world::kEnemySlots; ++i) {
    world::Enemy& e = w.enemies[size_t(i)];
    e.type = kEnemyTypes[i % 11];
    e.x = float((i * 97) % 640);
    e.y = float((i * 61) % 448);
    e.vx = -2;
    e.vy = 1;
    e.frame = i % 2;
  }
  return w;
}

struct Textures {
  explicit Textures(bool any) {
    char tmpl[] = "/tmp/krv-bench-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    if (!any) {
      for (int i = 0; i < kGameTextureCount; ++i)
        WriteSheet(dir + "/" + GameTextureFile(GameTexture(i), 1), uint32_t(i) * 0x01010101u);
    }
    char old[4096];
    if (!getcwd(old, sizeof old)) old[0] = 0;
    if (chdir(dir.c_str()) == 0) {
      LoadGameTextures(1, true);
      if (old[0] && chdir(old) != 0) std::perror("chdir");
    }
  }
  ~Textures() {
    ReleaseGameTextures();
    for (int i = 0; i < kGameTextureCount; ++i) std::remove((dir + "/" + GameTextureFile(GameTexture(i), 1)).c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

void RunFrames(benchmark::State& state, bool slow) {
  Device* d = GetDevice();
  world::World w = FullLoadWorld(slow);
  const world::World start = w;
  uint64_t draw_calls = 0;
  int frame = 0;
  SetFixedStates(d);
  for (auto _ : state) {
    // The banners keep their place: the caution's random draws only come at
    // its first frame, so the world is put back every few frames.
    if (++frame % 64 == 0) w = start;
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    DrawGameScene(w, 1);
    d->EndScene();
    d->Present();
    draw_calls += d->DrawCallsLastFrame();
  }
  state.counters["draw_calls_per_frame"] =
      benchmark::Counter(double(draw_calls) / double(state.iterations() ? state.iterations() : 1));
}

void FullFrameGl(benchmark::State& state, bool slow) {
  SetDevice(CreateGlDevice());
  if (!GetDevice()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    Textures textures(false);
    RunFrames(state, slow);
  }
  ReleaseDevice();
}

void FullFrameRecording(benchmark::State& state, bool slow) {
  SetDevice(CreateRecordingDevice());
  GetRecordingDevice()->SetAcceptAnyTexture(true);
  {
    Textures textures(true);
    RunFrames(state, slow);
  }
  ReleaseDevice();
}

void BM_FullFrameGl(benchmark::State& state) { FullFrameGl(state, false); }
void BM_FullFrameGlSlow(benchmark::State& state) { FullFrameGl(state, true); }
void BM_FullFrameRecording(benchmark::State& state) { FullFrameRecording(state, false); }
void BM_FullFrameRecordingSlow(benchmark::State& state) { FullFrameRecording(state, true); }
// Wall time for the GL device: the driver's work happens on its own threads.
BENCHMARK(BM_FullFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FullFrameGlSlow)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FullFrameRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameRecordingSlow)->Unit(benchmark::kMicrosecond);
// For comparison: a frame that only clears and presents.
void BM_EmptyFrameGl(benchmark::State& state) {
  SetDevice(CreateGlDevice());
  Device* d = GetDevice();
  if (!d) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  for (auto _ : state) {
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->EndScene();
    d->Present();
  }
  ReleaseDevice();
}
BENCHMARK(BM_EmptyFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
