// The scenery sheets of stages 2 and 3, on back.dds's cells and scale:
// back2.dds, the far fields in the warm light of a late afternoon, and
// back3.dds, the fields at night under the moon.
//
// Both keep the scenery's rules: muted and darker than the sprites, no black
// outlines, light from the upper left, trees in a few bold flat shapes with
// crisp edges (magnified ten times, gradients and thin lines fall apart), and
// shades far enough apart to stay three shades in the 16-bit mode.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/cells.h"
#include "scenery.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

// The ground shows only its rows 9 to 32, 0 at the horizon end.
double Nearness(double y) { return std::clamp((y - 8) / 26.0, 0.0, 1.0); }

// The whole ground in rows one sheet texel high, each in the colour
// `colour_at` gives for its row.
template <typename ColourAt>
void GroundRows(cairo_t* cr, double w, double h, ColourAt colour_at) {
  const double step = 0.25;  // one texel of the sheet
  for (double y = 0; y < h; y += step) {
    cairo_rectangle(cr, 0, y, w, step);
    SetColor(cr, colour_at(y));
    cairo_fill(cr);
  }
}

// Short strokes of grass or straw, denser and longer toward the near edge.
void Strokes(cairo_t* cr, double w, double h, uint32_t seed, int count, Rgb light, Rgb dark,
             double alpha, double slant) {
  Noise n{seed};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 0.22);
  for (int i = 0; i < count; ++i) {
    double x = n.Next() * w, y = 9 + n.Next() * (h - 9);
    double t = Nearness(y);
    double len = 0.4 + 1.2 * t * n.Next();
    bool lit = n.Next() < 0.5;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * slant, y - len * 0.5);
    SetColor(cr, lit ? light : dark, alpha * (0.4 + 0.6 * t));
    cairo_stroke(cr);
  }
}

// ---- Stage 2: the far fields in the afternoon ----

// Stubble in rows that run toward the horizon, gold in the low sun, crossed
// by the long shadows of hedgerows standing off to the left; a cart track
// with two ruts off the middle.
void AfternoonGround(cairo_t* cr, double w, double h) {
  const Rgb haze = Hex(0xB8A27E), gold = Hex(0x9C8640), stubble = Hex(0x8A7434);
  GroundRows(cr, w, h, [&](double y) { return Mix(haze, stubble, std::pow(Nearness(y), 0.55)); });
  // The rows: two texels apart, a sunlit and a shaded side each.
  for (double x = 0; x < w; x += 2) {
    cairo_rectangle(cr, x, 9, 0.75, h - 9);
    SetColor(cr, gold, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.25, 9, 0.5, h - 9);
    SetColor(cr, Hex(0x5E4E26), 0.45);
    cairo_fill(cr);
  }
  // The haze takes the rows back toward the horizon.
  for (double y = 0; y < 20; y += 0.25) {
    cairo_rectangle(cr, 0, y, w, 0.25);
    SetColor(cr, haze, 1 - std::clamp((y - 9) / 11.0, 0.0, 1.0));
    cairo_fill(cr);
  }
  // Long shadows across the field, their far edges ragged with the crowns
  // that cast them.
  struct Shadow {
    double y, depth;
  };
  const Shadow shadows[] = {{13.5, 1.0}, {18.5, 1.75}, {24.5, 2.75}, {30.0, 3.5}};
  Noise n{4242u};
  for (const Shadow& s : shadows) {
    cairo_move_to(cr, 0, s.y + s.depth);
    for (double x = 0; x <= w; x += 1.5) cairo_line_to(cr, x, s.y - 0.6 * n.Next() * s.depth);
    cairo_line_to(cr, w, s.y + s.depth);
    for (double x = w; x >= 0; x -= 2) cairo_line_to(cr, x, s.y + s.depth + 0.3 * n.Next() * s.depth);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x3E3424), 0.5 * (0.5 + 0.5 * Nearness(s.y)));
    cairo_fill(cr);
  }
  Strokes(cr, w, h, 2222u, 2000, Hex(0xD8BE74), Hex(0x5A4624), 0.45, 0.2);
  // The cart track: two pale ruts with grass between, widening toward us.
  for (double y = 10; y < h; y += 0.25) {
    double t = (y - 10) / (h - 10);
    double centre = w * 0.62 + t * 10, half = 0.6 + t * 3.4, rut = 0.3 + t * 1.2;
    for (int side = -1; side <= 1; side += 2) {
      cairo_rectangle(cr, centre + side * half - rut / 2, y, rut, 0.25);
      SetColor(cr, Mix(Hex(0xC8B48C), Hex(0xA89068), t), 0.75);
      cairo_fill(cr);
    }
  }
}

