// Pixel probes on frames drawn by the OpenGL device. Each probed frame is
// saved as a PNG under $KRV_TEST_OUT/gl/ so a person can look at it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/dds_files.h"
#include "render/device.h"
#include "render/matrix.h"
#include "render/primitives.h"
#include "sim/frame_png.h"
#include "render/textures.h"
#include "shell/render_frame.h"
#include "support/environment.h"
#include "support/gl_device.h"

namespace render {
namespace {

struct Rgb {
  int r, g, b;
};

// The value an 8-bit channel shows after going through the 16-bit frame.
int Through5(int v) { return ((v * 31 + 127) / 255 * 255 + 15) / 31; }
int Through6(int v) { return ((v * 63 + 127) / 255 * 255 + 31) / 63; }
Rgb Through565(Rgb c) { return {Through5(c.r), Through6(c.g), Through5(c.b)}; }
int Through4(int v) { return ((v * 15 + 127) / 255) * 17; }

// Makes devices of its own, outside the fixture below whose tests share one.
TEST(GlDeviceKinds, AKindThatFailsLetsTheNextBeTried) {
  struct Case {
    int failing;
    bool made;
  } cases[] = {{0, true}, {1, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    FailNextGlDeviceKinds(c.failing);
    std::unique_ptr<Device> device;
    const platform::Status made = CreateGlDevice(device);
    FailNextGlDeviceKinds(0);
    EXPECT_EQ(made.Ok(), c.made) << made.Why();
    EXPECT_EQ(device != nullptr, c.made);
  }
}

class GlDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetDevice(krv_test::GlDeviceOrNone()); }
  static void TearDownTestSuite() { ReleaseDevice(); }

  void SetUp() override {
    ASSERT_NE(GetDevice(), nullptr) << "no OpenGL 3.3 context could be made";
    dir_ = krv_test::dds::MakeTempDir();
  }

  // The fixed drawing state of the game, as the shell sets it.
  static void SetFixedStates() { shell::SetupRenderStates(); }

  void BeginFrame() {
    Device* d = GetDevice();
    d->Reset();
    SetFixedStates();
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
  }

  // Ends and presents the frame, reads it back and saves it as <name>.png.
  void EndFrame(const std::string& name) {
    Device* d = GetDevice();
    d->EndScene();
    ASSERT_TRUE(d->Present());
    int w = 0, h = 0;
    ASSERT_TRUE(d->ReadLastFrame(frame_, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const char* out = std::getenv("KRV_TEST_OUT");
    std::string folder = std::string(out ? out : "/tmp") + "/gl";
    mkdir(folder.c_str(), 0755);
    EXPECT_TRUE(sim::SaveFramePng((folder + "/" + name + ".png").c_str()).Ok());
  }

  Rgb Pixel(int x, int y) const {
    const uint8_t* p = &frame_[(size_t(y) * 640 + x) * 3];
    return {p[0], p[1], p[2]};
  }

  void ExpectPixel(int x, int y, Rgb want, int tolerance = 0) const {
    Rgb got = Pixel(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
        << " not " << want.r << "," << want.g << "," << want.b;
  }

  // A table of probes: where, the colour expected there, and how close.
  struct Probe {
    int x, y;
    Rgb want;
    int tolerance = 0;
  };
  void ExpectPixels(std::initializer_list<Probe> probes) const {
    for (const Probe& p : probes) ExpectPixel(p.x, p.y, p.want, p.tolerance);
  }

  // Loads a texture made from a function of the texel position.
  template <typename F>
  void LoadPattern(TextureSlot& slot, int w, int h, TextureFormat format, F texel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t c = texel(x, y);  // A8R8G8B8
        rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
      }
    std::string path = dir_ + "/pattern" + std::to_string(serial_++) + ".dds";
    ASSERT_TRUE(krv_test::dds::WriteFile(path, krv_test::dds::Argb8888File(w, h, rgba)));
    LoadTexture(slot, path.c_str(), format);
    ASSERT_FALSE(slot.empty());
  }

  std::string dir_;
  int serial_ = 0;
  std::vector<uint8_t> frame_;
};

// A texel pattern in which every neighbour differs clearly, in colours the
// 16-bit frame holds exactly (drivers differ in how they round the others).
int Exact5(int k) { return ((k & 31) * 255 + 15) / 31; }
int Exact6(int k) { return ((k & 63) * 255 + 31) / 63; }
uint32_t Pattern(int x, int y) {
  return 0xFF000000u | uint32_t(Exact5(x * 5)) << 16 | uint32_t(Exact6(y * 7 + 3)) << 8 |
         uint32_t(Exact5((x + y) * 3 + 5));
}
Rgb PatternRgb(int x, int y) {
  uint32_t c = Pattern(x, y);
  return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

TEST_F(GlDeviceTest, CellAtNativeSizeLandsTexelForTexel) {
  TextureSlot sheet;
  LoadPattern(sheet, 256, 256, kFmtA8R8G8B8, Pattern);
  BeginFrame();
  // The digit 3 cell of a sheet, centred and top-left placed, and a cell
  // drawn twice its size.
  DrawSprite(3 / 16.0f, 0.0f, 0.0625f, 0.09375f, 108.0f, 62.0f, 16.0f, 24.0f, sheet);
  DrawSpriteAt(0.5f, 0.25f, 0.125f, 0.125f, 300.0f, 100.0f, 32.0f, 32.0f, sheet);
  DrawSpriteAt(0.0f, 0.0f, 0.0625f, 0.0625f, 400.0f, 300.0f, 32.0f, 32.0f, sheet);
  // Off the pixel grid, a pixel is covered when its centre, at whole
  // coordinates, lies inside the quad: a 15-wide cell centred on a whole
  // pixel spans 92.5 to 107.5 and covers 93 to 107; a quad from 200.25 covers
  // 201 onwards. Each pixel still shows one texel of the cell.
  struct OffGrid {
    float x, y;  // top-left corner of the quad
    int size;    // cell and quad side, in texels and pixels
    int left, top;  // first pixel covered on each axis
  } off_grid[] = {{92.5f, 350.5f, 15, 93, 351}, {200.25f, 350.25f, 16, 201, 351}};
  for (const OffGrid& q : off_grid)
    DrawSpriteAt(0.25f, 0.5f, q.size / 256.0f, q.size / 256.0f, q.x, q.y, float(q.size),
                 float(q.size), sheet);
  EndFrame("native_cells");
  for (const OffGrid& q : off_grid) {
    SCOPED_TRACE(q.x);
    for (int j = 0; j < q.size; ++j)
      for (int i = 0; i < q.size; ++i) ExpectPixel(q.left + i, q.top + j, PatternRgb(64 + i, 128 + j));
    for (int k = 0; k < q.size; ++k) {
      ExpectPixel(q.left - 1, q.top + k, {0, 0, 0});
      ExpectPixel(q.left + q.size, q.top + k, {0, 0, 0});
      ExpectPixel(q.left + k, q.top - 1, {0, 0, 0});
      ExpectPixel(q.left + k, q.top + q.size, {0, 0, 0});
    }
  }
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 16; ++i) ExpectPixel(100 + i, 50 + j, PatternRgb(48 + i, j));
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) ExpectPixel(300 + i, 100 + j, PatternRgb(128 + i, 64 + j));
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) ExpectPixel(400 + i, 300 + j, PatternRgb(i / 2, j / 2));
  // Nothing spills over the edges.
  for (int j = 0; j < 24; ++j) {
    ExpectPixel(99, 50 + j, {0, 0, 0});
    ExpectPixel(116, 50 + j, {0, 0, 0});
  }
  for (int i = 0; i < 16; ++i) {
    ExpectPixel(100 + i, 49, {0, 0, 0});
    ExpectPixel(100 + i, 74, {0, 0, 0});
  }
  ReleaseTexture(sheet);
}

TEST_F(GlDeviceTest, NegativeSizesMirrorTheCell) {
  TextureSlot sheet;
  LoadPattern(sheet, 64, 64, kFmtA8R8G8B8, Pattern);
  BeginFrame();
  DrawSprite(0.0f, 0.0f, 0.25f, 0.25f, 100.0f, 100.0f, -16.0f, 16.0f, sheet);
  DrawSprite(0.0f, 0.0f, 0.25f, 0.25f, 200.0f, 100.0f, 16.0f, -16.0f, sheet);
  EndFrame("mirrored");
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      ExpectPixel(92 + i, 92 + j, PatternRgb(15 - i, j));
      ExpectPixel(192 + i, 92 + j, PatternRgb(i, 15 - j));
    }
  ReleaseTexture(sheet);
}

