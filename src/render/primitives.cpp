/*
 * Turns rectangles, sprites and numbers into quads of screen vertices and hands each quad to the
 * current device in one draw. BuildQuad lays out the corners and SubmitQuad binds the texture and
 * draws. The overloads that take a Cell look up its fractions and slot, then share their helpers
 * with the overloads given fractions directly. Stage 0 is set before each draw, to nullptr for
 * untextured shapes, so a shape never shows the texture of the sprite before it.
 */
#include "render/primitives.h"

#include <cmath>

namespace render {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Builds the quad in the order top-left, top-right, bottom-right, bottom-left
// with its cell's corners, and draws it as a fan of two triangles.
void SubmitQuad(ScreenVertex (&q)[4], Texture* texture) {
  Device* d = GetDevice();
  if (!d) return;
  d->SetTexture(0, texture);
  d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(ScreenVertex));
}

// The corners go round the edge because the fan makes its triangles from 0-1-2 and 0-2-3. With a
// negative width x0 lies right of x1 but keeps u, which mirrors the picture.
void BuildQuad(ScreenVertex (&q)[4], float x0, float y0, float x1, float y1, uint32_t color,
               float u, float v, float du, float dv) {
  q[0] = {x0, y0, 0.0f, 1.0f, color, u, v};
  q[1] = {x1, y0, 0.0f, 1.0f, color, u + du, v};
  q[2] = {x1, y1, 0.0f, 1.0f, color, u + du, v + dv};
  q[3] = {x0, y1, 0.0f, 1.0f, color, u, v + dv};
}

void DrawCentred(CellUv c, float cx, float cy, float w, float h, uint32_t color,
                 const TextureSlot& slot) {
  ScreenVertex q[4];
  BuildQuad(q, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, color, c.u, c.v, c.du, c.dv);
  SubmitQuad(q, slot.get());
}

void DrawRotated(CellUv c, float cx, float cy, float w, float h, float angle,
                 const TextureSlot& slot) {
  ScreenVertex q[4];
  BuildQuad(q, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, kOpaqueWhite, c.u, c.v, c.du, c.dv);
  double cs = std::cos(double(angle)), sn = std::sin(double(angle));
  for (ScreenVertex& p : q) {
    // Both offsets are taken before p.x is overwritten, since the new y needs the old x. With y
    // down, a quarter turn takes the top-right offset (8, -8) to (8, 8), the bottom right.
    double dx = p.x - cx, dy = p.y - cy;
    p.x = float(cx + cs * dx - sn * dy);
    p.y = float(cy + sn * dx + cs * dy);
  }
  SubmitQuad(q, slot.get());
}

void DrawAt(CellUv c, float x, float y, float w, float h, const TextureSlot& slot) {
  ScreenVertex q[4];
  BuildQuad(q, x, y, x + w, y + h, kOpaqueWhite, c.u, c.v, c.du, c.dv);
  SubmitQuad(q, slot.get());
}

// Alpha wraps rather than clamps: 128 gives 0x80FFFFFF, but 256 counts as 0 and -1 as 255.
uint32_t FadedColor(int alpha) { return (uint32_t(alpha) & 0xFF) << 24 | 0x00FFFFFF; }

}  // namespace

void SetBlendMode(BlendMode mode) {
  Device* d = GetDevice();
  if (!d) return;
  // Normal's pair is the default. Additive keeps the source alpha, so a faded sprite adds less,
  // while PlainAdditive ignores alpha. Multiply drops the source term and scales what is on the
  // screen by the source colour.
  uint32_t src = kBlendSrcAlpha, dest = kBlendInvSrcAlpha;
  switch (mode) {
    case BlendMode::Normal: break;
    case BlendMode::Additive: dest = kBlendOne; break;
    case BlendMode::PlainAdditive: src = kBlendOne; dest = kBlendOne; break;
    case BlendMode::Multiply: src = kBlendZero; dest = kBlendSrcColor; break;
  }
  d->SetRenderState(kRsSrcBlend, src);
  d->SetRenderState(kRsDestBlend, dest);
}

void DrawRect(float x, float y, float w, float h, uint32_t color) {
  ScreenVertex q[4];
  BuildQuad(q, x, y, x + w, y + h, color, 0.0f, 0.0f, 0.0f, 0.0f);
  SubmitQuad(q, nullptr);
}