// A Lombardy poplar: a tall, narrow flame of leaves on a short trunk, its
// left side golden in the low sun and the rest in long shade.
void Poplar(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  cairo_rectangle(cr, cx - 2.5, 44, 5, h - 44);
  SetColor(cr, Hex(0x3A2C20));
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 2.5, 44, 2, h - 44);
  SetColor(cr, Hex(0x6A4E30));
  cairo_fill(cr);
  // The crown: a flame from the top of the cell to just above the ground line.
  auto flame = [&](double inset, double lean) {
    cairo_move_to(cr, cx + lean, 1.5 + inset);
    cairo_curve_to(cr, cx + 9 - inset, 12, cx + 12 - inset, 34, cx + 7 - inset * 0.6, 50 - inset);
    cairo_curve_to(cr, cx + 3, 53 - inset, cx - 3, 53 - inset, cx - 7 + inset * 0.6, 50 - inset);
    cairo_curve_to(cr, cx - 12 + inset, 34, cx - 9 + inset, 12, cx + lean, 1.5 + inset);
    cairo_close_path(cr);
  };
  flame(0, 0);
  SetColor(cr, Hex(0x2E3420));
  cairo_fill(cr);
  // The sunlit side, cut by a jagged edge down the middle.
  cairo_save(cr);
  flame(0, 0);
  cairo_clip(cr);
  cairo_move_to(cr, cx - 14, 0);
  cairo_line_to(cr, cx + 1, 0);
  Noise n{31u};
  for (double y = 4; y <= 52; y += 3) cairo_line_to(cr, cx - 1 + 3 * n.Next() - y * 0.06, y);
  cairo_line_to(cr, cx - 14, 54);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x56602C));
  cairo_fill(cr);
  // Tufts of leaves catching the light, in a third, golden shade.
  for (int i = 0; i < 26; ++i) {
    double y = 5 + n.Next() * 42, x = cx - 8 + n.Next() * 8 - (y < 12 ? 0 : 1);
    double r = 1.2 + n.Next() * 1.4;
    cairo_move_to(cr, x - r, y + r * 0.5);
    cairo_line_to(cr, x, y - r * 1.4);
    cairo_line_to(cr, x + r, y + r * 0.5);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x848A3C));
    cairo_fill(cr);
  }
  // Dark gaps between the tufts on the shaded side.
  for (int i = 0; i < 18; ++i) {
    double y = 6 + n.Next() * 42, x = cx + 1 + n.Next() * 8;
    double r = 0.8 + n.Next() * 1.2;
    cairo_move_to(cr, x - r, y - r * 0.5);
    cairo_line_to(cr, x, y + r * 1.4);
    cairo_line_to(cr, x + r, y - r * 0.5);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x1E2416));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A stone pine: a tall trunk leaning a little, its bare upper part forking
