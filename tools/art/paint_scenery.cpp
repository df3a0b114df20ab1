// back.dds (the scenery: ground, trees, clouds) and effect.dds (additive
// glows on black).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/cells.h"
#include "scenery.h"
#include "sheets.h"

namespace art {

double SheetScale(cairo_t* cr) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::max(1.0, std::fabs(dx));
}

void SoftCloud(cairo_t* cr, double w, double h, std::initializer_list<Blob> blobs, double squash,
               const CloudLook& look) {
  const double k = SheetScale(cr);
  Layer l{int(w * k), int(h * k)};
  cairo_scale(l.cr, k, k);
  for (const Blob& b : blobs) Ellipse(l.cr, b.x, b.y, b.r, b.r * squash);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, look.y0, 0, look.y1);
  for (const CloudStop& stop : look.stops)
    cairo_pattern_add_color_stop_rgba(g, stop.at, stop.colour.r, stop.colour.g, stop.colour.b, stop.alpha);
  cairo_set_source(l.cr, g);
  cairo_fill(l.cr);
  cairo_pattern_destroy(g);
  l.Blur(int(2 * k), 2);
  cairo_save(cr);
  cairo_scale(cr, 1 / k, 1 / k);
  PaintLayer(cr, l, 0, 0);
  cairo_restore(cr);
}

namespace {

using namespace render;

// The scenery is seen magnified: a near tree spans up to 640 pixels, ten
// times its 64-texel cell. The sheet is therefore drawn at four times its
// layout (1024 by 1024), and these painters work in layout texels under that
// scale, smooth-edged, with detail down to a quarter of a layout texel.

// The ground is one quad much larger than the screen and shows only its
// rows 9 to 32, each stretched over many pixels near the bottom: broad,
// quiet furrows that fade into haze toward the horizon, with short strokes
// of grass in them that read as texture up close.
void Ground(cairo_t* cr, double w, double h) {
  const Rgb near_a = Hex(0x36502F), near_b = Hex(0x3D5934);
  const Rgb haze = Hex(0x8A8C8E);
  const double step = 0.25;  // one texel of the sheet
  for (double y = 0; y < h; y += step) {
    double t = std::clamp((y - 8) / 26.0, 0.0, 1.0);  // 0 at the horizon, 1 near
    // Furrows two layout texels apart, their edges softened over a texel.
    double phase = std::fmod(y, 4.0) / 4.0;
    double band = 0.5 + 0.5 * std::cos(phase * 2 * M_PI);
    Rgb c = Mix(haze, Mix(near_a, near_b, band), std::pow(t, 0.6));
    cairo_rectangle(cr, 0, y, w, step);
    SetColor(cr, c);
    cairo_fill(cr);
  }
  // Grass: short, slightly slanted strokes, lighter and darker than the
  // furrows, denser and longer toward the near edge.
  Noise n{12345u};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 2600; ++i) {
    double x = n.Next() * w, y = 9 + n.Next() * (h - 9);
    double t = std::clamp((y - 8) / 26.0, 0.0, 1.0);
    double len = 0.4 + 1.2 * t * n.Next();
    bool light = n.Next() < 0.5;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * 0.35, y - len * 0.15);
    SetColor(cr, light ? Hex(0x4E6A3E) : Hex(0x2A4026), 0.22 + 0.3 * t);
    cairo_set_line_width(cr, 0.22);
    cairo_stroke(cr);
  }
  // A path running toward the horizon, its edges worn.
  for (double y = 10; y < h; y += 0.25) {
    double t = (y - 10) / (h - 10);
    double half = 1 + t * 5;
    double wobble = 0.25 * std::sin(y * 1.7) + 0.2 * std::sin(y * 4.1);
    cairo_rectangle(cr, w / 2 - half + wobble, y, 2 * half, 0.25);
    SetColor(cr, Mix(Hex(0x8A867C), Hex(0x62584A), t), 0.6);
    cairo_fill(cr);
  }
}