TEST_F(GlDeviceTest, BlendModesOverAKnownBackground) {
  constexpr Rgb kBack{0x40, 0x60, 0x80};
  constexpr uint32_t kSource = 0x80C04020;  // alpha 128
  const double a = 128 / 255.0;
  const Rgb s{0xC0, 0x40, 0x20};
  auto mix = [](double v) { return std::min(255, int(std::lround(v))); };
  struct Case {
    const char* name;
    BlendMode mode;
    Rgb expected;
  } cases[] = {
      {"normal", BlendMode::Normal,
       {mix(s.r * a + kBack.r * (1 - a)), mix(s.g * a + kBack.g * (1 - a)), mix(s.b * a + kBack.b * (1 - a))}},
      {"additive", BlendMode::Additive, {mix(kBack.r + s.r * a), mix(kBack.g + s.g * a), mix(kBack.b + s.b * a)}},
      {"plain additive", BlendMode::PlainAdditive, {mix(kBack.r + s.r), mix(kBack.g + s.g), mix(kBack.b + s.b)}},
      {"multiply", BlendMode::Multiply,
       {mix(kBack.r * s.r / 255.0), mix(kBack.g * s.g / 255.0), mix(kBack.b * s.b / 255.0)}},
  };
  BeginFrame();
  DrawRect(0, 0, 640, 480, 0xFF406080);
  for (int i = 0; i < 4; ++i) {
    SetBlendMode(cases[i].mode);
    DrawRect(20.0f + 150 * i, 100, 100, 100, kSource);
  }
  SetBlendMode(BlendMode::Normal);
  EndFrame("blend_modes");
  // The background goes through the 16-bit frame before blending, so allow
  // one step of its quantisation.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectPixel(70 + 150 * i, 150, Through565(cases[i].expected), 9);
  }
  ExpectPixel(10, 10, Through565(kBack));
}

TEST_F(GlDeviceTest, SixteenBitTexturesShowSixteenBitColour) {
  // A red ramp, loaded in each format; alpha 0 everywhere, which the formats
  // without alpha must ignore.
  auto ramp = [](int x, int) { return uint32_t(x) << 16 | 0x00000000u; };
  auto opaque_ramp = [](int x, int) { return 0xFF000000u | uint32_t(x) << 16; };
  TextureSlot full, four, rgb888, rgb565;
  LoadPattern(full, 256, 4, kFmtA8R8G8B8, opaque_ramp);
  LoadPattern(four, 256, 4, kFmtA4R4G4B4, opaque_ramp);
  LoadPattern(rgb888, 256, 4, kFmtR8G8B8, ramp);
  LoadPattern(rgb565, 256, 4, kFmtR5G6B5, ramp);
  BeginFrame();
  DrawRect(0, 0, 640, 480, 0xFF00FF00);
  DrawSpriteAt(0, 0, 1, 1, 0, 10, 256, 4, full);
  DrawSpriteAt(0, 0, 1, 1, 0, 20, 256, 4, four);
  DrawSpriteAt(0, 0, 1, 1, 0, 30, 256, 4, rgb888);
  DrawSpriteAt(0, 0, 1, 1, 0, 40, 256, 4, rgb565);
  EndFrame("texture_formats");
  // One step of the frame's 5-bit red is allowed: drivers round or truncate.
  std::vector<int> levels_full, levels_four;
  for (int x = 0; x < 256; ++x) {
    ExpectPixel(x, 11, {Through5(x), 0, 0}, 9);
    ExpectPixel(x, 21, {Through5(Through4(x)), 0, 0}, 9);
    ExpectPixel(x, 31, {Through5(x), 0, 0}, 9);  // alpha 1: no green shows through
    ExpectPixel(x, 41, {Through5(x), 0, 0}, 9);
    if (levels_full.empty() || levels_full.back() != Pixel(x, 11).r) levels_full.push_back(Pixel(x, 11).r);
    if (levels_four.empty() || levels_four.back() != Pixel(x, 21).r) levels_four.push_back(Pixel(x, 21).r);
  }
  EXPECT_EQ(levels_full.size(), 32u);
  EXPECT_EQ(levels_four.size(), 16u);
  for (TextureSlot* s : {&full, &four, &rgb888, &rgb565}) ReleaseTexture(*s);
}

