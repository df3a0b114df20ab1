// The glyph atlas: the font rasterised into one texture, text drawn as one
// quad a glyph that samples its own glyph one texel to a pixel, and the
// digit cells when the font cannot be read.
#include "render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/cells.h"
#include "render/device.h"
#include "support/files.h"

namespace render {
namespace {

// The tests assert that this font loads, so they fail on a machine that lacks the file at this
// absolute path.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct PlainTexture final : Texture {
  int w, h;
  PlainTexture(int width, int height) : w(width), h(height) {}
  int Width() const override { return w; }
  int Height() const override { return h; }
};

// Keeps the pictures it is given and the quads drawn.
class KeepingDevice final : public Device {
 public:
  struct Quad {
    ScreenVertex v[4];
    const Texture* texture;
  };
  // A copy of the last picture passed to CreateTexture. PlainTexture holds only a size, so
  // Coverage has to read the atlas's pixels from here.
  DdsImage image;
  std::vector<Quad> quads;

  bool Reset() override { return true; }
  void Clear(uint32_t, uint32_t, float, uint32_t) override {}
  void BeginScene() override {}
  void EndScene() override {}
  bool Present() override { return true; }
  void SetRenderState(uint32_t, uint32_t) override {}
  void SetTextureStageState(uint32_t, uint32_t, uint32_t) override {}
  void SetVertexShader(uint32_t) override {}
  void SetTexture(uint32_t, Texture* t) override { bound_ = t; }
  void SetTransform(TransformType, const Matrix&) override {}
  // Each call becomes one entry in quads, which lets the tests count glyphs by counting draws.
  // Four vertices are copied whatever the primitive count, so the caller must supply at least
  // four.
  void DrawPrimitiveUP(PrimitiveType, uint32_t, const void* vertices, uint32_t) override {
    Quad q{};
    std::copy_n(static_cast<const ScreenVertex*>(vertices), 4, q.v);
    q.texture = bound_;
    quads.push_back(q);
  }
  std::unique_ptr<Texture> CreateTexture(const char*, DdsImage* picture, TextureFormat) override {
    if (picture == nullptr) return nullptr;
    image = *picture;
    return std::make_unique<PlainTexture>(picture->width, picture->height);
  }

 private:
  Texture* bound_ = nullptr;
};

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<KeepingDevice>();
    // The raw pointer is taken before ownership moves to SetDevice, and is good only until
    // ReleaseDevice in TearDown.
    device_ = device.get();
    SetDevice(std::move(device));
  }
  void TearDown() override {
    // The atlas goes first, while the device that created its texture still exists.
    ReleaseGlyphAtlas();
    ReleaseDevice();
  }
  // How much of the quad's texels carry ink.
  double Coverage(const KeepingDevice::Quad& q) const {
    const DdsImage& im = device_->image;
    // Corners 0 and 2 are opposite, so they bound the glyph's texels. Rounding matters because a u
    // meant for texel 37 may come back as 36.9999, which truncation would turn into 36.
    const int x0 = int(std::lround(q.v[0].u * float(im.width))), y0 = int(std::lround(q.v[0].v * float(im.height)));
    const int x1 = int(std::lround(q.v[2].u * float(im.width))), y1 = int(std::lround(q.v[2].v * float(im.height)));
    EXPECT_EQ(x1 - x0, int(q.v[2].x - q.v[0].x)) << "one texel a pixel across";
    EXPECT_EQ(y1 - y0, int(q.v[2].y - q.v[0].y)) << "one texel a pixel down";
    // Sums the alpha bytes, the fourth of each RGBA pixel. Four texels with alpha 255, 255, 0 and
    // 0 give 510 / 1020 = 0.5.
    long ink = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) ink += im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4 + 3];
    // An empty quad counts as 0, which avoids dividing by zero and still fails the caller's ink
    // check.
    return all == 0 ? 0.0 : double(ink) / (255.0 * double(all));
  }
  KeepingDevice* device_ = nullptr;
};