// under a broad, flat umbrella of needles, the underside in deep shade.
void StonePine(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  // The trunk, leaning left as it rises, and two forks into the crown.
  cairo_move_to(cr, cx + 1, h);
  cairo_curve_to(cr, cx + 1, 44, cx - 4, 34, cx - 6, 22);
  cairo_line_to(cr, cx - 2, 22);
  cairo_curve_to(cr, cx + 0, 34, cx + 5, 44, cx + 5, h);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x3E2E22));
  cairo_fill(cr);
  cairo_move_to(cr, cx + 1, h);
  cairo_curve_to(cr, cx + 1, 44, cx - 4, 34, cx - 6, 22);
  cairo_line_to(cr, cx - 4.5, 22);
  cairo_curve_to(cr, cx - 2.5, 34, cx + 2.5, 44, cx + 2.5, h);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x7A5634));
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Hex(0x3E2E22));
  cairo_move_to(cr, cx - 4, 28);
  cairo_line_to(cr, cx + 12, 17);
  cairo_move_to(cr, cx - 5, 25);
  cairo_line_to(cr, cx - 16, 17);
  cairo_stroke(cr);
  // The umbrella: a flat dome of lobes, shaded below, lit on top.
  struct Lobe {
    double x, y, rx, ry;
  };
  const Lobe lobes[] = {{cx - 18, 15, 11, 6}, {cx - 4, 11, 14, 7.5}, {cx + 13, 13, 13, 6.5},
                        {cx + 22, 17, 8, 4.5}, {cx - 25, 18, 6, 3.5}};
  for (const Lobe& l : lobes) Ellipse(cr, l.x, l.y, l.rx, l.ry);
  SetColor(cr, Hex(0x22281A));
  cairo_fill(cr);
  for (const Lobe& l : lobes) Ellipse(cr, l.x - l.rx * 0.12, l.y - l.ry * 0.3, l.rx * 0.86, l.ry * 0.66);
  SetColor(cr, Hex(0x444E26));
  cairo_fill(cr);
  for (const Lobe& l : lobes) Ellipse(cr, l.x - l.rx * 0.3, l.y - l.ry * 0.55, l.rx * 0.5, l.ry * 0.34);
  SetColor(cr, Hex(0x6E7432));
  cairo_fill(cr);
  // Tufts of needles breaking the lower edge.
  Noise n{57u};
  for (int i = 0; i < 22; ++i) {
    double x = cx - 28 + n.Next() * 56, y = 17 + n.Next() * 3;
    if (std::fabs(x - cx) > 28 - (y - 17) * 3) continue;
    cairo_move_to(cr, x - 1.2, y);
    cairo_line_to(cr, x, y + 1.5 + n.Next() * 1.5);
    cairo_line_to(cr, x + 1.2, y);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x22281A));
    cairo_fill(cr);
  }
}

// ---- Stage 3: the fields at night ----

// A dark meadow going blue toward the horizon, a path pale in the moonlight
// and a few fireflies low over the grass.
void NightGround(cairo_t* cr, double w, double h) {
  const Rgb haze = Hex(0x2C2E4A), near_a = Hex(0x18262A), near_b = Hex(0x1E2E30);
  GroundRows(cr, w, h, [&](double y) {
    double band = 0.5 + 0.5 * std::cos(std::fmod(y, 3.0) / 3.0 * 2 * M_PI);
    return Mix(haze, Mix(near_a, near_b, band), std::pow(Nearness(y), 0.5));
  });
  Strokes(cr, w, h, 3333u, 2200, Hex(0x34484E), Hex(0x0C1418), 0.5, 0.35);
  // The path, winding a little, brighter in the middle where it is worn.
  for (double y = 10; y < h; y += 0.25) {
    double t = (y - 10) / (h - 10);
    double half = 0.8 + t * 4.5;
    double centre = w * 0.4 + 2.5 * std::sin(y * 0.35) * t + t * 4;
    cairo_rectangle(cr, centre - half, y, 2 * half, 0.25);
    SetColor(cr, Mix(Hex(0x5A607C), Hex(0x4A5068), t), 0.7);
    cairo_fill(cr);
    cairo_rectangle(cr, centre - half * 0.45, y, half * 0.9, 0.25);
    SetColor(cr, Hex(0x6E7896), 0.45);
    cairo_fill(cr);
  }
  // Fireflies over the middle distance: single pale yellow-green points
  // (nearer rows are magnified into blocks, so they stay out of those).
  Noise n{909u};
  for (int i = 0; i < 22; ++i) {
    double x = 2 + n.Next() * (w - 4), y = 12 + n.Next() * 11;
    double r = 0.2 + 0.1 * n.Next();
    Ellipse(cr, x, y, r, r);
    SetColor(cr, Hex(0xE0F090), 0.9);
    cairo_fill(cr);
  }
}

