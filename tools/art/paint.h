#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/cells.h"

// Drawing helpers of the art generator: one Cairo surface per sheet, cells
// painted inside their own clip so that no picture reaches past its cell, and
// the few recipes every picture shares (outlined, lit shapes; outlined text;
// soft glows).

namespace art {

struct Rgb {
  double r, g, b;
};
// 0xRRGGBB
constexpr Rgb Hex(uint32_t c) {
  return {double((c >> 16) & 255) / 255.0, double((c >> 8) & 255) / 255.0,
          double(c & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // toward white
Rgb Darker(Rgb c, double t);   // toward black

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// The outline colour of every sprite: a dark, slightly warm brown-black.
constexpr Rgb kOutline = {0.09, 0.06, 0.08};

// A sheet being painted: ARGB, 256 by 256 times its scale, transparent (or
// black for the sheets without alpha).
class Canvas {
 public:
  // `scale` texels per layout texel: cells are painted in layout units and
  // come out at that many times their size.
  Canvas(int width, int height, bool opaque_black, int scale = 1);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }

  // Paints `fn` with the origin at the cell's top-left corner, clipped to the
  // cell. fn gets the cell's width and height.
  void PaintCell(const render::Cell& cell, const std::function<void(cairo_t*, double, double)>& fn);

  // Straight (not premultiplied) RGBA bytes, rows top first.
  std::vector<uint8_t> Rgba() const;

 private:
  int width_, height_, scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A scratch surface the size of a cell, for effects that need their own
// layer (blurred glows, shadows); composited back with PaintLayer.
struct Layer {
  cairo_surface_t* surface;
  cairo_t* cr;
  int width, height;
  Layer(int w, int h);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  void Blur(int radius, int passes = 3);
};
void PaintLayer(cairo_t* cr, const Layer& layer, double x, double y, double alpha = 1.0);

// Shapes: each builds a path (no drawing).
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with `base` lit from the upper left (lighter at the
// top-left of the path's extents, darker at the bottom-right), then strokes
// it with the dark outline of width `outline` (half of it inside the shape,
// so give shapes a margin of outline/2). Clears the path.
void FillLit(cairo_t* cr, Rgb base, double outline = 2.0, double light = 0.35, double shade = 0.35);
// Fills the current path flat and strokes it; clears the path.
void FillFlat(cairo_t* cr, Rgb fill, double outline = 2.0, Rgb line = kOutline, double alpha = 1.0);

// Text in the bundled faces (see docs/art.md).
enum class Face { Bold, BoldCondensed, Display, DisplayBlack };
enum class Align { Left, Centre, Right };
struct TextStyle {
  Face face = Face::Bold;
  double size = 20;             // em size in texels
  Rgb top = {1, 1, 1};          // fill gradient, top to bottom
  Rgb bottom = {0.8, 0.8, 0.85};
  double outline = 3;           // stroke width (half of it outside the glyphs)
  Rgb line = kOutline;
  double alpha = 1.0;
  double shadow = 0;            // offset of a dark drop shadow, 0 for none
  double scale_x = 1.0;         // horizontal squeeze or stretch
  double scale_y = 1.0;
};
// Draws `text` with its baseline at y; x is the left edge, centre or right
// edge of the advance by `align`. Returns the advance width drawn.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align,
                const TextStyle& style);
// The size that makes `text` in `face` as wide as `width`, at most `max`.
double FitTextSize(const std::string& text, Face face, double width, double max);
// Height of a capital letter for the face at that size.
double CapHeight(Face face, double size);

// Sets up the fonts; false (with a message on stderr) when a font file is missing.
bool LoadFonts();
void ReleaseFonts();

}  // namespace art