// A context without R5G6B5 (before GL 4.1, without ARB_ES2_compatibility)
// holds 16-bit textures in 8 bits a channel and draws into 8 bits rounded
// to 16-bit values, so the frame keeps the 16-bit look: a ramp shows 32
// levels of red, and every pixel lies within one 16-bit step of what the
// driver's own 16-bit target shows (drivers round into it their own way).
TEST_F(GlDeviceTest, WithoutTheSixteenBitFormatTheFrameKeepsItsLook) {
  auto ramp = [](int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t(y * 60); };
  std::vector<uint8_t> frames[2];
  for (int hidden = 0; hidden < 2; ++hidden) {
    SCOPED_TRACE(hidden ? "without R5G6B5" : "with R5G6B5");
    ReleaseDevice();
    HideGlRgb565ForTests(hidden == 1);
    SetDevice(krv_test::GlDeviceOrNone());
    HideGlRgb565ForTests(false);
    ASSERT_NE(GetDevice(), nullptr);
    TextureSlot slots[4];
    const TextureFormat formats[4] = {kFmtA8R8G8B8, kFmtA4R4G4B4, kFmtR8G8B8, kFmtR5G6B5};
    for (int f = 0; f < 4; ++f) LoadPattern(slots[f], 256, 4, formats[f], ramp);
    BeginFrame();
    DrawRect(0, 0, 640, 480, 0xFF102030);
    for (int f = 0; f < 4; ++f) {
      DrawSpriteAt(0, 0, 1, 1, 0, float(10 + 40 * f), 256, 32, slots[f]);
      DrawSpriteAt(0, 0, 1, 1, 300, float(10 + 40 * f), 320, 16, slots[f]);  // stretched
      DrawSpriteFaded(0, 0, 1, 1, 300, float(30 + 40 * f), 320, 8, 128, slots[f]);  // blended
    }
    EndFrame(hidden ? "formats_without_565" : "formats_with_565");
    frames[hidden] = frame_;
    std::vector<int> reds;
    for (int x = 0; x < 256; ++x)
      if (reds.empty() || reds.back() != Pixel(x, 11).r) reds.push_back(Pixel(x, 11).r);
    EXPECT_EQ(reds.size(), 32u);
    for (TextureSlot& slot : slots) ReleaseTexture(slot);
  }
  ReleaseDevice();
  SetDevice(krv_test::GlDeviceOrNone());
  ASSERT_EQ(frames[0].size(), frames[1].size());
  int beyond = 0, first = -1;
  for (size_t i = 0; i + 2 < frames[0].size(); i += 3)
    if (std::abs(frames[0][i] - frames[1][i]) > 9 || std::abs(frames[0][i + 1] - frames[1][i + 1]) > 5 ||
        std::abs(frames[0][i + 2] - frames[1][i + 2]) > 9) {
      if (first < 0) first = int(i / 3);
      ++beyond;
    }
  EXPECT_EQ(beyond, 0) << "pixels more than a 16-bit step apart, the first at (" << first % 640 << ", "
                       << first / 640 << ")";
}

// Every colour operation of texture stage 0 with two alpha operations, with
// and without a texture: the colour is read with blending off, the alpha by
// blending over black (the picture then shows colour times alpha).
TEST_F(GlDeviceTest, StageOperationsCombineTextureAndVertexColour) {
  constexpr uint32_t kTexel = 0x80A06030u;    // alpha 128
  constexpr uint32_t kDiffuse = 0xC0408060u;  // alpha 192
  TextureSlot texture;
  LoadPattern(texture, 4, 4, kFmtA8R8G8B8, [](int, int) { return kTexel; });
  auto channel = [](uint32_t c, int shift) { return ((c >> shift) & 0xFF) / 255.0; };
  // What an operation gives for one channel of the texture t and colour d.
  auto combine = [](uint32_t op, double t, double d) {
    switch (op) {
      case 2: return t;
      case 3: return d;
      case 4: return t * d;
      case 5: return std::min(t * d * 2.0, 1.0);
      case 6: return std::min(t * d * 4.0, 1.0);
      case 7: return std::min(t + d, 1.0);
      default: return d;
    }
  };
  struct Case {
    uint32_t color_op, alpha_op;
    bool textured;
  };
  std::vector<Case> cases;
  for (uint32_t color_op : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u})
    for (uint32_t alpha_op : {2u, 4u})
      for (bool textured : {true, false}) cases.push_back({color_op, alpha_op, textured});

  Device* d = GetDevice();
  BeginFrame();
  d->SetRenderState(kRsZEnable, 0);
  auto square = [d](float x, float y) {
    ScreenVertex v[4];
    const float xs[4] = {x, x + 16, x + 16, x}, ys[4] = {y, y, y + 16, y + 16};
    for (int i = 0; i < 4; ++i) v[i] = {xs[i], ys[i], 0.0f, 1.0f, kDiffuse, 0.5f, 0.5f};
    d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(ScreenVertex));
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    d->SetTexture(0, c.textured ? texture.get() : nullptr);
    d->SetTextureStageState(0, kTssColorOp, c.color_op);
    d->SetTextureStageState(0, kTssAlphaOp, c.alpha_op);
    const float x = 8.0f + float(i % 16) * 38.0f, y = 8.0f + float(i / 16) * 38.0f;
    d->SetRenderState(kRsAlphaBlendEnable, 0);
    square(x, y);
    d->SetRenderState(kRsAlphaBlendEnable, 1);
    square(x, y + 200);
  }
  d->SetTexture(0, nullptr);
  EndFrame("stage_operations");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("colour op " + std::to_string(c.color_op) + ", alpha op " + std::to_string(c.alpha_op) +
                 (c.textured ? ", textured" : ", no texture"));
    auto t = [&](int shift) { return c.textured ? channel(kTexel, shift) : 1.0; };
    auto out = [&](int shift) {
      return c.color_op == 1 ? channel(kDiffuse, shift) : combine(c.color_op, t(shift), channel(kDiffuse, shift));
    };
    const double alpha = c.color_op == 1 ? channel(kDiffuse, 24) : combine(c.alpha_op, t(24), channel(kDiffuse, 24));
    auto level = [](double v) { return int(std::lround(v * 255)); };
    const Rgb colour{level(out(16)), level(out(8)), level(out(0))};
    const Rgb blended{level(out(16) * alpha), level(out(8) * alpha), level(out(0) * alpha)};
    const int x = 16 + int(i % 16) * 38, y = 16 + int(i / 16) * 38;
    ExpectPixel(x, y, Through565(colour), 9);
    ExpectPixel(x, y + 200, Through565(blended), 9);
  }
  ReleaseTexture(texture);
}

