// back.dds (the scenery: ground, trees, clouds) and effect.dds (additive
// glows on black).
#include <algorithm>
#include <cmath>

#include "render/cells.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

// The ground is one quad much larger than the screen and shows only its
// rows 9 to 32, each stretched over many pixels near the bottom: broad,
// quiet furrows that fade into haze toward the horizon.
void Ground(cairo_t* cr, double w, double h) {
  const Rgb near_a = Hex(0x36502F), near_b = Hex(0x3D5934);
  const Rgb haze = Hex(0x8A8C8E);
  for (int y = 0; y < int(h); ++y) {
    double t = std::clamp((y - 8) / 26.0, 0.0, 1.0);  // 0 at the horizon, 1 near
    Rgb band = ((y / 2) % 2) ? near_a : near_b;
    Rgb c = Mix(haze, band, std::pow(t, 0.6));
    cairo_rectangle(cr, 0, y, w, 1);
    SetColor(cr, c);
    cairo_fill(cr);
  }
  // A path running toward the horizon.
  for (int y = 10; y < int(h); ++y) {
    double t = (y - 10) / (h - 10);
    double half = 1 + t * 5;
    cairo_rectangle(cr, std::floor(w / 2 - half), y, std::ceil(2 * half), 1);
    SetColor(cr, Mix(Hex(0x8A867C), Hex(0x62584A), t), 0.6);
    cairo_fill(cr);
  }
}

// Low scenery: soft-edged, muted shapes without black outlines, so that
// they stay behind the sprites.
void Tree(cairo_t* cr, double w, double h) {
  const Rgb leaf = Hex(0x2E4438), trunk = Hex(0x3A302C);
  cairo_rectangle(cr, w / 2 - 3, 30, 6, h - 30);
  SetColor(cr, trunk);
  cairo_fill(cr);
  const double blobs[][3] = {{32, 18, 15}, {20, 26, 12}, {44, 26, 12}, {32, 30, 13}, {25, 14, 9}};
  // Outline first, a little wider than the crown, then the crown over it,
  // so the overlapping blobs show one outer edge.
  for (const auto& b : blobs) Ellipse(cr, b[0], b[1], b[2], b[2] * 0.9);
  SetColor(cr, Hex(0x1A2622), 0.7);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (const auto& b : blobs) Ellipse(cr, b[0], b[1], b[2], b[2] * 0.9);
  cairo_pattern_t* g = cairo_pattern_create_linear(14, 4, 50, 42);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.40, 0.32);
  cairo_pattern_add_color_stop_rgb(g, 0.5, leaf.r, leaf.g, leaf.b);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.18, 0.17);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Cedar(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w / 2 - 2.5, 40, 5, h - 40);
  SetColor(cr, Hex(0x3A302C));
  cairo_fill(cr);
  auto tiers = [&] {
    for (int tier = 0; tier < 4; ++tier) {
      double top = 3 + tier * 9, bottom = top + 16, half = 7 + tier * 4;
      cairo_move_to(cr, w / 2, top);
      cairo_line_to(cr, w / 2 + half, bottom);
      cairo_line_to(cr, w / 2 - half, bottom);
      cairo_close_path(cr);
    }
  };
  tiers();
  SetColor(cr, Hex(0x16221E), 0.7);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  tiers();
  cairo_pattern_t* g = cairo_pattern_create_linear(18, 4, 46, 52);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.24, 0.36, 0.32);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.15, 0.14);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Evening clouds: pink-white tops lit from the upper left, lavender