// Low scenery: three shades lit from the upper left, muted and dark so that
// the trees stay behind the sprites. Magnified, the crowns show clumps of
// leaves and the trunks their bark.
struct Disc {
  double x, y, r;
};
void Discs(cairo_t* cr, std::initializer_list<Disc> discs, double dx, double dy, double grow) {
  for (const Disc& d : discs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, d.x + dx, d.y + dy, d.r + grow, 0, 2 * M_PI);
  }
}

// Leaf clumps scattered over a disc: dark ones on the lower right, light
// ones toward the upper left.
void LeafClumps(cairo_t* cr, const Disc& d, uint32_t seed, Rgb dark, Rgb light) {
  Noise n{seed};
  for (int i = 0; i < int(d.r * d.r * 0.9); ++i) {
    double a = n.Next() * 2 * M_PI, r = std::sqrt(n.Next()) * d.r * 0.92;
    double x = d.x + r * std::cos(a), y = d.y + r * std::sin(a);
    double lit = ((d.x - x) + (d.y - y)) / (2 * d.r);  // +: toward the light
    double size = 0.6 + n.Next() * 1.1;
    Ellipse(cr, x, y, size, size * 0.8);
    if (lit > 0.1 && n.Next() < 0.5 + lit) {
      SetColor(cr, light, 0.55);
    } else if (lit < -0.1) {
      SetColor(cr, dark, 0.5);
    } else {
      continue;
    }
    cairo_fill(cr);
  }
  cairo_new_path(cr);
}

void Tree(cairo_t* cr, double w, double h) {
  // The trunk with a lit left side and a few lines of bark.
  cairo_rectangle(cr, w / 2 - 4, 32, 8, h - 32);
  SetColor(cr, Hex(0x2E2624));
  cairo_fill(cr);
  cairo_rectangle(cr, w / 2 - 4, 32, 3, h - 32);
  SetColor(cr, Hex(0x40342E));
  cairo_fill(cr);
  Noise n{777u};
  for (int i = 0; i < 14; ++i) {
    double x = w / 2 - 3.5 + n.Next() * 7, y = 34 + n.Next() * (h - 36);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 0.3, y + 1.5 + n.Next() * 2.5);
    SetColor(cr, Hex(0x221C1A), 0.7);
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
  }
  const std::initializer_list<Disc> crown = {{32, 20, 16}, {18, 28, 12}, {46, 28, 12}, {32, 32, 12}};
  Discs(cr, crown, 0, 0, 0);
  SetColor(cr, Hex(0x1E2E28));
  cairo_fill(cr);
  const std::initializer_list<Disc> lit = {{30, 18, 12}, {17, 26, 8}, {43, 25, 8}};
  Discs(cr, lit, 0, 0, 0);
  SetColor(cr, Hex(0x2C4236));
  cairo_fill(cr);
  Discs(cr, {{26, 13, 6}, {15, 23, 4}, {39, 20, 4}}, 0, 0, 0);
  SetColor(cr, Hex(0x3A5444));
  cairo_fill(cr);
  uint32_t seed = 1;
  for (const Disc& d : crown) LeafClumps(cr, d, seed++ * 2654435761u, Hex(0x15221E), Hex(0x3E5A48));
}

