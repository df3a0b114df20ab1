/*
 * Turns a font into one texture of glyphs at two sizes and draws UTF-8 text from it, a quad a
 * glyph. Loading rasterises each character into a picture held in memory, records where it lies
 * and how far it moves the pen, then hands the picture to the device. Measuring and drawing both
 * walk the text through DrawRun, decoding a character at a time and looking it up in g_atlas.
 * Until a load has succeeded, and again after a release, the same calls fall back to digit cells.
 */
#include "render/glyph_atlas.h"

// FreeType's own header names its configuration first (ft2build.h).
#include <freetype/freetype.h>

#include <array>
#include <memory>
#include <string>

#include "render/cells.h"
#include "render/device.h"
#include "render/primitives.h"
#include "render/textures.h"

namespace render {
namespace {

// The characters the atlas holds: printable ASCII and the few signs the
// screens use (the passed mark, the kept star, the failed cross, a dash, a
// middle dot, the pointer).
constexpr char32_t kFirstAscii = 32, kLastAscii = 126;
// The order fixes each sign's index after the 95 ASCII characters: U+2713 is 95, U+00D7 is 101.
// GlyphIndex and GlyphChar must stay inverses of each other.
constexpr std::array<char32_t, 7> kSigns = {U'\u2713', U'\u2605', U'\u2717', U'\u2013', U'\u00B7', U'\u25B8', U'\u00D7'};
constexpr int kAsciiCount = int(kLastAscii - kFirstAscii + 1);
constexpr int kGlyphsPerSize = kAsciiCount + int(kSigns.size());
constexpr int kSizes = 2;
// Pixel heights of the em square at each size.
constexpr std::array<int, kSizes> kPixelSizes = {13, 20};
// Without the atlas: the digit cells (16 by 24 in system.dds) at these sizes.
constexpr std::array<int, kSizes> kFallbackLine = {16, 24};
constexpr int kAtlasWidth = 512;
constexpr int kMaxAtlasHeight = 512;

// Position and size are in texels; a glyph left with present false is replaced by '?' when looked
// up.
struct Glyph {
  bool present = false;
  int16_t x = 0, y = 0;        // in the atlas
  int16_t width = 0, height = 0;
  int16_t left = 0, top = 0;   // from the pen: right, and up from the baseline
  int16_t advance = 0;
};

struct Atlas {
  TextureSlot slot;
  int height = 0;  // texels
  std::array<std::array<Glyph, kGlyphsPerSize>, kSizes> glyphs{};
  std::array<int, kSizes> ascender{};
  std::array<int, kSizes> line{};
};

// The one atlas of the process: like the device it belongs to the machine,
// not to a run.
Atlas g_atlas;

int GlyphIndex(char32_t c) {
  if (c >= kFirstAscii && c <= kLastAscii) return int(c - kFirstAscii);
  for (size_t i = 0; i < kSigns.size(); ++i)
    if (kSigns[i] == c) return kAsciiCount + int(i);
  return -1;
}

char32_t GlyphChar(int index) {
  return index < kAsciiCount ? kFirstAscii + char32_t(index) : kSigns[size_t(index - kAsciiCount)];
}

// The next character of UTF-8 text; a malformed byte reads as '?'.
char32_t NextChar(std::string_view& s) {
  // The text must not be empty. Every path removes at least one byte, so the callers' loops end.
  // Example: E2 9C 93 starts c at 2, then gives 0x9C, then 0x2713.
  const auto b = static_cast<unsigned char>(s[0]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    c = b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    s.remove_prefix(1);
    return U'?';
  }
  // A sequence cut off by the end of the text takes all that is left and yields a single '?'.
  if (s.size() < size_t(extra) + 1) {
    s = {};
    return U'?';
  }
  for (int i = 1; i <= extra; ++i) {
    const auto t = static_cast<unsigned char>(s[size_t(i)]);
    if ((t & 0xC0) != 0x80) {
      // The byte that broke the sequence stays in the text and is read afresh: C3 41 gives '?' and
      // then 'A'.
      s.remove_prefix(size_t(i));
      return U'?';
    }
    c = (c << 6) | (t & 0x3F);
  }
  s.remove_prefix(size_t(extra) + 1);
  return c;
}

const Glyph* FindGlyph(int size, char32_t c) {
  int i = GlyphIndex(c);
  // '?' is itself in the ASCII range, so the index is valid from here on; the result is null only
  // if the font gave no '?' either.
  if (i < 0 || !g_atlas.glyphs[size_t(size)][size_t(i)].present) i = GlyphIndex(U'?');
  const Glyph& g = g_atlas.glyphs[size_t(size)][size_t(i)];
  return g.present ? &g : nullptr;
}

void DrawQuad(float x0, float y0, float x1, float y1, uint32_t color, float u0, float v0, float u1, float v1,
              Texture* texture) {
  Device* d = GetDevice();
  if (d == nullptr) return;
  // The corners go round the edge, so the fan's two triangles, 0-1-2 and 0-2-3, fill the
  // rectangle.
  ScreenVertex q[4] = {
      {x0, y0, 0.0f, 1.0f, color, u0, v0},
      {x1, y0, 0.0f, 1.0f, color, u1, v0},
      {x1, y1, 0.0f, 1.0f, color, u1, v1},
      {x0, y1, 0.0f, 1.0f, color, u0, v1},
  };
  d->SetTexture(0, texture);
  d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, q, sizeof(ScreenVertex));
}

// In whole pixels: 16 * 2 / 3 is 10 for the small size, 24 * 2 / 3 is 16 for the large.
int FallbackDigitWidth(int size) { return kFallbackLine[size_t(size)] * 2 / 3; }

// With draw false it only adds up the advances, so a measured width matches the drawn one.
int DrawRun(std::string_view text, float x, float y, int size, uint32_t color, bool draw) {
  int pen = 0;
  if (!HasGlyphAtlas()) {
    // The digit cells, each as wide as two thirds of the line; anything else
    // keeps a digit's space but shows nothing.
    const int w = FallbackDigitWidth(size), h = kFallbackLine[size_t(size)];
    while (!text.empty()) {
      const char32_t c = NextChar(text);
      if (draw && c >= U'0' && c <= U'9') {
        // The cell is placed by its centre, and only the alpha of the colour is used; its red,
        // green and blue have no effect here.
        DrawSpriteFaded(cells::kDigit[c - U'0'], x + float(pen) + float(w) / 2, y + float(h) / 2, float(w), float(h),
                        int(color >> 24));
      }
      pen += c == U' ' ? w / 2 : w;
    }
    return pen;
  }
  const int baseline = g_atlas.ascender[size_t(size)];
  const float tw = float(kAtlasWidth), th = float(g_atlas.height);
  while (!text.empty()) {
    const Glyph* g = FindGlyph(size, NextChar(text));
    // With no '?' to stand in, the character takes no width at all.
    if (g == nullptr) continue;
    if (draw && g->width > 0 && g->height > 0) {
      // y is the top of the line: the baseline lies the ascender below it and the glyph's top edge
      // rises from there. With an ascender of 19 and a top of 15, the quad starts 4 pixels below
      // y.
      const float x0 = x + float(pen + g->left), y0 = y + float(baseline - g->top);
      DrawQuad(x0, y0, x0 + float(g->width), y0 + float(g->height), color, float(g->x) / tw, float(g->y) / th,
               float(g->x + g->width) / tw, float(g->y + g->height) / th, g_atlas.slot.get());
    }
    pen += g->advance;
  }
  return pen;
}

// Frees what was opened on every return from the load; the face goes first because it belongs to
// the library.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

}  // namespace

