// What the drawing primitives submit, checked on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/primitives.h"
#include "render/recording_device.h"
#include "render/textures.h"

namespace render {
namespace {

// Tests here issue drawing calls against a recording device and then read back what was logged:
// vertices, bound texture and blend factors. SetUp installs the device, sets the screen vertex
// format and normal blending, fills two texture slots and clears the log, so the log a test reads
// starts with its own calls. OnlyDraw and Places read everything since the last clear, which is
// why loops over cases that use them clear the log first. The last test swaps in a second device
// to check that nothing carries over.
class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDevice(CreateRecordingDevice());
    device_ = GetRecordingDevice();
    // Has to come before the LoadTexture calls below, so that their file names are accepted as
    // they are.
    device_->SetAcceptAnyTexture(true);
    // The part of the shell's fixed state the primitives rely on.
    device_->SetVertexShader(kFvfScreen);
    device_->SetRenderState(kRsAlphaBlendEnable, 1);
    device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    // Only two slots are filled. The empty-slot test depends on Sheet::Back staying unloaded.
    LoadTexture(SheetSlot(Sheet::Enemy), "sheet.dds", kFmtA8R8G8B8);
    LoadTexture(GameTextureSlot(kTexSystem), "system.dds", kFmtA8R8G8B8);
    device_->ClearCalls();
  }
  void TearDown() override {
    // Textures go before the device they were loaded on.
    ReleaseGameTextures();
    ReleaseDevice();
  }

  // Expects exactly one draw since the last clear. A wrong count fails the test but doesn't stop
  // it: with no draw the caller gets an empty static call rather than a bad reference, with
  // several it gets the first. Read the result before clearing the log again.
  const RecordedCall& OnlyDraw() {
    auto draws = device_->Draws();
    EXPECT_EQ(draws.size(), 1u);
    static RecordedCall none;
    return draws.empty() ? none : *draws[0];
  }

  // Fetched from the installed device and not deleted here. After ReleaseDevice a test has to
  // fetch a new pointer.
  RecordingDevice* device_ = nullptr;
};

// Sheet, then left, top, width and height in texels. Sheets count as 256 by 256, so this cell
// spans u and v from 0 to 1.
constexpr Cell kWhole = {Sheet::Enemy, 0, 0, 256, 256};

struct Corner {
  float x, y, u, v;
};

// Compares corners in submission order, with a small tolerance since rotated corners come from
// sine and cosine. A failed size check leaves only this helper, and the caller carries on.
void ExpectCorners(const RecordedCall& draw, const std::vector<Corner>& want, uint32_t color) {
  ASSERT_EQ(draw.screen_vertices.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const ScreenVertex& v = draw.screen_vertices[i];
    EXPECT_NEAR(v.x, want[i].x, 1e-4);
    EXPECT_NEAR(v.y, want[i].y, 1e-4);
    EXPECT_NEAR(v.u, want[i].u, 1e-6);
    EXPECT_NEAR(v.v, want[i].v, 1e-6);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.diffuse, color);
  }
}