TEST_F(GlyphAtlasTest, DrawsEachGlyphFromItsOwnTexels) {
  ASSERT_TRUE(LoadGlyphAtlas(kFont).Ok());
  ASSERT_TRUE(HasGlyphAtlas());
  EXPECT_GT(LineHeight(TextSize::kLarge), LineHeight(TextSize::kSmall));
  for (const TextSize size : {TextSize::kSmall, TextSize::kLarge}) {
    device_->quads.clear();
    // 'l' is a thin bar, 'W' wide, '.' a dot near the baseline, the space draws nothing.
    const int width = DrawText("lW .\u2713", 100, 50, size, 0xFFFFFFFFu, TextAlign::kLeft, false);
    // Five characters give four quads, as the space has none. This must be an ASSERT because the
    // quads are indexed below.
    ASSERT_EQ(device_->quads.size(), 4u);
    EXPECT_EQ(width, TextWidth("lW .\u2713", size));
    // Widths simply add up, with no kerning between the pair.
    EXPECT_EQ(TextWidth("lW", size), TextWidth("l", size) + TextWidth("W", size));
    const auto& l = device_->quads[0];
    const auto& w = device_->quads[1];
    const auto& dot = device_->quads[2];
    for (const auto& q : device_->quads) {
      EXPECT_GT(Coverage(q), 0.1) << "a glyph's quad holds its ink";
      EXPECT_EQ(q.v[0].x, std::floor(q.v[0].x)) << "at whole pixels";
      EXPECT_EQ(q.v[0].y, std::floor(q.v[0].y));
    }
    EXPECT_GT(w.v[1].x - w.v[0].x, 2 * (l.v[1].x - l.v[0].x));
    // y grows downwards: with a line height of 24, the dot's top must lie more than 8 pixels below
    // the top of the 'l'.
    EXPECT_GT(dot.v[0].y, l.v[0].y + float(LineHeight(size)) / 3) << "the dot sits low";
    // The quads may touch, but a whole pixel of overlap fails.
    EXPECT_LT(l.v[1].x, w.v[0].x + 1) << "left to right";
  }
}

TEST_F(GlyphAtlasTest, AlignsAndColours) {
  ASSERT_TRUE(LoadGlyphAtlas(kFont).Ok());
  const int width = TextWidth("123", TextSize::kSmall);
  struct Case {
    TextAlign align;
    float left;
  };
  // With a width of 31, centred text starts at 300 - 15 = 285, as the halving is in integers, and
  // right-aligned text at 269.
  for (const Case& c : {Case{TextAlign::kLeft, 300}, Case{TextAlign::kCentre, float(300 - width / 2)},
                        Case{TextAlign::kRight, float(300 - width)}}) {
    device_->quads.clear();
    DrawText("123", 300, 10, TextSize::kSmall, 0x80FF0000u, c.align, true);
    ASSERT_EQ(device_->quads.size(), 6u);  // the shadow's three, then the text's
    const auto& first_shadow = device_->quads[0];
    const auto& first = device_->quads[3];
    EXPECT_EQ(first.v[0].diffuse, 0x80FF0000u);
    EXPECT_EQ(first_shadow.v[0].diffuse >> 24, 0x60u);
    EXPECT_EQ(first_shadow.v[0].diffuse & 0xFFFFFF, 0u);
    EXPECT_EQ(first_shadow.v[0].x, first.v[0].x + 1);
    EXPECT_NEAR(first.v[0].x, c.left, 3.0f) << "the first glyph starts near the text's left edge";
  }
}

TEST_F(GlyphAtlasTest, WithoutAReadableFontTheDigitCellsShowTheNumbers) {
  krv_test::InTempDir here;
  krv_test::WriteFile("broken.ttf", "not a font at all");
  // One file exists but holds no font, the other is never written; both must end in the same
  // fallback.
  for (const char* file : {"broken.ttf", "missing.ttf"}) {
    EXPECT_FALSE(LoadGlyphAtlas(file).Ok()) << file;
    EXPECT_FALSE(HasGlyphAtlas());
    device_->quads.clear();
    const int width = DrawText("Stage 2: 1905", 10, 10, TextSize::kSmall, 0xFFFFFFFFu, TextAlign::kLeft, false);
    ASSERT_EQ(device_->quads.size(), 5u) << "one digit cell for each digit, nothing for the letters";
    // The first digit in the string is 2, so the first quad must start at that cell's corner.
    const CellUv two = ToUv(cells::kDigit[2]);
    EXPECT_EQ(device_->quads[0].v[0].u, two.u);
    EXPECT_EQ(device_->quads[0].v[0].v, two.v);
    EXPECT_GT(width, 0);
    EXPECT_EQ(LineHeight(TextSize::kSmall), 16);
  }
  // A malformed UTF-8 byte does not stop the text.
  ASSERT_TRUE(LoadGlyphAtlas(kFont).Ok());
  device_->quads.clear();
  // The literal is split because a hex escape takes every hex digit after it, and the 'b' would be
  // read as part of \xff.
  DrawText("a\xff" "b\xe2\x9c", 0, 0, TextSize::kSmall, 0xFFFFFFFFu, TextAlign::kLeft, false);
  // \xff can never begin a character, and \xe2\x9c is a three-byte sequence cut short by the end
  // of the string. The cut pair yields a single '?', not one for each byte.
  EXPECT_EQ(device_->quads.size(), 4u);  // a, ?, b, ?
}

}  // namespace
}  // namespace render