// undersides, soft edges that stay two texels inside the cell.
void Cloud(cairo_t* cr, double w, double h, int kind) {
  Layer l{int(w), int(h)};
  const double one[][3] = {{34, 36, 15}, {56, 28, 19}, {80, 32, 16}, {100, 40, 11}, {24, 44, 9}, {62, 44, 14}};
  const double two[][3] = {{30, 40, 11}, {48, 34, 14}, {70, 30, 12}, {88, 38, 13}, {58, 44, 12}};
  auto blobs = [&](double dy, double grow) {
    if (kind == 0)
      for (const auto& b : one) Ellipse(l.cr, b[0], b[1] + dy, b[2] + grow, (b[2] + grow) * 0.8);
    else
      for (const auto& b : two) Ellipse(l.cr, b[0], b[1] + dy, b[2] + grow, (b[2] + grow) * 0.75);
  };
  blobs(0, 0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, 54);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.84, 0.72, 0.74, 0.78);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 0.68, 0.60, 0.68, 0.72);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.46, 0.42, 0.56, 0.66);
  cairo_set_source(l.cr, g);
  cairo_fill(l.cr);
  cairo_pattern_destroy(g);
  l.Blur(2, 2);
  PaintLayer(cr, l, 0, 0);
}

// Effects: pictures on black, added to the screen. Cores stay below full
// white so that piles of them do not wash the screen out.
void RadialGlow(cairo_t* cr, double cx, double cy, double r,
                std::initializer_list<std::pair<double, Rgb>> stops) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgb(g, at, c.r, c.g, c.b);
  cairo_set_source(cr, g);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  Ellipse(cr, cx, cy, r, r);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(g);
}

void Spark(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h / 2;
  RadialGlow(cr, cx, cy, 40, {{0, Hex(0x804020)}, {0.5, Hex(0x301008)}, {1, Hex(0x000000)}});
  Layer l{int(w), int(h)};
  cairo_set_operator(l.cr, CAIRO_OPERATOR_ADD);
  for (int k = 0; k < 4; ++k) {
    double a = k * M_PI / 2;
    cairo_move_to(l.cr, cx + 58 * std::cos(a), cy + 58 * std::sin(a));
    cairo_line_to(l.cr, cx + 6 * std::cos(a + M_PI / 2), cy + 6 * std::sin(a + M_PI / 2));
    cairo_line_to(l.cr, cx + 6 * std::cos(a - M_PI / 2), cy + 6 * std::sin(a - M_PI / 2));
    cairo_close_path(l.cr);
    cairo_set_source_rgb(l.cr, 0.80, 0.62, 0.32);
    cairo_fill(l.cr);
  }
  l.Blur(2, 2);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  PaintLayer(cr, l, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  RadialGlow(cr, cx, cy, 16, {{0, Hex(0xD0C4A8)}, {0.6, Hex(0x705428)}, {1, Hex(0x000000)}});
}

void Blast(cairo_t* cr, double w, double h) {
  RadialGlow(cr, w / 2, h / 2, 62,
             {{0, Hex(0xD8C8A8)}, {0.25, Hex(0xD89850)}, {0.55, Hex(0x984414)},
              {0.8, Hex(0x401008)}, {1, Hex(0x000000)}});
}

void Ring(cairo_t* cr, double w, double h) {
  RadialGlow(cr, w / 2, h / 2, 62,
             {{0, Hex(0x180818)}, {0.6, Hex(0x401838)}, {0.84, Hex(0xE890C8)},
              {0.9, Hex(0xC060A0)}, {1, Hex(0x000000)}});
}

void Flare(cairo_t* cr, double w, double h) {
  RadialGlow(cr, w / 2, h / 2, 62,
             {{0, Hex(0xE0F4FF)}, {0.12, Hex(0x98D0F4)}, {0.3, Hex(0x306890)},
              {0.6, Hex(0x0C2038)}, {1, Hex(0x000000)}});
}

}  // namespace

void PaintBack(Canvas& c) {
  c.PaintCell(kGround, Ground);
  c.PaintCell(kSceneryTree, Tree);
  c.PaintCell(kSceneryCedar, Cedar);
  c.PaintCell(kCloud, [](cairo_t* cr, double w, double h) { Cloud(cr, w, h, 0); });
  c.PaintCell(kCloud2, [](cairo_t* cr, double w, double h) { Cloud(cr, w, h, 1); });
}

void PaintEffect(Canvas& c) {
  c.PaintCell(kEffectSpark, Spark);
  c.PaintCell(kEffectBlast, Blast);
  c.PaintCell(kEffectRing, Ring);
  c.PaintCell(kEffectFlare, Flare);
}

}  // namespace art