// DrawSprite takes a centre, DrawSpriteAt the top-left corner: 32 by 16 around (100, 50) starts at
// (84, 42), and texel 64 gives u = 64 / 256 = 0.25. In the rotated case the corner offset (-10,
// -5) turns into (5, -10), with y pointing down, and lands on (105, 90).
TEST_F(PrimitivesTest, QuadsGoTopLeftTopRightBottomRightBottomLeftAsAFan) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can't capture; they use constants only.
    void (*draw)();
    std::vector<Corner> corners;
    uint32_t color;
  } cases[] = {
      {"sprite", [] { DrawSprite({Sheet::Enemy, 64, 128, 32, 64}, 100, 50, 32, 16); },
       {{84, 42, 0.25f, 0.5f}, {116, 42, 0.375f, 0.5f}, {116, 58, 0.375f, 0.75f}, {84, 58, 0.25f, 0.75f}},
       0xFFFFFFFF},
      {"sprite at", [] { DrawSpriteAt({Sheet::Enemy, 0, 0, 128, 128}, 10, 20, 64, 32); },
       {{10, 20, 0, 0}, {74, 20, 0.5f, 0}, {74, 52, 0.5f, 0.5f}, {10, 52, 0, 0.5f}},
       0xFFFFFFFF},
      {"faded", [] { DrawSpriteFaded(kWhole, 0, 0, 2, 2, 0x40); },
       {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}},
       0x40FFFFFF},
      // A negative width swaps the corners left to right, the cell stays.
      {"mirrored", [] { DrawSprite({Sheet::Enemy, 0, 0, 128, 64}, 320, 240, -256, 64); },
       {{448, 208, 0, 0}, {192, 208, 0.5f, 0}, {192, 272, 0.5f, 0.25f}, {448, 272, 0, 0.25f}},
       0xFFFFFFFF},
      {"flipped", [] { DrawSpriteAt(kWhole, 10, 10, 4, -4); },
       {{10, 10, 0, 0}, {14, 10, 1, 0}, {14, 6, 1, 1}, {10, 6, 0, 1}},
       0xFFFFFFFF},
      // A quarter turn clockwise: the top-left corner goes to the top right.
      {"rotated", [] { DrawSpriteRotated(kWhole, 100, 100, 20, 10, 1.5707963f); },
       {{105, 90, 0, 0}, {105, 110, 1, 0}, {95, 110, 1, 1}, {95, 90, 0, 1}},
       0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_->ClearCalls();
    c.draw();
    const RecordedCall& draw = OnlyDraw();
    EXPECT_EQ(draw.primitive, PrimitiveType::TriangleFan);
    EXPECT_EQ(draw.primitive_count, 2u);
    EXPECT_EQ(draw.stage, sizeof(ScreenVertex));  // stride
    EXPECT_EQ(draw.draw_state.texture, SheetSlot(Sheet::Enemy).get());
    ExpectCorners(draw, c.corners, c.color);
  }
}

TEST_F(PrimitivesTest, RectanglesDrawUntexturedInTheirColour) {
  DrawSprite(kWhole, 5, 5, 2, 2);  // leaves the sheet bound
  DrawRect(10, 20, 30, 40, 0x80112233);
  DrawRectOutline(1, 2, 3, 4, 0xFF00FF00);
  auto draws = device_->Draws();
  ASSERT_EQ(draws.size(), 3u);
  // The sprite drawn before had bound its sheet, so null here shows that DrawRect unbinds it.
  EXPECT_EQ(draws[1]->draw_state.texture, nullptr);
  EXPECT_EQ(draws[1]->primitive, PrimitiveType::TriangleFan);
  EXPECT_EQ(draws[1]->primitive_count, 2u);
  std::vector<Corner> rect = {{10, 20, 0, 0}, {40, 20, 0, 0}, {40, 60, 0, 0}, {10, 60, 0, 0}};
  for (size_t i = 0; i < 4; ++i) {
    // Exact comparison works because these small whole numbers have exact float values.
    EXPECT_EQ(draws[1]->screen_vertices[i].x, rect[i].x);
    EXPECT_EQ(draws[1]->screen_vertices[i].y, rect[i].y);
    EXPECT_EQ(draws[1]->screen_vertices[i].diffuse, 0x80112233u);
  }
  EXPECT_EQ(draws[2]->draw_state.texture, nullptr);
  // Four lines need five points, the last repeating the first to close the loop. The far corner is
  // at x + width, y + height: (1 + 3, 2 + 4) = (4, 6).
  EXPECT_EQ(draws[2]->primitive, PrimitiveType::LineStrip);
  EXPECT_EQ(draws[2]->primitive_count, 4u);
  std::vector<Corner> outline = {{1, 2, 0, 0}, {4, 2, 0, 0}, {4, 6, 0, 0}, {1, 6, 0, 0}, {1, 2, 0, 0}};
  ASSERT_EQ(draws[2]->screen_vertices.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(draws[2]->screen_vertices[i].x, outline[i].x);
    EXPECT_EQ(draws[2]->screen_vertices[i].y, outline[i].y);
    EXPECT_EQ(draws[2]->screen_vertices[i].diffuse, 0xFF00FF00u);
  }
}