void DrawRectOutline(float x, float y, float w, float h, uint32_t color) {
  Device* d = GetDevice();
  if (!d) return;
  // A line strip does not close itself, so the first corner is repeated: five vertices make four
  // edges.
  ScreenVertex s[5] = {
      {x, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
      {x + w, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
      {x + w, y + h, 0.0f, 1.0f, color, 0.0f, 0.0f},
      {x, y + h, 0.0f, 1.0f, color, 0.0f, 0.0f},
      {x, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
  };
  d->SetTexture(0, nullptr);
  d->DrawPrimitiveUP(PrimitiveType::LineStrip, 4, s, sizeof(ScreenVertex));
}

void DrawSprite(Cell cell, float cx, float cy, float w, float h) {
  DrawCentred(ToUv(cell), cx, cy, w, h, kOpaqueWhite, SheetSlot(cell.sheet));
}

void DrawSpriteRotated(Cell cell, float cx, float cy, float w, float h, float angle) {
  DrawRotated(ToUv(cell), cx, cy, w, h, angle, SheetSlot(cell.sheet));
}

void DrawSpriteFaded(Cell cell, float cx, float cy, float w, float h, int alpha) {
  DrawCentred(ToUv(cell), cx, cy, w, h, FadedColor(alpha), SheetSlot(cell.sheet));
}

void DrawSpriteAt(Cell cell, float x, float y, float w, float h) {
  DrawAt(ToUv(cell), x, y, w, h, SheetSlot(cell.sheet));
}

void DrawSprite(float u, float v, float du, float dv, float cx, float cy, float w, float h,
                const TextureSlot& slot) {
  DrawCentred({u, v, du, dv}, cx, cy, w, h, kOpaqueWhite, slot);
}

void DrawSpriteRotated(float u, float v, float du, float dv, float cx, float cy, float w,
                       float h, float angle, const TextureSlot& slot) {
  DrawRotated({u, v, du, dv}, cx, cy, w, h, angle, slot);
}

void DrawSpriteFaded(float u, float v, float du, float dv, float cx, float cy, float w,
                     float h, int alpha, const TextureSlot& slot) {
  DrawCentred({u, v, du, dv}, cx, cy, w, h, FadedColor(alpha), slot);
}

void DrawSpriteAt(float u, float v, float du, float dv, float x, float y, float w, float h,
                  const TextureSlot& slot) {
  DrawAt({u, v, du, dv}, x, y, w, h, slot);
}

void DrawColoredQuad(const ScreenVertex (&corners)[4]) {
  ScreenVertex q[4] = {corners[0], corners[1], corners[2], corners[3]};
  SubmitQuad(q, nullptr);
}

void DrawNumber(float x, float y, int value) { DrawNumberEx(x, y, value, 255, 0); }

void DrawNumberEx(float x, float y, int value, int alpha, uint8_t score_style) {
  bool score = score_style == 1;
  // Callers only pass non-negative values; a negative one is shown as its
  // magnitude rather than as garbage cells.
  long long v = value < 0 ? -static_cast<long long>(value) : value;
  int count = 1;
  if (score) {
    count = 6;
  } else {
    // Zero still counts as one digit, because the loop starts from a count of 1.
    for (long long t = v; t >= 10; t /= 10) ++count;
  }
  long long power = 1;
  for (int i = 1; i < count; ++i) power *= 10;
  bool drawn = false;
  for (int j = 0; j < count; ++j, power /= 10) {
    int digit = int((v / power) % 10);
    bool last_plain = !score && j == count - 1;
    // Skipped places still take up their 16 pixels, so a score stays aligned on the right: 1250
    // leaves two places blank and puts its 1 at x + 32. The last plain digit is exempt so that a
    // plain 0 shows.
    if (!drawn && digit == 0 && !last_plain) continue;
    drawn = true;
    DrawSpriteFaded(cells::kDigit[digit], x + 16.0f * float(j), y, 16.0f, 24.0f, alpha);
  }
  if (score) {
    // The extra 0 takes the seventh place, 6 * 16 = 96, so 1250 reads as 12500 and a score of 0 as
    // a single 0.
    DrawSpriteFaded(cells::kDigit[0], x + 96.0f, y, 16.0f, 24.0f, alpha);
    DrawSpriteFaded(cells::kScoreMark, x + 120.0f, y, 32.0f, 24.0f, alpha);
  }
}

}  // namespace render