TEST_F(GlDeviceTest, EmptySlotDrawsTheVertexColour) {
  TextureSlot empty;
  BeginFrame();
  DrawRect(0, 0, 640, 480, 0xFF204060);
  DrawSpriteFaded(0, 0, 1, 1, 100, 100, 40, 40, 255, empty);
  DrawSpriteFaded(0, 0, 1, 1, 200, 100, 40, 40, 256, empty);  // alpha 0: invisible
  EndFrame("empty_slot");
  ExpectPixels({
      {100, 100, {255, 255, 255}},
      {200, 100, Through565({0x20, 0x40, 0x60})},
  });
}

TEST_F(GlDeviceTest, OutlineCoversTheRectangleEdges) {
  BeginFrame();
  DrawRectOutline(100, 100, 20, 10, 0xFFFFFFFF);
  EndFrame("outline");
  for (int x = 100; x <= 120; ++x) {
    ExpectPixel(x, 100, {255, 255, 255});
    ExpectPixel(x, 110, {255, 255, 255});
  }
  for (int y = 100; y <= 110; ++y) {
    ExpectPixel(100, y, {255, 255, 255});
    ExpectPixel(120, y, {255, 255, 255});
  }
  ExpectPixels({
      {110, 105, {0, 0, 0}},  // inside
      {99, 105, {0, 0, 0}},   // left of it
      {121, 105, {0, 0, 0}},  // right of it
  });
}

// Which pixels a one-pixel line from a to b lights, by the rule that a line
// lights each pixel whose diamond (the points within half a pixel, counted
// along both axes, of the pixel's centre) it leaves. The frame's pixel
// centres sit 1/64 of a pixel past whole coordinates. Lines along an axis only.
struct Segment {
  float ax, ay, bx, by;
};
constexpr double kCentre = 1.0 / 64.0;
void LitBySegment(const Segment& s, std::vector<std::pair<int, int>>& lit) {
  bool horizontal = s.ay == s.by;
  double a = horizontal ? s.ax : s.ay, b = horizontal ? s.bx : s.by;
  double across = horizontal ? s.ay : s.ax;
  int line = int(std::floor(across - kCentre + 0.5));
  double d = std::fabs(across - (line + kCentre));
  for (int i = int(std::floor(std::min(a, b))) - 2; i <= int(std::ceil(std::max(a, b))) + 2; ++i) {
    double centre = i + kCentre;
    bool on = b > a ? centre + 0.5 - d > a && centre + 0.5 - d <= b
                    : centre - 0.5 + d >= b && centre - 0.5 + d < a;
    if (on && a != b) lit.push_back(horizontal ? std::pair{i, line} : std::pair{line, i});
  }
}

TEST_F(GlDeviceTest, OutlinesLightThePixelsTheirLinesLeave) {
  // On and off the pixel grid, thin and empty boxes, as slow motion's boxes
  // sit around things at any position. Each outline is half-transparent
  // white over black, so a pixel lit twice would show brighter.
  struct Box {
    float x, y, w, h;
  } boxes[] = {
      {20, 20, 20, 10},        {60.3f, 20.7f, 15, 9},  {100.5f, 20.5f, 12.5f, 7.25f},
      {140.9f, 20.1f, 10, 10}, {180.25f, 20.75f, 1, 1}, {220.6f, 20.4f, 0, 0},
      {260, 20, 1, 0},         {300.45f, 20.55f, 24, 2}, {340.02f, 20.98f, 7, 13},
  };
  BeginFrame();
  for (const Box& b : boxes) DrawRectOutline(b.x, b.y, b.w, b.h, 0x80FFFFFF);
  EndFrame("outline_rule");
  // Half-transparent white over black, once and twice (where a corner of a
  // box off the grid is left by both of its lines).
  const double a = 128 / 255.0;
  const Rgb once = Through565({128, 128, 128});
  auto again = [a](int v) { return int(std::lround(v * (1 - a) + 255 * a)); };
  const Rgb twice = Through565({again(once.r), again(once.g), again(once.b)});
  for (const Box& b : boxes) {
    SCOPED_TRACE(::testing::Message() << b.x << ", " << b.y << ", " << b.w << " by " << b.h);
    std::vector<std::pair<int, int>> lit;
    const Segment edges[] = {{b.x, b.y, b.x + b.w, b.y},
                             {b.x + b.w, b.y, b.x + b.w, b.y + b.h},
                             {b.x + b.w, b.y + b.h, b.x, b.y + b.h},
                             {b.x, b.y + b.h, b.x, b.y}};
    for (const Segment& e : edges) LitBySegment(e, lit);
    int x0 = int(std::floor(b.x)) - 2, y0 = int(std::floor(b.y)) - 2;
    for (int y = y0; y <= y0 + int(b.h) + 5; ++y)
      for (int x = x0; x <= x0 + int(b.w) + 5; ++x) {
        long hits = std::count(lit.begin(), lit.end(), std::pair{x, y});
        ExpectPixel(x, y, hits == 0 ? Rgb{0, 0, 0} : hits == 1 ? once : twice, 9);
      }
  }
}

TEST_F(GlDeviceTest, AFanOfMoreThanTwoTrianglesCoversEachOfThem) {
  // A hexagon as one fan of four triangles, between two quads of the same
  // state, so that it goes in the middle of their batch.
  Device* d = GetDevice();
  BeginFrame();
  DrawRect(20, 20, 40, 40, 0xFF0000FF);
  const float corners[6][2] = {{100, 100}, {200, 100}, {240, 150}, {200, 200}, {100, 200}, {60, 150}};
  ScreenVertex fan[6];
  for (int i = 0; i < 6; ++i) fan[i] = {corners[i][0], corners[i][1], 0, 1, 0xFFFFFFFF, 0, 0};
  d->SetTexture(0, nullptr);
  d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 4, fan, sizeof(ScreenVertex));
  DrawRect(300, 20, 40, 40, 0xFF00FF00);
  EndFrame("fan");
  EXPECT_LE(d->DrawCallsLastFrame(), 1u);
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  ExpectPixels({
      // Inside the hexagon.
      {150, 150, white}, {110, 105, white}, {195, 195, white}, {230, 150, white}, {70, 150, white},
      {150, 190, white},
      // Outside it, by its slanted and its straight edges.
      {65, 110, black}, {235, 110, black}, {65, 190, black}, {235, 190, black}, {150, 95, black},
      {150, 205, black},
      // The draws before and after the fan.
      {40, 40, {0, 0, 255}}, {320, 40, {0, 255, 0}},
  });
}