// Alpha wraps instead of being clamped: 256 is 0x100, whose low byte is 0, so the sprite turns
// fully transparent, while 511 and -1 both end in 0xFF and are opaque.
TEST_F(PrimitivesTest, OnlyTheLowEightBitsOfAlphaCount) {
  struct Case {
    int alpha;
    uint32_t color;
  } cases[] = {{0, 0x00FFFFFF}, {128, 0x80FFFFFF}, {255, 0xFFFFFFFF},
               {256, 0x00FFFFFF}, {511, 0xFFFFFFFF}, {-1, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    device_->ClearCalls();
    DrawSpriteFaded(kWhole, 0, 0, 1, 1, c.alpha);
    const RecordedCall& draw = OnlyDraw();
    for (const ScreenVertex& v : draw.screen_vertices) EXPECT_EQ(v.diffuse, c.color);
  }
}

TEST_F(PrimitivesTest, EmptySlotDrawsWithNoTextureBound) {
  // Binds a loaded sheet first, so that a binding left over from it would show up in the second
  // draw.
  DrawSprite(kWhole, 0, 0, 1, 1);
  DrawSpriteRotated({Sheet::Back, 0, 0, 256, 256}, 0, 0, 1, 1, 0.5f);  // back.dds not loaded
  auto draws = device_->Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1]->draw_state.texture, nullptr);
  EXPECT_EQ(draws[1]->screen_vertices.size(), 4u);
}

TEST_F(PrimitivesTest, BlendModesSetTheirFactorPairs) {
  struct Case {
    BlendMode mode;
    uint32_t src, dest;
  } cases[] = {
      {BlendMode::Additive, kBlendSrcAlpha, kBlendOne},
      {BlendMode::PlainAdditive, kBlendOne, kBlendOne},
      {BlendMode::Multiply, kBlendZero, kBlendSrcColor},
      {BlendMode::Normal, kBlendSrcAlpha, kBlendInvSrcAlpha},
  };
  // The factors are read from the state stored with a draw, so each mode needs a rectangle after
  // it. The log is not cleared between cases; back() picks the newest draw.
  for (const Case& c : cases) {
    SetBlendMode(c.mode);
    DrawRect(0, 0, 1, 1, 0xFFFFFFFF);
    const RecordedCall* draw = device_->Draws().back();
    EXPECT_EQ(draw->draw_state.src_blend, c.src);
    EXPECT_EQ(draw->draw_state.dest_blend, c.dest);
  }
}

// Places of the number row: digit d at u = d / 16, the mark at u = 0.625.
struct Place {
  // Centre of the quad's top edge.
  float cx;
  // Left edge of the cell, which tells the digit.
  float u;
  // Width of the cell in u: 0.0625 for a digit, 0.125 for the mark.
  float du;
};

// Gives one entry per logged draw, in drawing order. Each draw must have at least two vertices.
std::vector<Place> Places(RecordingDevice* d) {
  std::vector<Place> cells;
  for (const RecordedCall* draw : d->Draws()) {
    const auto& v = draw->screen_vertices;
    cells.push_back({(v[0].x + v[1].x) / 2, v[0].u, v[1].u - v[0].u});
  }
  return cells;
}