// A gnarled old tree, bare but for a few clumps, its bark silvered along the
// upper left where the moon catches it.
void GnarledTree(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  const Rgb dark = Hex(0x10141E), mid = Hex(0x20283A), moon = Hex(0x4C5874);
  struct Limb {
    double x0, y0, x1, y1, x2, y2, width;
  };
  // Trunk and limbs as thick tapering strokes: each limb is drawn dark, then
  // a moonlit stripe along its upper left side.
  const Limb limbs[] = {
      {cx + 2, h, cx - 2, 40, cx + 1, 30, 7},       {cx + 1, 32, cx - 10, 24, cx - 20, 10, 4},
      {cx + 0, 31, cx + 12, 26, cx + 24, 14, 4},    {cx - 12, 22, cx - 6, 14, cx - 4, 4, 2.6},
      {cx + 14, 24, cx + 10, 14, cx + 12, 6, 2.6},  {cx - 18, 13, cx - 24, 10, cx - 28, 12, 2},
      {cx + 22, 16, cx + 27, 13, cx + 29, 16, 2},   {cx + 1, 31, cx + 2, 18, cx + 0, 8, 3},
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Limb& l : limbs) {
    cairo_move_to(cr, l.x0, l.y0);
    cairo_curve_to(cr, l.x1, l.y1, l.x1, l.y1, l.x2, l.y2);
    cairo_set_line_width(cr, l.width);
    SetColor(cr, dark);
    cairo_stroke(cr);
  }
  for (const Limb& l : limbs) {
    const double off = l.width * 0.28;
    cairo_move_to(cr, l.x0 - off, l.y0 - off * 0.4);
    cairo_curve_to(cr, l.x1 - off, l.y1 - off, l.x1 - off, l.y1 - off, l.x2 - off * 0.6, l.y2 - off * 0.6);
    cairo_set_line_width(cr, l.width * 0.32);
    SetColor(cr, mid);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, cx - 3.5, h);
  cairo_curve_to(cr, cx - 4.5, 42, cx - 4.5, 38, cx - 2.5, 31);
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, moon);
  cairo_stroke(cr);
  // A hollow in the trunk.
  Ellipse(cr, cx + 0.5, 44, 1.4, 2.4);
  SetColor(cr, Hex(0x06080C));
  cairo_fill(cr);
  // A few clumps of dark leaves left on the limbs, rimmed by the moon.
  const double clumps[][3] = {{cx - 20, 10, 5}, {cx + 24, 13, 5}, {cx - 4, 6, 5.5}, {cx + 11, 7, 4}};
  for (const auto& c : clumps) {
    Ellipse(cr, c[0], c[1], c[2], c[2] * 0.7);
    SetColor(cr, Hex(0x141C24));
    cairo_fill(cr);
    Ellipse(cr, c[0] - c[2] * 0.3, c[1] - c[2] * 0.3, c[2] * 0.55, c[2] * 0.35);
    SetColor(cr, Hex(0x34405A));
    cairo_fill(cr);
  }
}

// A black pine: a crooked trunk with flat pads of needles held out level,
// each pad's top lit silver-blue by the moon.
void BlackPine(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx + 3, h);
  cairo_curve_to(cr, cx + 4, 44, cx - 6, 34, cx - 2, 20);
  cairo_curve_to(cr, cx + 1, 12, cx + 4, 8, cx + 2, 3);
  cairo_set_line_width(cr, 5);
  SetColor(cr, Hex(0x12141C));
  cairo_stroke(cr);
  cairo_move_to(cr, cx + 1.5, h);
  cairo_curve_to(cr, cx + 2.5, 44, cx - 7.5, 34, cx - 3.5, 20);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, Hex(0x3A4258));
  cairo_stroke(cr);
  // Branches out to the pads.
  cairo_set_line_width(cr, 2);
  SetColor(cr, Hex(0x12141C));
  const double branches[][4] = {{cx - 3, 34, cx - 18, 31}, {cx - 1, 26, cx + 16, 22},
                                {cx - 1, 17, cx - 14, 13}, {cx + 1, 10, cx + 11, 7}};
  for (const auto& b : branches) {
    cairo_move_to(cr, b[0], b[1]);
    cairo_line_to(cr, b[2], b[3]);
  }
  cairo_stroke(cr);
  struct Pad {
    double x, y, rx, ry;
  };
  const Pad pads[] = {{cx - 17, 30, 13, 4.5}, {cx + 15, 21, 14, 4.5}, {cx - 13, 12, 11, 4},
                      {cx + 10, 6, 9, 3.5},    {cx + 1, 2.5, 5, 2}};
  Noise n{73u};
  for (const Pad& p : pads) {
    // The pad's body with a ragged lower edge of needle tufts.
    cairo_move_to(cr, p.x - p.rx, p.y + p.ry * 0.3);
    cairo_curve_to(cr, p.x - p.rx * 0.8, p.y - p.ry, p.x + p.rx * 0.8, p.y - p.ry, p.x + p.rx, p.y + p.ry * 0.3);
    const int tips = int(p.rx / 1.6);
    for (int k = 1; k <= tips; ++k) {
      double x = p.x + p.rx - 2 * p.rx * k / tips;
      cairo_line_to(cr, x + p.rx / tips, p.y + p.ry * (0.7 + 0.3 * n.Next()));
      cairo_line_to(cr, x, p.y + p.ry * 0.3);
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0x0E1618));
    cairo_fill(cr);
    // The moonlit top.
    cairo_move_to(cr, p.x - p.rx * 0.85, p.y - p.ry * 0.05);
    cairo_curve_to(cr, p.x - p.rx * 0.7, p.y - p.ry * 0.95, p.x + p.rx * 0.5, p.y - p.ry * 0.95,
                   p.x + p.rx * 0.6, p.y - p.ry * 0.35);
    cairo_curve_to(cr, p.x + p.rx * 0.1, p.y - p.ry * 0.55, p.x - p.rx * 0.4, p.y - p.ry * 0.4,
                   p.x - p.rx * 0.85, p.y - p.ry * 0.05);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x26343C));
    cairo_fill(cr);
    Ellipse(cr, p.x - p.rx * 0.35, p.y - p.ry * 0.62, p.rx * 0.32, p.ry * 0.18);
    SetColor(cr, Hex(0x46566A));
    cairo_fill(cr);
  }
}