// Draws an upright untextured square of the scenery pass.
void DrawSceneryQuad(float x, float y, float z, float w, float h, uint32_t color) {
  SceneryVertex q[4] = {
      {x - w / 2, y + h / 2, z, color, 0, 0},
      {x + w / 2, y + h / 2, z, color, 0, 0},
      {x + w / 2, y - h / 2, z, color, 0, 0},
      {x - w / 2, y - h / 2, z, color, 0, 0},
  };
  GetDevice()->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(SceneryVertex));
}

TEST_F(GlDeviceTest, SceneryLandsWhereTheCameraProjectsIt) {
  Device* d = GetDevice();
  BeginFrame();
  d->SetVertexShader(kFvfScenery);
  d->SetTransform(TransformType::View, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  d->SetTransform(TransformType::Projection, MatrixPerspectiveFovLH(3.141592f / 2, 1.0f, 0.01f, 50.0f));
  d->SetTransform(TransformType::World, MatrixTranslation(0, 0, 0));
  d->SetTexture(0, nullptr);
  // Near green square first, then a far red one behind it: depth keeps the
  // green one in front. Screen x = 320 + 320 x / z, y = 240 - 240 y / z.
  DrawSceneryQuad(1.0f, 0.5f, 4.0f, 1.0f, 1.0f, 0xFFFF0000);     // x 360..440, y 180..240
  DrawSceneryQuad(-1.0f, 0.0f, 2.0f, 0.5f, 0.5f, 0xFF00FF00);    // x 120..200, y 210..270
  DrawSceneryQuad(-2.0f, 0.0f, 8.0f, 4.0f, 4.0f, 0xFFFF0000);    // x 160..320, y 180..300, behind
  // Depth runs from 0 at the near plane to 1 at the far one: at z 0.02 it is
  // 50 / 49.99 (1 - 0.01 / 0.02), just over 0.5. Nearer than the near plane
  // nothing draws.
  DrawSceneryQuad(0.013125f, -0.0141667f, 0.02f, 0.00375f, 0.005f, 0xFFFFFF00);  // x 500..560, y 380..440
  DrawSceneryQuad(0.00575f, 0.0056667f, 0.008f, 0.0025f, 0.002f, 0xFFFFFF00);    // x 500..600, y 40..100
  // Moved by the world translation: 0.5 units at z 4 is 40 pixels.
  d->SetTransform(TransformType::World, MatrixTranslation(0.5f, -0.5f, 0));
  DrawSceneryQuad(1.0f, -1.0f, 4.0f, 0.25f, 0.25f, 0xFF0000FF);  // x 430..450, y 322.5..337.5
  d->SetVertexShader(kFvfScreen);
  DrawRect(150, 230, 10, 10, 0xFFFFFFFF);  // screen quads always pass the depth test
  // Screen vertices at depths either side of the near yellow square's.
  for (float z : {0.49f, 0.51f}) {
    float x0 = z < 0.5f ? 500.0f : 530.0f, x1 = x0 + 30.0f;
    ScreenVertex q[4] = {{x0, 380, z, 1, 0xFFFFFFFF, 0, 0}, {x1, 380, z, 1, 0xFFFFFFFF, 0, 0},
                         {x1, 440, z, 1, 0xFFFFFFFF, 0, 0}, {x0, 440, z, 1, 0xFFFFFFFF, 0, 0}};
    d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(ScreenVertex));
  }
  EndFrame("scenery");
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0}, white{255, 255, 255};
  const Rgb yellow{255, 255, 0};
  ExpectPixels({
      {400, 210, red},
      {361, 181, red},
      {439, 239, red},
      {358, 210, black},
      {442, 210, black},
      {400, 178, black},
      {400, 242, black},
      {180, 220, green},  // in front of the red square drawn after it
      {121, 211, green},
      {118, 240, black},
      {250, 290, red},
      {318, 200, red},
      {322, 260, black},
      {440, 330, blue},
      {428, 330, black},
      {452, 330, black},
      {440, 320, black},
      {155, 235, white},
      {515, 410, white},   // nearer than the square
      {545, 410, yellow},  // behind it
      {550, 70, black},
  });
}