platform::Status LoadGlyphAtlas(const char* font_file) {
  // The old atlas goes first and the new one is built in a local, so any failure below leaves
  // g_atlas empty.
  ReleaseGlyphAtlas();
  FreeTypeFace ft;
  if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, font_file, 0, &ft.face) != 0) {
    return platform::Status::Fail(std::string("the font ") + font_file + " cannot be read");
  }
  Atlas atlas;
  DdsImage image;
  image.width = kAtlasWidth;
  image.height = kMaxAtlasHeight;
  image.has_alpha = true;
  image.rgba.assign(size_t(kAtlasWidth) * kMaxAtlasHeight * 4, 0);
  // White everywhere, with the glyph's coverage in alpha alone, lets the vertex colour tint the
  // text when the two are multiplied.
  for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
  // Glyphs go in rows, left to right, a texel of space round each.
  int pen_x = 1, pen_y = 1, row = 0;
  for (int size = 0; size < kSizes; ++size) {
    if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(kPixelSizes[size_t(size)])) != 0) {
      return platform::Status::Fail(std::string("the font ") + font_file + " has no size " +
                                    std::to_string(kPixelSizes[size_t(size)]));
    }
    // FreeType gives these in 64ths of a pixel; the shift makes whole pixels.
    atlas.ascender[size_t(size)] = int(ft.face->size->metrics.ascender >> 6);
    atlas.line[size_t(size)] = int(ft.face->size->metrics.height >> 6);
    for (int index = 0; index < kGlyphsPerSize; ++index) {
      const FT_UInt glyph_index = FT_Get_Char_Index(ft.face, FT_ULong(GlyphChar(index)));
      if (glyph_index == 0 && GlyphChar(index) != U' ') continue;  // the font lacks it: '?' stands in
      if (FT_Load_Glyph(ft.face, glyph_index, FT_LOAD_DEFAULT) != 0 ||
          FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        continue;
      const FT_GlyphSlot slot = ft.face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      const int w = int(bitmap.width), h = int(bitmap.rows);
      if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || w > kAtlasWidth - 2) continue;
      // The texel of space to the right must fit too: at pen_x 500 a glyph 12 wide would need 513,
      // so it starts a new row below the tallest glyph of this one. The second size carries on in
      // the row where the first ended.
      if (pen_x + w + 1 > kAtlasWidth) {
        pen_x = 1;
        pen_y += row + 1;
        row = 0;
      }
      if (pen_y + h + 1 > kMaxAtlasHeight) {
        return platform::Status::Fail(std::string("the font ") + font_file + " does not fit its atlas");
      }
      // Source rows are bitmap.pitch bytes apart, which may differ from the width.
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
          image.rgba[(size_t(pen_y + r) * kAtlasWidth + size_t(pen_x + c)) * 4 + 3] =
              bitmap.buffer[r * bitmap.pitch + c];
      Glyph& g = atlas.glyphs[size_t(size)][size_t(index)];
      // The advance is rounded to the nearest pixel: 600 / 64 is 9.375, and (600 + 32) >> 6 gives
      // 9.
      g = {.present = true, .x = int16_t(pen_x), .y = int16_t(pen_y), .width = int16_t(w), .height = int16_t(h),
           .left = int16_t(slot->bitmap_left), .top = int16_t(slot->bitmap_top),
           .advance = int16_t((slot->advance.x + 32) >> 6)};
      pen_x += w + 1;
      row = std::max(row, h);
    }
  }
  // The texture only as tall as the glyphs need, in whole powers of two.
  int height = 64;
  while (height < pen_y + row + 1) height *= 2;
  image.height = height;
  // The width is unchanged, so cutting the end drops only empty bottom rows and the recorded
  // positions still hold. Needing 300 rows gives a height of 512, which the check on each glyph
  // keeps as the maximum.
  image.rgba.resize(size_t(kAtlasWidth) * size_t(height) * 4);
  // DrawRun divides by this to get v, so it must equal the height of the uploaded picture.
  atlas.height = height;
  Device* d = GetDevice();
  if (d != nullptr) atlas.slot.texture = d->CreateTexture("glyph atlas", &image, kFmtA8R8G8B8);
  // Also reached when there is no device, since the slot was then never filled.
  if (atlas.slot.empty()) return platform::Status::Fail(std::string("no texture for the glyphs of ") + font_file);
  atlas.slot.file = "glyph atlas";
  g_atlas = std::move(atlas);
  return {};
}

