/*
 * Wraps Cairo and FreeType in the drawing tools the sheet painters use: canvases, blurred layers,
 * shapes and outlined text. LoadFonts fills a table of faces indexed by Face, which the text
 * functions read, so it has to succeed before text is drawn or measured, and ReleaseFonts comes
 * after the last text. Shape functions only add to the current path, and the fill functions paint
 * that path and clear it. Surfaces hold premultiplied colour throughout, until Canvas::Rgba
 * converts it to straight alpha for the file writers.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace art {
namespace {

// Two faces share one font file; BoldCondensed differs only by the squeeze applied in SelectFace.
struct FontFile {
  Face face;
  const char* path;
};
// Fonts are read from their files, never looked up by name, so that the
// pictures do not depend on the machine's font configuration.
constexpr FontFile kFontFiles[] = {
    {Face::Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {Face::BoldCondensed, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {Face::Display, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
    {Face::DisplayBlack, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"},
};
// Sizes the tables indexed by int(Face), so it must exceed the largest Face value in use.
constexpr int kFaceCount = 4;

FT_Library g_ft = nullptr;
FT_Face g_ft_faces[kFaceCount] = {};
cairo_font_face_t* g_faces[kFaceCount] = {};

double FaceSqueeze(Face f) { return f == Face::BoldCondensed ? 0.82 : 1.0; }

// The font matrix carries size and stretch together: BoldCondensed at size 20 with both scales 1
// is 16.4 wide by 20 high. With hinting and metric rounding off, widths grow in proportion to
// size, which FitTextSize relies on.
void SelectFace(cairo_t* cr, Face face, double size, double scale_x, double scale_y) {
  cairo_set_font_face(cr, g_faces[int(face)]);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, size * scale_x * FaceSqueeze(face), size * scale_y);
  cairo_set_font_matrix(cr, &m);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// A throw-away context for measuring text.
cairo_t* MeasureContext() {
  // Both objects are made once and shared by later calls. The font chosen last stays set, so
  // callers select their own before measuring.
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  static cairo_t* cr = cairo_create(s);
  return cr;
}

// Averages each channel over 2 * radius + 1 pixels with a running sum, so the cost per pixel does
// not grow with the radius. Positions past an edge repeat the edge pixel. With radius 1 and values
// 10, 20, 30, the first sum is 10 + 10 + 20 = 40, giving 13; the next adds 30 and drops 10, giving
// 20.
void BoxBlurRows(uint8_t* data, int w, int h, int stride, int radius) {
  std::vector<int> line(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = data + size_t(y) * stride;
    for (int c = 0; c < 4; ++c) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) sum += row[std::clamp(k, 0, w - 1) * 4 + c];
      for (int x = 0; x < w; ++x) {
        // Sums are kept aside until the row is finished, because the window still has to read
        // original pixels behind x.
        line[size_t(x) * 4 + c] = sum;
        sum += row[std::clamp(x + radius + 1, 0, w - 1) * 4 + c];
        sum -= row[std::clamp(x - radius, 0, w - 1) * 4 + c];
      }
    }
    int n = 2 * radius + 1;
    for (int i = 0; i < w * 4; ++i) row[i] = uint8_t((line[size_t(i)] + n / 2) / n);
  }
}

// The same running average down each column; the clamp inside the lambda repeats the top and
// bottom pixels.
void BoxBlurColumns(uint8_t* data, int w, int h, int stride, int radius) {
  std::vector<int> col(size_t(h) * 4);
  for (int x = 0; x < w; ++x) {
    for (int c = 0; c < 4; ++c) {
      auto at = [&](int y) -> uint8_t& { return data[size_t(std::clamp(y, 0, h - 1)) * stride + x * 4 + c]; };
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) sum += at(k);
      for (int y = 0; y < h; ++y) {
        col[size_t(y) * 4 + c] = sum;
        sum += at(y + radius + 1);
        sum -= at(y - radius);
      }
    }
    int n = 2 * radius + 1;
    for (int y = 0; y < h; ++y)
      for (int c = 0; c < 4; ++c)
        data[size_t(y) * stride + x * 4 + c] = uint8_t((col[size_t(y) * 4 + c] + n / 2) / n);
  }
}

}  // namespace

// t = 0 gives a and t = 1 gives b. Nothing is clamped, so a t outside 0 to 1 runs past the two
// colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Width and height are real pixels, with the scale already multiplied in by the caller. Unless
// opaque black is asked for, the surface starts fully transparent.
Canvas::Canvas(int width, int height, bool opaque_black, int scale)
    : width_(width), height_(height), scale_(scale) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  if (opaque_black) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
  }
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The callback draws in layout texels with the cell's top left corner at 0, 0, and the clip stops
// it from touching neighbouring cells. At scale 2, a cell at left 10 and 32 wide covers pixels 20
// to 84. Clip, transform and colours are undone afterwards, but Cairo does not save the path, so
// the callback should leave none behind.
void Canvas::PaintCell(const render::Cell& cell,
                       const std::function<void(cairo_t*, double, double)>& fn) {
  cairo_save(cr_);
  cairo_scale(cr_, scale_, scale_);
  cairo_rectangle(cr_, cell.left, cell.top, cell.width, cell.height);
  cairo_clip(cr_);
  cairo_translate(cr_, cell.left, cell.top);
  cairo_new_path(cr_);
  fn(cr_, cell.width, cell.height);
  cairo_restore(cr_);
}

// Divides the premultiplied colour by alpha, rounding to nearest: red 64 at alpha 128 gives (64 *
// 255 + 64) / 128 = 128.
std::vector<uint8_t> Canvas::Rgba() const {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> out(size_t(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      uint32_t p;
      // Cairo stores each pixel as a word in the machine's byte order, so the channels are taken
      // by shifts, not by byte position.
      std::memcpy(&p, data + size_t(y) * stride + size_t(x) * 4, 4);
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = &out[(size_t(y) * width_ + x) * 4];
      // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
      // division by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = uint8_t(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
      o[1] = uint8_t(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
      o[2] = uint8_t(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
      o[3] = uint8_t(a);
    }
  return out;
}

Layer::Layer(int w, int h) : width(w), height(h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}
Layer::~Layer() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
// Repeated box passes come close to a Gaussian blur. Colour reaches up to radius * passes pixels
// outwards, 6 for radius 3 and two passes, so a shape needs that much margin to fade out inside
// the layer. Averaging premultiplied values keeps transparent pixels from tinting the edges.
void Layer::Blur(int radius, int passes) {
  if (radius <= 0) return;
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int p = 0; p < passes; ++p) {
    BoxBlurRows(data, width, height, stride, radius);
    BoxBlurColumns(data, width, height, stride, radius);
  }
  // Cairo must be told that the pixels changed behind its back, just as the flush above finishes
  // its own drawing first.
  cairo_surface_mark_dirty(surface);
}

void PaintLayer(cairo_t* cr, const Layer& layer, double x, double y, double alpha) {
  cairo_save(cr);
  cairo_set_source_surface(cr, layer.surface, x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corners overlap: 10 by 30 with r = 8 is
  // drawn with r = 5, which rounds the short ends fully.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The scale is undone before the caller strokes, so the outline keeps an even width. Neither
// radius may be 0, since Cairo rejects a matrix that cannot be inverted.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The gradient runs from the top left to the bottom right of the path's bounding box, so light
// falls the same way on shapes of any size. The outline is centred on the path, so half its width
// lies outside the shape.
void FillLit(cairo_t* cr, Rgb base, double outline, double light, double shade) {
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  Rgb hi = Lighter(base, light), lo = Darker(base, shade);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (outline > 0) {
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // The preserving fill leaves the path in place, and the next shape would otherwise be joined to
  // it.
  cairo_new_path(cr);
}

void FillFlat(cairo_t* cr, Rgb fill, double outline, Rgb line, double alpha) {
  SetColor(cr, fill, alpha);
  cairo_fill_preserve(cr);
  if (outline > 0) {
    SetColor(cr, line, alpha);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
}

// y is the baseline. Shadow, outline and fill are painted in that order; the fill covers the inner
// half of the outline, so a width of 2.5 shows about 1.25 around the letters. The returned advance
// lets a caller place more text after this one.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align,
                const TextStyle& s) {
  cairo_save(cr);
  SelectFace(cr, s.face, s.size, s.scale_x, s.scale_y);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  double left = x;
  if (align == Align::Centre) left = x - e.x_advance / 2;
  if (align == Align::Right) left = x - e.x_advance;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.shadow > 0) {
    cairo_move_to(cr, left + s.shadow, y + s.shadow);
    cairo_text_path(cr, text.c_str());
    SetColor(cr, s.line, 0.6 * s.alpha);
    cairo_set_line_width(cr, s.outline);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, text.c_str());
  if (s.outline > 0) {
    SetColor(cr, s.line, s.alpha);
    cairo_set_line_width(cr, s.outline);
    cairo_stroke_preserve(cr);
  }
  // The gradient spans capital height to baseline, and descenders below it keep the bottom colour.
  double top = y - CapHeight(s.face, s.size) * s.scale_y;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, y);
  cairo_pattern_add_color_stop_rgba(g, 0, s.top.r, s.top.g, s.top.b, s.alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, s.bottom.r, s.bottom.g, s.bottom.b, s.alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  return e.x_advance;
}

// Measures at size 100 and scales down in proportion: an advance of 250 for a width of 50 gives
// size 20, or max if that is smaller. Text with no advance, such as an empty string, gets max.
double FitTextSize(const std::string& text, Face face, double width, double max) {
  cairo_t* cr = MeasureContext();
  SelectFace(cr, face, 100, 1, 1);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  if (e.x_advance <= 0) return max;
  return std::min(max, 100 * width / e.x_advance);
}

double CapHeight(Face face, double size) {
  cairo_t* cr = MeasureContext();
  SelectFace(cr, face, size, 1, 1);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "H", &e);
  // Cairo's y axis points down, so the top of the H has a negative bearing.
  return -e.y_bearing;
}

bool LoadFonts() {
  if (FT_Init_FreeType(&g_ft) != 0) {
    std::fprintf(stderr, "krv-art: FreeType did not start\n");
    return false;
  }
  for (const FontFile& f : kFontFiles) {
    // The slot comes from the Face value, not from the position in kFontFiles, so the table may be
    // reordered.
    int i = int(f.face);
    if (FT_New_Face(g_ft, f.path, 0, &g_ft_faces[i]) != 0) {
      std::fprintf(stderr, "krv-art: cannot read the font %s (install its Debian package)\n", f.path);
      return false;
    }
    g_faces[i] = cairo_ft_font_face_create_for_ft_face(g_ft_faces[i], 0);
  }
  return true;
}

// Empty slots are skipped and released ones cleared, so a partly filled table or a second call
// does no harm.
void ReleaseFonts() {
  for (int i = 0; i < kFaceCount; ++i) {
    if (g_faces[i]) cairo_font_face_destroy(g_faces[i]);
    g_faces[i] = nullptr;
  }
  // The FreeType faces stay with the process: Cairo may still hold them in its
  // caches until it exits.
}

}  // namespace art