TEST_F(GlDeviceTest, SameStateDrawsShareOneCallAndKeepTheirOrder) {
  TextureSlot a, b;
  LoadPattern(a, 16, 16, kFmtA8R8G8B8, [](int, int) { return 0xFFFF0000u; });
  LoadPattern(b, 16, 16, kFmtA8R8G8B8, [](int, int) { return 0xFF0000FFu; });
  struct Case {
    const char* name;
    bool switch_texture;
    bool switch_blend;
    bool boxes;  // translucent quads, each with an opaque outline after it
    uint32_t max_calls;
  } cases[] = {
      {"same state", false, false, false, 2},
      {"texture every other quad", true, false, false, 400},
      {"blend every other quad", false, true, false, 400},
      {"an opaque outline after every translucent quad", false, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeginFrame();
    for (int i = 0; i < 400; ++i) {
      bool odd = i % 2 == 1;
      if (c.switch_blend) SetBlendMode(odd ? BlendMode::Additive : BlendMode::Normal);
      // Each quad overlaps the one before by half: the later one must be on top.
      if (c.boxes) {
        DrawSpriteFaded(0, 0, 1, 1, 20.0f + i, 240, 16, 16, 0xC0, a);
        DrawRectOutline(12.0f + i, 232, 16, 16, 0xFF00FF00);
        continue;
      }
      DrawSprite(0, 0, 1, 1, 20.0f + i, 240, 16, 16, c.switch_texture && odd ? b : a);
    }
    SetBlendMode(BlendMode::Normal);
    EndFrame(std::string("batching_") +
             (c.switch_texture ? "texture" : c.switch_blend ? "blend" : c.boxes ? "boxes" : "same"));
    EXPECT_LE(GetDevice()->DrawCallsLastFrame(), c.max_calls);
    EXPECT_GE(GetDevice()->DrawCallsLastFrame(), c.switch_texture || c.switch_blend ? 399u : 1u);
    if (c.switch_texture) {
      // Quad 398 (red) then 399 (blue) ends on the pixel right of 398's middle.
      ExpectPixel(20 + 399 - 4, 240, {0, 0, 255});
      ExpectPixel(20 + 398 - 8, 240, {255, 0, 0});
    }
  }
  ReleaseTexture(a);
  ReleaseTexture(b);
}

// Opaque batches go without blending; each scene has something that must
// still blend (or hide behind depth) among opaque pictures, and is drawn once
// batched and once call by call with the general program: not one pixel may
// differ. The background is a sky-like gradient, so any blend shows.
TEST_F(GlDeviceTest, OpaqueBatchesLookAsIfBlendedCallByCall) {
  Device* d = GetDevice();
  TextureSlot opaque, one_clear_texel, rgb565, argb4444, argb4444_clear;
  LoadPattern(opaque, 16, 16, kFmtA8R8G8B8, Pattern);
  LoadPattern(one_clear_texel, 16, 16, kFmtA8R8G8B8,
              [](int x, int y) { return x == 5 && y == 9 ? 0x80FFFFFFu & Pattern(x, y) : Pattern(x, y); });
  LoadPattern(rgb565, 16, 16, kFmtR5G6B5, [](int x, int y) { return Pattern(x, y) & 0x00FFFFFFu; });
  LoadPattern(argb4444, 16, 16, kFmtA4R4G4B4, Pattern);
  LoadPattern(argb4444_clear, 16, 16, kFmtA4R4G4B4,
              [](int x, int y) { return x == 3 && y == 3 ? 0xE0FFFFFFu & Pattern(x, y) : Pattern(x, y); });

  auto quad = [d](float x0, float y0, float x1, float y1, float z, const uint32_t (&colours)[4]) {
    ScreenVertex q[4] = {{x0, y0, z, 1, colours[0], 0, 0}, {x1, y0, z, 1, colours[1], 1, 0},
                         {x1, y1, z, 1, colours[2], 1, 1}, {x0, y1, z, 1, colours[3], 0, 1}};
    d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(ScreenVertex));
  };
  auto sky = [d] {
    // Far scenery in front of the camera, as the game draws its sky.
    d->SetVertexShader(kFvfScenery);
    d->SetTransform(TransformType::View, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    d->SetTransform(TransformType::Projection, MatrixPerspectiveFovLH(3.141592f / 2, 1.0f, 0.01f, 50.0f));
    d->SetTransform(TransformType::World, MatrixTranslation(0, 0, 0));
    d->SetTexture(0, nullptr);
    SceneryVertex q[4] = {{-50, 40, 40, 0xFF463C55, 0, 0}, {50, 40, 40, 0xFF463C55, 0, 0},
                          {50, -40, 40, 0xFFFFFCF8, 0, 0}, {-50, -40, 40, 0xFFFFFCF8, 0, 0}};
    d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(SceneryVertex));
    d->SetVertexShader(kFvfScreen);
  };
  constexpr uint32_t kSolid[4] = {0xFFC02040, 0xFF20C040, 0xFF4020C0, 0xFFC0C0C0};
  struct Scene {
    const char* name;
    std::function<void()> draw;
    int x, y;  // a pixel that must show the background through the picture
  } scenes[] = {
      {"a translucent vertex among opaque rectangles",
       [&] {
         d->SetTexture(0, nullptr);
         for (int i = 0; i < 6; ++i) {
           float x = 40.0f + 90.0f * float(i);
           if (i == 3) quad(x, 100, x + 80, 300, 0, {0xFFC02040, 0x20C02040, 0xFFC02040, 0xFFC02040});
           else quad(x, 100, x + 80, 300, 0, kSolid);
         }
       },
       40 + 270 + 78, 101},
      {"a texture with one translucent texel among opaque ones",
       [&] {
         DrawSprite(0, 0, 1, 1, 100, 200, 128, 128, opaque);
         DrawSprite(0, 0, 1, 1, 250, 200, 128, 128, one_clear_texel);
         DrawSprite(0, 0, 1, 1, 400, 200, 128, 128, rgb565);
         DrawSpriteFaded(0, 0, 1, 1, 550, 200, 128, 128, 0xC0, rgb565);
         DrawSprite(0, 0, 1, 1, 100, 380, 128, 128, argb4444);
         DrawSprite(0, 0, 1, 1, 250, 380, 128, 128, argb4444_clear);
       },
       250 - 64 + 5 * 8 + 4, 200 - 64 + 9 * 8 + 4},
      {"other blend modes with opaque colours",
       [&] {
         const BlendMode modes[] = {BlendMode::Additive, BlendMode::PlainAdditive, BlendMode::Multiply};
         for (int i = 0; i < 3; ++i) {
           SetBlendMode(modes[i]);
           DrawSprite(0, 0, 1, 1, 100.0f + 150.0f * float(i), 200, 128, 128, opaque);
           d->SetTexture(0, nullptr);
           quad(40.0f + 150.0f * float(i), 300, 160.0f + 150.0f * float(i), 400, 0, kSolid);
         }
         // Source times one, target times zero, blending on: the plain copy;
         // source alpha and zero: the same for alpha 1, not for less.
         d->SetRenderState(kRsSrcBlend, kBlendOne);
         d->SetRenderState(kRsDestBlend, kBlendZero);
         quad(500, 40, 600, 140, 0, kSolid);
         d->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
         quad(500, 160, 600, 260, 0, {0xFFC02040, 0x80C02040, 0xFFC02040, 0xFFC02040});
         d->SetRenderState(kRsSrcBlend, kBlendInvSrcAlpha);
         d->SetRenderState(kRsDestBlend, kBlendSrcAlpha);
         quad(500, 280, 600, 380, 0, kSolid);
         SetBlendMode(BlendMode::Normal);
       },
       160, 250},
      {"depth-tested pictures after zero-depth sprites",
       [&] {
         d->SetTexture(0, nullptr);
         quad(100, 100, 300, 300, 0, kSolid);
         DrawSprite(0, 0, 1, 1, 400, 200, 128, 128, opaque);
         // Behind the sprites (depth 0.5 and scenery at z 2): hidden where
         // they are, shown beside them.
         d->SetTexture(0, nullptr);
         quad(250, 150, 500, 250, 0.5f, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
         d->SetVertexShader(kFvfScenery);
         DrawSceneryQuad(0.0f, -0.5f, 2.0f, 1.0f, 1.0f, 0xFFFF00FF);  // x 240..400, y 240..360
         d->SetVertexShader(kFvfScreen);
         quad(200, 280, 260, 330, 0, kSolid);
       },
       -1, -1},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    std::vector<uint8_t> frames[2];
    for (bool one_by_one : {false, true}) {
      DrawGlCallsOneByOne(one_by_one);
      BeginFrame();
      sky();
      scene.draw();
      EndFrame(std::string("opaque_") + std::to_string(&scene - scenes) + (one_by_one ? "_call_by_call" : ""));
      DrawGlCallsOneByOne(false);
      frames[one_by_one] = frame_;
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    int differing = 0, first = -1;
    for (size_t i = 0; i < frames[0].size(); i += 3)
      if (!std::equal(&frames[0][i], &frames[0][i] + 3, &frames[1][i])) {
        if (first < 0) first = int(i / 3);
        ++differing;
      }
    EXPECT_EQ(differing, 0) << "first at (" << first % 640 << ", " << first / 640 << ")";
    if (scene.x >= 0) {
      // The background shows through, so it was really blended.
      Rgb got = Pixel(scene.x, scene.y), solid{0xC0, 0x20, 0x40};
      EXPECT_FALSE(got.r == solid.r && got.g == solid.g && got.b == solid.b);
      EXPECT_NE(got.r + got.g + got.b, 0);
    }
  }
  // What is drawn behind the sprites after them stays hidden where they are.
  auto shows = [this](int x, int y, Rgb c) {
    Rgb got = Pixel(x, y);
    return got.r == c.r && got.g == c.g && got.b == c.b;
  };
  const Rgb green{0, 255, 0}, magenta{255, 0, 255};
  EXPECT_FALSE(shows(280, 200, green));
  ExpectPixel(350, 200, PatternRgb(1, 8));
  ExpectPixel(480, 200, green);
  EXPECT_FALSE(shows(270, 270, magenta));
  ExpectPixel(350, 330, magenta);
  EXPECT_FALSE(shows(250, 320, magenta));
  ReleaseTexture(opaque);
  ReleaseTexture(one_clear_texel);
  ReleaseTexture(rgb565);
  ReleaseTexture(argb4444);
  ReleaseTexture(argb4444_clear);
}

TEST_F(GlDeviceTest, ReleasingABoundTextureMidFrameKeepsEarlierDraws) {
  TextureSlot a;
  LoadPattern(a, 16, 16, kFmtA8R8G8B8, [](int, int) { return 0xFFFF0000u; });
  BeginFrame();
  DrawSprite(0, 0, 1, 1, 100, 100, 16, 16, a);
  ReleaseTexture(a);  // a scene switch from inside a draw
  DrawSprite(0, 0, 1, 1, 200, 100, 16, 16, a);
  EndFrame("release_mid_frame");
  ExpectPixels({
      {100, 100, {255, 0, 0}},      // drawn before the release
      {200, 100, {255, 255, 255}},  // after it: the vertex colour alone
  });
}

TEST_F(GlDeviceTest, FilesThatDoNotLoadLeaveTheSlotEmpty) {
  std::vector<uint8_t> good = krv_test::dds::Argb8888File(4, 4, std::vector<uint8_t>(64, 0xFF));
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  ASSERT_TRUE(krv_test::dds::WriteFile(dir_ + "/cut.dds", cut));
  ASSERT_TRUE(krv_test::dds::WriteFile(dir_ + "/good.dds", good));
  struct Case {
    std::string file;
    uint32_t format;
    bool loads;
  } cases[] = {
      {dir_ + "/missing.dds", kFmtA8R8G8B8, false},
      {dir_ + "/cut.dds", kFmtA8R8G8B8, false},
      {dir_ + "/good.dds", 22, false},  // a format the game never asks for
      {dir_ + "/good.dds", kFmtR5G6B5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TextureSlot slot;
    LoadTexture(slot, c.file.c_str(), TextureFormat(c.format));
    EXPECT_EQ(!slot.empty(), c.loads);
    if (!slot.empty()) {
      EXPECT_EQ(slot.get()->Width(), 4);
    }
    ReleaseTexture(slot);
  }
}

TEST_F(GlDeviceTest, ResetBringsBackTheDeviceDefaults) {
  // Without the game's states: no blending, and counter-clockwise triangles
  // are culled, so a mirrored quad disappears while a plain one draws.
  Device* d = GetDevice();
  d->Reset();
  d->SetVertexShader(kFvfScreen);
  d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  DrawRect(0, 0, 640, 480, 0xFF0000FF);
  DrawRect(100, 100, 50, 50, 0x10FF0000);   // alpha ignored: solid red
  DrawRect(250, 100, -50, 50, 0xFF00FF00);  // mirrored: culled
  d->SetRenderState(kRsCullMode, kCullCw);
  DrawRect(300, 100, 50, 50, 0xFF00FF00);   // now the plain one is culled
  DrawRect(450, 100, -50, 50, 0xFFFFFFFF);  // and the mirrored one draws
  EndFrame("device_defaults");
  ExpectPixels({
      {125, 125, {255, 0, 0}},
      {225, 125, {0, 0, 255}},  // the mirrored rectangle culled
      {325, 125, {0, 0, 255}},  // the plain one culled once the mode turns
      {425, 125, {255, 255, 255}},
  });
}

}  // namespace
}  // namespace render

namespace render {
namespace {

// Read-back gives the frame last presented, never the one being drawn, over
// several presents in a row.
TEST(GlDevicePresent, ReadBackShowsTheLastPresentedFrame) {
  SetDevice(krv_test::GlDeviceOrNone());
  Device* d = GetDevice();
  ASSERT_NE(d, nullptr) << "no OpenGL 3.3 context could be made";
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  auto centre = [d] {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(d->ReadLastFrame(rgb, w, h));
    const uint8_t* p = &rgb[(size_t(240) * 640 + 320) * 3];
    return uint32_t(0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]);
  };
  for (size_t i = 0; i < std::size(colours); ++i) {
    d->Clear(kClearTarget | kClearZBuffer, colours[i], 1.0f, 0);
    d->BeginScene();
    d->EndScene();
    if (i > 0) {
      EXPECT_EQ(centre(), colours[i - 1]) << "frame " << i << " drawn, not yet presented";
    }
    ASSERT_TRUE(d->Present());
    EXPECT_EQ(centre(), colours[i]) << "frame " << i << " presented";
  }
  ReleaseDevice();
}

// The driver's fragment count, where it has one: each frame's drawing,
// counted once, whether or not its figures have come in by the next present;
// the rectangles' pixels give the count (a rasteriser also shades a few
// pixels beside a triangle's edge, so somewhat more may come).
TEST(GlDevicePresent, FragmentsAreCountedFrameByFrame) {
  CountGlFragments(true);
  SetDevice(krv_test::GlDeviceOrNone());
  CountGlFragments(false);
  Device* d = GetDevice();
  ASSERT_NE(d, nullptr) << "no OpenGL 3.3 context could be made";
  uint64_t frames = 0, fragments = 0;
  if (!d->FragmentsCounted(frames, fragments)) {
    ReleaseDevice();
    GTEST_SKIP() << "the driver has no pipeline statistics";
  }
  struct Case {
    int rects;  // of 100 by 50 pixels, one over the other
  } cases[] = {{0}, {1}, {3}, {0}, {2}, {1}, {4}};
  uint64_t drawn = 0;
  for (const Case& c : cases) {
    d->Reset();
    shell::SetupRenderStates();
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    for (int i = 0; i < c.rects; ++i) DrawRect(100, 50, 100, 50, 0x80FF8000u);
    d->EndScene();
    ASSERT_TRUE(d->Present());
    drawn += uint64_t(c.rects) * 5000;
  }
  // Counts come in without waiting while the ring of queries has room: a
  // frame not yet counted shows in neither figure. Empty frames after them
  // bring every one in.
  ASSERT_TRUE(d->FragmentsCounted(frames, fragments));
  EXPECT_LE(frames, std::size(cases));
  for (int i = 0; i < 8 && frames < std::size(cases); ++i) {
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    d->EndScene();
    ASSERT_TRUE(d->Present());
    ASSERT_TRUE(d->FragmentsCounted(frames, fragments));
  }
  ASSERT_GE(frames, std::size(cases));
  EXPECT_GE(fragments, drawn);
  EXPECT_LE(fragments, drawn + drawn / 4);
  ReleaseDevice();
  // A device that was not asked counts nothing.
  SetDevice(krv_test::GlDeviceOrNone());
  EXPECT_FALSE(GetDevice()->FragmentsCounted(frames, fragments));
  ReleaseDevice();
}

// KRV_FRAGMENT_COUNT=FILE: the run's totals so far in FILE, every 60 frames
// and when the device goes, so that a measurement can take the difference
// over the part of a run it looks at.
TEST(GlDevicePresent, ARunsFragmentCountGoesToItsFile) {
  const std::string file = krv_test::dds::MakeTempDir() + "/fragments.txt";
  krv_test::ScopedEnvironment count("KRV_FRAGMENT_COUNT", file);
  SetDevice(krv_test::GlDeviceOrNone());
  Device* d = GetDevice();
  ASSERT_NE(d, nullptr) << "no OpenGL 3.3 context could be made";
  uint64_t frames = 0, fragments = 0;
  if (!d->FragmentsCounted(frames, fragments)) {
    ReleaseDevice();
    GTEST_SKIP() << "the driver has no pipeline statistics";
  }
  auto totals = [&file] {
    unsigned long long f = 0, n = 0;
    std::FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr) return std::pair<unsigned long long, unsigned long long>{0, 0};
    if (std::fscanf(in, "frames %llu fragments %llu", &f, &n) != 2) f = n = 0;
    std::fclose(in);
    return std::pair{f, n};
  };
  for (int i = 0; i < 70; ++i) {
    d->Reset();
    shell::SetupRenderStates();
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    DrawRect(0, 0, 100, 50, 0xFFFFFFFFu);
    d->EndScene();
    ASSERT_TRUE(d->Present());
  }
  auto [some, some_fragments] = totals();
  EXPECT_EQ(some, 60u) << "the totals after the 60th frame counted";
  EXPECT_GE(some_fragments, 60u * 5000u);
  ReleaseDevice();
  auto [all, all_fragments] = totals();
  EXPECT_EQ(all, 70u);
  EXPECT_GE(all_fragments, 70u * 5000u);
  EXPECT_LE(all_fragments, 70u * 5000u * 5 / 4);
}

// The copying present puts on the window exactly the frame read-back gives,
// every frame, a frame like the one before included (it is not scaled
// again, the window's picture still holds it); the GL present leaves the
// window's picture to GL.
TEST(GlDevicePresent, TheCopyShowsTheFrameOnTheWindow) {
  struct Case {
    GlPresent how;
    bool copies;
  } cases[] = {{GlPresent::kCopy, true}, {GlPresent::kGl, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies ? "copy" : "gl");
    ChooseGlPresent(c.how);
    SetDevice(krv_test::GlDeviceOrNone());
    ChooseGlPresent(GlPresent::kAuto);
    Device* d = GetDevice();
    ASSERT_NE(d, nullptr) << "no OpenGL 3.3 context could be made";
    for (uint32_t colour : {0xFF10A0F0u, 0xFF10A0F0u, 0xFFF0A010u, 0xFFF0A010u, 0xFFF0A010u, 0xFF10A0F0u}) {
      d->Reset();
      shell::SetupRenderStates();
      d->Clear(kClearTarget | kClearZBuffer, colour, 1.0f, 0);
      d->BeginScene();
      DrawRect(100, 50, 200, 100, 0xFFFFFFFFu);
      DrawRect(150, 80, 20, 300, 0x80FF0000u);
      d->EndScene();
      ASSERT_TRUE(d->Present());
      std::vector<uint8_t> rgb;
      std::vector<uint32_t> shown;
      int w = 0, h = 0, sw = 0, sh = 0;
      ASSERT_TRUE(d->ReadLastFrame(rgb, w, h));
      ASSERT_EQ(d->ReadWindowPicture(shown, sw, sh), c.copies);
      if (!c.copies) continue;
      // The tests' own window is the frame's size.
      ASSERT_EQ(sw, 640);
      ASSERT_EQ(sh, 480);
      size_t differ = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        uint32_t want = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
        differ += (shown[i] & 0xFFFFFFu) != want;
      }
      EXPECT_EQ(differ, 0u) << "pixels of the window that differ from the frame";
    }
    ReleaseDevice();
  }
}

}  // namespace
}  // namespace render