// ---- Clouds of both stages.

// Afternoon: heaped cumulus, cream on top, warm grey-peach below.
constexpr CloudLook kAfternoonCloud = {
    10, 54, {{0, Hex(0xF0E0C0), 0.85}, {0.5, Hex(0xD8C0A8), 0.775}, {1, Hex(0xA08A88), 0.7}}};
// Night: slate clouds lit silver along their tops by the moon.
constexpr CloudLook kNightCloud = {
    10, 54, {{0, Hex(0x7A809E), 0.8}, {0.5, Hex(0x3A4060), 0.775}, {1, Hex(0x1E2238), 0.75}}};

void Cumulus(cairo_t* cr, double w, double h) {
  SoftCloud(cr, w, h, {{40, 38, 14}, {58, 26, 18}, {76, 30, 14}, {92, 40, 11}, {26, 44, 9}, {64, 42, 16}},
            0.85, kAfternoonCloud);
}
void LowCumulus(cairo_t* cr, double w, double h) {
  SoftCloud(cr, w, h, {{28, 42, 10}, {46, 36, 12}, {64, 38, 13}, {84, 40, 12}, {100, 44, 8}}, 0.7,
            kAfternoonCloud);
}
void NightCloud(cairo_t* cr, double w, double h) {
  SoftCloud(cr, w, h, {{30, 40, 10}, {50, 34, 14}, {74, 32, 15}, {96, 38, 12}, {62, 44, 12}}, 0.7,
            kNightCloud);
}
void NightWisp(cairo_t* cr, double w, double h) {
  SoftCloud(cr, w, h, {{22, 42, 7}, {38, 38, 9}, {56, 36, 10}, {74, 38, 10}, {92, 40, 9}, {106, 43, 6}},
            0.55, kNightCloud);
}

}  // namespace

void PaintStageBack(Canvas& c, int stage) {
  if (stage == 2) {
    c.PaintCell(cells::kGround, AfternoonGround);
    c.PaintCell(cells::kSceneryTree, Poplar);
    c.PaintCell(cells::kSceneryCedar, StonePine);
    c.PaintCell(cells::kCloud, Cumulus);
    c.PaintCell(cells::kCloud2, LowCumulus);
  } else {
    c.PaintCell(cells::kGround, NightGround);
    c.PaintCell(cells::kSceneryTree, GnarledTree);
    c.PaintCell(cells::kSceneryCedar, BlackPine);
    c.PaintCell(cells::kCloud, NightCloud);
    c.PaintCell(cells::kCloud2, NightWisp);
  }
}

}  // namespace art
