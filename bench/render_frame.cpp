// Cost of one full game frame through the device layer: 256 scenery quads,
// 256 bullets with trails, 256 effects, 64 enemies and the heads-up display,
// submitted as the game draws them (one primitive per quad, the blend mode
// switched around groups). Reports CPU time per frame and the device's draw
// calls per frame, on the OpenGL device (offscreen driver or Xvfb) and on the
// recording device (the primitive layer alone, no GL; its device draw calls
// are the primitives submitted, one per quad).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/matrix.h"
#include "render/primitives.h"
#include "render/recording_device.h"
#include "render/textures.h"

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

void SubmitFrame(Device* d, int frame) {
  int primitives = 0;  // as the frame is built, for reading the code
  const TextureSlot& system = GameTextureSlot(kTexSystem);
  const TextureSlot& back = GameTextureSlot(kTexBack);
  const TextureSlot& enemy = GameTextureSlot(kTexEnemy);
  const TextureSlot& effect = GameTextureSlot(kTexEffect);
  float t = float(frame % 600);

  // Scenery: the sky gradient, then 255 textured quads far to near.
  d->SetVertexShader(kFvfScenery);
  d->SetTransform(TransformType::World, MatrixTranslation(0.1f, -0.05f, 0));
  d->SetTransform(TransformType::View, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  d->SetTransform(TransformType::Projection, MatrixPerspectiveFovLH(3.141592f / 2, 1.0f, 0.01f, 50.0f));
  SetBlendMode(BlendMode::Normal);
  for (int i = 0; i < 256; ++i) {
    float x = float(i % 16) - 8.0f, z = 40.0f - float(i) * 0.15f, y = -1.5f;
    uint32_t top = i == 0 ? 0xFF463C55 : 0xFFFFFFFF, bottom = i == 0 ? 0xFFFFFCF8 : 0xFFFFFFFF;
    SceneryVertex q[4] = {{x - 0.5f, y, z + 0.5f, top, 0.25f, 0.0f},
                          {x + 0.5f, y, z + 0.5f, top, 0.5f, 0.0f},
                          {x + 0.5f, y, z - 0.5f, bottom, 0.5f, 0.25f},
                          {x - 0.5f, y, z - 0.5f, bottom, 0.25f, 0.25f}};
    d->SetTexture(0, i == 0 ? nullptr : back.get());
    d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(SceneryVertex));
    ++primitives;
  }
  d->SetVertexShader(kFvfScreen);
  SetBlendMode(BlendMode::Multiply);
  DrawRect(0, 0, 640, 480, 0x00FF8080);
  SetBlendMode(BlendMode::Normal);
  ++primitives;

  // Heads-up display.
  DrawSpriteAt(0, 0.5f, 1, 0.125f, 0, 448, 640, 32, system);
  DrawRect(20, 456, 100 + t / 10, 8, 0xFF40C0FF);
  DrawRectOutline(20, 456, 160, 8, 0xFFFFFFFF);
  DrawRect(200, 456, 60, 8, 0xFFFF8040);
  DrawRectOutline(200, 456, 100, 8, 0xFFFFFFFF);
  for (int i = 0; i < 5; ++i) DrawSprite(0.75f, 0.5f, 0.0625f, 0.0625f, 340.0f + 18 * i, 460, 16, 16, system);
  DrawNumber(600, 20, frame);
  DrawNumberEx(400, 20, 123456 + frame, 255, 1);
  primitives += 1 + 4 + 5 + 6 + 8;

  // 128 player shots with six trail images each, additive.
  SetBlendMode(BlendMode::Additive);
  for (int b = 0; b < 128; ++b) {
    float x = float((b * 37 + frame * 12) % 640), y = float((b * 53) % 448), vx = 12, vy = 0;
    for (int k = 0; k < 6; ++k) {
      DrawSpriteFaded(0.5f, 0.5f, 0.5f, 0.5f, x - k * vx / 1.8f, y - k * vy / 1.8f, 24, 24, (6 - k) * 32, effect);
      ++primitives;
    }
  }
  // The player: aura, craft, hit boxes.
  SetBlendMode(BlendMode::PlainAdditive);
  DrawSprite(0, 0.5f, 0.5f, 0.5f, 200, 240, 96, 96, effect);
  SetBlendMode(BlendMode::Normal);
  DrawSpriteRotated(0, 0.5f, 0.25f, 0.25f, 200, 240, 64, 64, 0.1f, system);
  DrawRectOutline(180, 220, 40, 40, 0xC0FFC040);
  DrawRectOutline(197, 237, 6, 6, 0xFF00FF00);
  primitives += 4;

  // 128 enemy bullets, each with three trail images and its head.
  for (int b = 0; b < 128; ++b) {
    float x = float((b * 71 + frame * 3) % 640), y = float((b * 29 + frame) % 448);
    for (int k = 0; k < 3; ++k) DrawSpriteFaded(0.0f, 0.25f, 0.0625f, 0.0625f, x + k * 4, y, 16, 16, 160 - 40 * k, system);
    DrawSpriteRotated(0.0f, 0.25f, 0.0625f, 0.0625f, x, y, 16, 16, float(b), system);
    primitives += 4;
  }
  // 64 enemies, one with a hit-point bar.
  for (int e = 0; e < 64; ++e) {
    DrawSpriteRotated(float(e % 4) * 0.25f, 0, 0.25f, 0.25f, float((e * 97) % 640), float((e * 61) % 448), 64, 64,
                      float(e) * 0.1f, enemy);
    ++primitives;
  }
  DrawRect(100, 10, 300, 6, 0xFFFF4040);
  DrawNumber(420, 12, 59);
  primitives += 3;

  // 256 effects: additive sparks and explosions, then a few normal overlays.
  SetBlendMode(BlendMode::Additive);
  for (int e = 0; e < 240; ++e) {
    DrawSpriteFaded(0, 0, 0.5f, 0.5f, float((e * 13) % 640), float((e * 31) % 448), 8.0f + e % 32, 8.0f + e % 32,
                    255 - e, effect);
    ++primitives;
  }
  SetBlendMode(BlendMode::Normal);
  for (int e = 0; e < 16; ++e) {
    DrawSpriteFaded(0.5f, 0.875f, 0.25f, 0.125f, 320, float(40 + e * 20), 128, 32, 200, system);
    ++primitives;
  }
  (void)primitives;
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

void RunFrames(benchmark::State& state) {
  Device* d = GetDevice();
  int frame = 0;
  uint64_t draw_calls = 0;
  SetFixedStates(d);
  for (auto _ : state) {
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    SubmitFrame(d, frame++);
    d->EndScene();
    d->Present();
    draw_calls += d->DrawCallsLastFrame();
  }
  state.counters["draw_calls_per_frame"] =
      benchmark::Counter(double(draw_calls) / double(state.iterations() ? state.iterations() : 1));
}

void BM_FullFrameGl(benchmark::State& state) {
  SetDevice(CreateGlDevice());
  if (!GetDevice()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    Textures textures(false);
    RunFrames(state);
  }
  ReleaseDevice();
}
BENCHMARK(BM_FullFrameGl)->Unit(benchmark::kMicrosecond);

void BM_FullFrameRecording(benchmark::State& state) {
  SetDevice(CreateRecordingDevice());
  GetRecordingDevice()->SetAcceptAnyTexture(true);
  {
    Textures textures(true);
    RunFrames(state);
  }
  ReleaseDevice();
}
BENCHMARK(BM_FullFrameRecording)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