// Plain style starts at x and steps 16 to the right per digit. Score style right-aligns the value
// in six columns, 100 to 180, then adds a fixed 0 at 196 and the mark at 220. So 123 fills 148,
// 164 and 180, and a score of zero shows only the fixed 0 and the mark. 1000005 keeps 000005,
// whose leading zeros are dropped, leaving a single 5 at 180.
TEST_F(PrimitivesTest, NumbersInBothStyles) {
  constexpr float kD = 0.0625f;
  struct Case {
    const char* name;
    int value;
    uint8_t score;
    std::vector<Place> cells;  // relative to x = 100
  } cases[] = {
      {"zero", 0, 0, {{100, 0, kD}}},
      {"1050", 1050, 0, {{100, 1 * kD, kD}, {116, 0, kD}, {132, 5 * kD, kD}, {148, 0, kD}}},
      {"7", 7, 0, {{100, 7 * kD, kD}}},
      {"score zero", 0, 1, {{196, 0, kD}, {220, 0.625f, 0.125f}}},
      {"score 123", 123, 1,
       {{148, 1 * kD, kD}, {164, 2 * kD, kD}, {180, 3 * kD, kD}, {196, 0, kD}, {220, 0.625f, 0.125f}}},
      {"score 100200", 100200, 1,
       {{100, 1 * kD, kD}, {116, 0, kD}, {132, 0, kD}, {148, 2 * kD, kD}, {164, 0, kD}, {180, 0, kD},
        {196, 0, kD}, {220, 0.625f, 0.125f}}},
      // Only the low six digits of a million or more.
      {"score 1234567", 1234567, 1,
       {{100, 2 * kD, kD}, {116, 3 * kD, kD}, {132, 4 * kD, kD}, {148, 5 * kD, kD}, {164, 6 * kD, kD},
        {180, 7 * kD, kD}, {196, 0, kD}, {220, 0.625f, 0.125f}}},
      {"score 1000005", 1000005, 1, {{180, 5 * kD, kD}, {196, 0, kD}, {220, 0.625f, 0.125f}}},
      // A flag other than 1 is plain style.
      {"flag 2", 40, 2, {{100, 4 * kD, kD}, {116, 0, kD}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_->ClearCalls();
    DrawNumberEx(100, 30, c.value, 0x1C0, c.score);
    std::vector<Place> got = Places(device_);
    ASSERT_EQ(got.size(), c.cells.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(got[i].cx, c.cells[i].cx);
      EXPECT_FLOAT_EQ(got[i].u, c.cells[i].u);
      EXPECT_FLOAT_EQ(got[i].du, c.cells[i].du);
    }
    for (const RecordedCall* draw : device_->Draws()) {
      EXPECT_EQ(draw->draw_state.texture, GameTextureSlot(kTexSystem).get());
      EXPECT_EQ(draw->screen_vertices[0].diffuse, 0xC0FFFFFFu);  // alpha 0x1C0 counts as 0xC0
      EXPECT_FLOAT_EQ(draw->screen_vertices[0].v, 0.0f);
      EXPECT_FLOAT_EQ(draw->screen_vertices[2].v, 0.09375f);
      // The cell is 0.09375 x 256 = 24 texels high, so a top edge 12 above y centres the row on y.
      EXPECT_FLOAT_EQ(draw->screen_vertices[0].y, 30 - 12);
      float w = draw->screen_vertices[1].x - draw->screen_vertices[0].x;
      // The mark is twice as wide as a digit. Centred at 220 it starts at 204, just where the
      // fixed 0 ends (196 + 8). Comparing u exactly is fine, as 0.625 has an exact float value.
      EXPECT_FLOAT_EQ(w, draw->screen_vertices[0].u == 0.625f ? 32 : 16);
    }
  }
}

// Two draws rule out score style, which would add the fixed 0 and the mark for four in all.
TEST_F(PrimitivesTest, DrawNumberIsOpaquePlainStyle) {
  DrawNumber(0, 0, 90);
  auto draws = device_->Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->screen_vertices[0].diffuse, 0xFFFFFFFFu);
}

// Without a device the primitives draw nothing and keep nothing back: a
// device made afterwards sees only what is drawn once it is there, in its own
// blend state, not the additive mode asked for before it existed.
TEST_F(PrimitivesTest, WithoutADeviceNothingIsDrawnOrKeptForTheNextDevice) {
  // From here on device_ must not be used; the rest of the test goes through next.
  ReleaseDevice();
  DrawRect(0, 0, 1, 1, 0);
  DrawRectOutline(0, 0, 1, 1, 0);
  DrawSprite(kWhole, 0, 0, 1, 1);
  DrawColoredQuad({});
  DrawNumberEx(0, 0, 5, 255, 1);
  SetBlendMode(BlendMode::Additive);
  // TearDown releases this device in place of the one from SetUp.
  SetDevice(CreateRecordingDevice());
  RecordingDevice* next = GetRecordingDevice();
  EXPECT_TRUE(next->Calls().empty());
  next->SetVertexShader(kFvfScreen);  // as the shell's fixed states do
  next->ClearCalls();
  // A copy taken before the draw, so a blend change made by DrawRect would show as a difference.
  const DeviceState fresh = next->State();
  DrawRect(10, 20, 30, 40, 0xFF00FF00);
  ASSERT_EQ(next->Calls().size(), 2u);  // the texture unset, then the one draw
  ASSERT_EQ(next->Draws().size(), 1u);
  const RecordedCall& draw = *next->Draws()[0];
  EXPECT_EQ(draw.draw_state.src_blend, fresh.src_blend);
  EXPECT_EQ(draw.draw_state.dest_blend, fresh.dest_blend);
  ExpectCorners(draw, {{10, 20, 0, 0}, {40, 20, 0, 0}, {40, 60, 0, 0}, {10, 60, 0, 0}}, 0xFF00FF00);
}

}  // namespace
}  // namespace render