void ReleaseGlyphAtlas() { g_atlas = Atlas{}; }

bool HasGlyphAtlas() { return !g_atlas.slot.empty(); }

int LineHeight(TextSize size) {
  return HasGlyphAtlas() ? g_atlas.line[size_t(size)] : kFallbackLine[size_t(size)];
}

int TextWidth(std::string_view utf8, TextSize size) { return DrawRun(utf8, 0, 0, int(size), 0, false); }

int DrawText(std::string_view utf8, float x, float y, TextSize size, uint32_t color, TextAlign align, bool shadow) {
  const int width = TextWidth(utf8, size);
  float left = x;
  // Halved as an integer so that a whole x stays on whole pixels: a width of 45 moves the text
  // left by 22.
  if (align == TextAlign::kCentre) left = x - float(width / 2);
  if (align == TextAlign::kRight) left = x - float(width);
  if (shadow) {
    // Opaque text, alpha 255, gets a shadow of alpha 191; it is drawn first so that the text lies
    // over it.
    const uint32_t shade = ((color >> 24) * 3 / 4) << 24;  // black, a little more see-through
    DrawRun(utf8, left + 1.0f, y + 1.0f, int(size), shade, true);
  }
  return DrawRun(utf8, left, y, int(size), color, true);
}

}  // namespace render