void Cedar(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w / 2 - 3, 40, 6, h - 40);
  SetColor(cr, Hex(0x2E2624));
  cairo_fill(cr);
  cairo_rectangle(cr, w / 2 - 3, 40, 2, h - 40);
  SetColor(cr, Hex(0x3C302A));
  cairo_fill(cr);
  for (int tier = 0; tier < 4; ++tier) {
    double top = 3 + tier * 9, bottom = top + 16, half = 7 + tier * 4;
    // The tier's lower edge is ragged with the tips of its branches.
    cairo_move_to(cr, w / 2, top);
    cairo_line_to(cr, w / 2 + half, bottom);
    const int tips = 4 + tier;
    for (int k = 1; k <= tips; ++k) {
      double x = w / 2 + half - 2 * half * k / tips;
      cairo_line_to(cr, x + half / tips, bottom - 1.6);
      cairo_line_to(cr, x, bottom);
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0x182622));
    cairo_fill(cr);
    // The lit left half of the tier, and a highlight along its upper edge.
    cairo_move_to(cr, w / 2, top);
    cairo_line_to(cr, w / 2, bottom - 3);
    cairo_line_to(cr, w / 2 - half + 2, bottom - 1);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x24382F));
    cairo_fill(cr);
    cairo_move_to(cr, w / 2, top + 1);
    cairo_line_to(cr, w / 2 - 2, top + 6);
    cairo_line_to(cr, w / 2 - half * 0.6, bottom - 3);
    cairo_line_to(cr, w / 2 - half * 0.6 - 1, bottom - 5);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x30493C));
    cairo_fill(cr);
    // Needles: fine strokes down and out from the middle.
    Noise n{uint32_t(91 + tier * 17)};
    for (int i = 0; i < 40 + tier * 14; ++i) {
      double f = n.Next(), side = n.Next() < 0.5 ? -1 : 1;
      double y = top + 3 + f * (bottom - top - 4);
      double reach = (y - top) / (bottom - top) * half * (0.3 + 0.6 * n.Next());
      cairo_move_to(cr, w / 2 + side * reach * 0.4, y);
      cairo_line_to(cr, w / 2 + side * reach, y + 1.2);
      SetColor(cr, side < 0 ? Hex(0x3A5646) : Hex(0x101A16), 0.45);
      cairo_set_line_width(cr, 0.3);
      cairo_stroke(cr);
    }
  }
}

// Evening clouds: pink-white tops lit from the upper left, lavender
// undersides, soft edges that stay two layout texels inside the cell.
constexpr CloudLook kEveningCloud = {12, 54,
                                     {{0, {0.84, 0.72, 0.74}, 0.78},
                                      {0.55, {0.68, 0.60, 0.68}, 0.72},
                                      {1, {0.46, 0.42, 0.56}, 0.66}}};

void Cloud(cairo_t* cr, double w, double h, int kind) {
  if (kind == 0)
    SoftCloud(cr, w, h, {{34, 36, 15}, {56, 28, 19}, {80, 32, 16}, {100, 40, 11}, {24, 44, 9}, {62, 44, 14}}, 0.8,
              kEveningCloud);
  else
    SoftCloud(cr, w, h, {{30, 40, 11}, {48, 34, 14}, {70, 30, 12}, {88, 38, 13}, {58, 44, 12}}, 0.75,
              kEveningCloud);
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

// A saturated rim with little green: a beam piles up dozens of these, and
// the pile should stay a hot magenta with a pale core, not a white band.
void Ring(cairo_t* cr, double w, double h) {
  RadialGlow(cr, w / 2, h / 2, 62,
             {{0, Hex(0x0A000A)}, {0.6, Hex(0x280620)}, {0.84, Hex(0xE0189A)},
              {0.9, Hex(0xA01070)}, {1, Hex(0x000000)}});
}

void Flare(cairo_t* cr, double w, double h) {
  RadialGlow(cr, w / 2, h / 2, 62,
             {{0, Hex(0xE0F4FF)}, {0.12, Hex(0x98D0F4)}, {0.3, Hex(0x306890)},
              {0.6, Hex(0x0C2038)}, {1, Hex(0x000000)}});
}

}  // namespace

void PaintBack(Canvas& c) {
  c.PaintCell(cells::kGround, Ground);
  c.PaintCell(cells::kSceneryTree, Tree);
  c.PaintCell(cells::kSceneryCedar, Cedar);
  c.PaintCell(cells::kCloud, [](cairo_t* cr, double w, double h) { Cloud(cr, w, h, 0); });
  c.PaintCell(cells::kCloud2, [](cairo_t* cr, double w, double h) { Cloud(cr, w, h, 1); });
}

void PaintEffect(Canvas& c) {
  c.PaintCell(cells::kEffectSpark, Spark);
  c.PaintCell(cells::kEffectBlast, Blast);
  c.PaintCell(cells::kEffectRing, Ring);
  c.PaintCell(cells::kEffectFlare, Flare);
}

}  // namespace art
