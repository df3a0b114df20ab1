// enemy.dds: tohu (tofu blocks), daikon radishes, the panda, clay haniwa figures,
// the large DOWNPAGE craft and the second boss's escorts, with their frames.
#include <cmath>

#include "render/cells.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

void AngryEyes(cairo_t* cr, double x0, double x1, double y, double r) {
  for (double x : {x0, x1}) {
    Ellipse(cr, x, y, r, r * 1.15);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    Ellipse(cr, x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.35);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
  // Brows slanting in.
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kOutline);
  cairo_move_to(cr, x0 - r * 1.3, y - r * 2.0);
  cairo_line_to(cr, x0 + r * 1.1, y - r * 1.3);
  cairo_move_to(cr, x1 + r * 1.3, y - r * 2.0);
  cairo_line_to(cr, x1 - r * 1.1, y - r * 1.3);
  cairo_stroke(cr);
}

// A tohu, a tofu block in three-quarter view; frame 1 squashes it.
void Tohu(cairo_t* cr, int frame) {
  double sq = frame == 1 ? 2.5 : 0;
  double l = 4 - sq / 2, r = 36 + sq / 2, t = 17 + sq, b = 44;
  double d = 8;  // depth offset of the top and side faces
  cairo_move_to(cr, l, t);
  cairo_line_to(cr, l + d, t - d);
  cairo_line_to(cr, r + d, t - d);
  cairo_line_to(cr, r, t);
  cairo_close_path(cr);
  FillFlat(cr, Hex(0xFFFCEE), 2.2);
  cairo_move_to(cr, r, t);
  cairo_line_to(cr, r + d, t - d);
  cairo_line_to(cr, r + d, b - d);
  cairo_line_to(cr, r, b);
  cairo_close_path(cr);
  FillFlat(cr, Hex(0xC9C0A4), 2.2);
  cairo_rectangle(cr, l, t, r - l, b - t);
  FillLit(cr, Hex(0xEEE7D0), 2.2, 0.4, 0.15);
  double cx = (l + r) / 2, cy = (t + b) / 2 + 1;
  AngryEyes(cr, cx - 7, cx + 7, cy - 1, 2.6);
  cairo_set_line_width(cr, 1.8);
  SetColor(cr, kOutline);
  cairo_move_to(cr, cx - 4, cy + 7);
  cairo_curve_to(cr, cx - 1.5, cy + 5, cx + 1.5, cy + 5, cx + 4, cy + 7);
  cairo_stroke(cr);
}

// A daikon radish, leaves up; frame 1 sways the leaves.
void Daikon(cairo_t* cr, int frame) {
  double sway = frame == 1 ? 3.5 : -1.5;
  for (int k = -1; k <= 1; ++k) {
    double bx = 24 + 3 * k;
    double tx = 24 + 10 * k + sway, ty = k == 0 ? 3 : 5;
    cairo_move_to(cr, bx - 2, 15);
    cairo_curve_to(cr, tx - 7, ty + 8, tx - 3, ty, tx, ty);
    cairo_curve_to(cr, tx + 3, ty, tx + 7, ty + 8, bx + 2, 15);
    cairo_close_path(cr);
    FillLit(cr, k == 0 ? Hex(0x5CC040) : Hex(0x48A838), 2.0);
  }
  cairo_move_to(cr, 13, 16);
  cairo_curve_to(cr, 14, 13, 34, 13, 35, 16);
  cairo_curve_to(cr, 35, 28, 29, 39, 24, 45);
  cairo_curve_to(cr, 19, 39, 13, 28, 13, 16);
  cairo_close_path(cr);
  {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 0.86, 0.95, 0.70);
    cairo_pattern_add_color_stop_rgb(g, 0.25, 0.98, 0.98, 0.94);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0.72, 0.72, 0.68);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  // Root rings.
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x9A988C));
  for (double y : {34.0, 39.0}) {
    cairo_move_to(cr, 24 - (46 - y) * 0.35, y);
    cairo_line_to(cr, 24 - (46 - y) * 0.1, y + 0.5);
    cairo_stroke(cr);
  }
  AngryEyes(cr, 20, 28, 22, 2.1);
  for (double x : {16.5, 31.5}) {
    Ellipse(cr, x, 27, 2.2, 1.4);
    SetColor(cr, Hex(0xFF8A8A), 0.75);
    cairo_fill(cr);
  }
}

// A panda seen from above, head toward the top (its flight direction);
// frame 1 swings its paws.
void Panda(cairo_t* cr, int frame) {
  const Rgb black = Hex(0x2A2630), white = Hex(0xF4F2F0);
  double swing = frame == 1 ? 3 : 0;
  // Paws.
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, 24 + side * 13, 24 - swing * side * 0.3 + (frame ? 2 : -1), 4.5, 6);
    FillLit(cr, black, 2, 0.25, 0.3);
    Ellipse(cr, 24 + side * 9, 40 + (frame ? -swing * side * 0.5 : 0), 4.5, 4);
    FillLit(cr, black, 2, 0.25, 0.3);
  }
  Ellipse(cr, 24, 31, 11.5, 12);
  FillLit(cr, white, 2.2, 0.3, 0.3);
  // Ears and head.
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, 24 + side * 9, 6.5, 4.4, 4.2);
    FillLit(cr, black, 2, 0.25, 0.3);
  }
  Ellipse(cr, 24, 15, 12, 10.5);
  FillLit(cr, white, 2.2, 0.3, 0.3);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, 24 + side * 5, 14.5);
    cairo_rotate(cr, side * 0.5);
    Ellipse(cr, 0, 0, 3.2, 4.3);
    SetColor(cr, black);
    cairo_fill(cr);
    cairo_restore(cr);
    Ellipse(cr, 24 + side * 4.6, 13.8, 1.3, 1.3);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
  Ellipse(cr, 24, 19.5, 2.2, 1.5);
  SetColor(cr, black);
  cairo_fill(cr);
}

// A clay haniwa figure: one tube of clay from its round head to its flared
// base, with hollow eyes and mouth and bent tube arms; the four frames wave
// the arms in turn (one up, both out, the other up, both out).
void Haniwa(cairo_t* cr, int frame) {
  const Rgb clay = Hex(0xC87548);
  // Forearm direction per frame, left and right: -1 up, 0 out, +1 down.
  const int forearm[4][2] = {{-1, 1}, {0, 0}, {1, -1}, {0, 0}};
  const double bob = (frame % 2) ? 1 : 0;
  // Thick tube arms with round hands, so that the wave reads at 48 pixels.
  auto limb = [&](int side, int dir) {
    double sx = 24 + side * 8, sy = 26 + bob;
    double ex = 24 + side * 15, ey = sy + (dir == 0 ? 1 : 0);
    double hx = ex + side * (dir == 0 ? 2.5 : 1.5), hy = ey + dir * 11 + (dir == 0 ? 4 : 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    cairo_line_to(cr, hx, hy);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 9.6);
    cairo_stroke_preserve(cr);
    SetColor(cr, Darker(clay, 0.04));
    cairo_set_line_width(cr, 5.8);
    cairo_stroke_preserve(cr);
    cairo_new_path(cr);
    // A lighter top edge along the arm, lit from above.
    cairo_move_to(cr, sx, sy - 1.3);
    cairo_line_to(cr, ex, ey - 1.3);
    SetColor(cr, Lighter(clay, 0.3));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  };
  limb(-1, forearm[frame][0]);
  limb(1, forearm[frame][1]);
  // Head, neck and body in one outline.
  cairo_move_to(cr, 15, 14 + bob);
  cairo_curve_to(cr, 15, 1 + bob, 33, 1 + bob, 33, 14 + bob);
  cairo_curve_to(cr, 33, 19 + bob, 31, 21 + bob, 31, 23 + bob);
  cairo_curve_to(cr, 33, 28, 34, 36, 34, 40);
  cairo_line_to(cr, 37, 44.5);
  cairo_line_to(cr, 11, 44.5);
  cairo_line_to(cr, 14, 40);
  cairo_curve_to(cr, 14, 36, 15, 28, 17, 23 + bob);
  cairo_curve_to(cr, 17, 21 + bob, 15, 19 + bob, 15, 14 + bob);
  cairo_close_path(cr);
  FillLit(cr, clay, 2.2, 0.35, 0.35);
  // Hollow eyes and mouth, large: the haniwa's whole expression.
  const Rgb hole = Hex(0x2A1208);
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, 24 + side * 4.5, 11.5 + bob, 2.8, 2.2);
    SetColor(cr, hole);
    cairo_fill(cr);
  }
  Ellipse(cr, 24, 18 + bob, 3.0, 2.1);
  SetColor(cr, hole);
  cairo_fill(cr);
  // A clay band at the waist and the base's rim.
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Darker(clay, 0.35));
  cairo_move_to(cr, 15.5, 33);
  cairo_line_to(cr, 32.5, 33);
  cairo_move_to(cr, 13, 41);
  cairo_line_to(cr, 35, 41);
  cairo_stroke(cr);
}

// The large DOWNPAGE craft facing left, its gun forward; frame 1 has longer
// engine flames and a brighter eye.
void Downpage(cairo_t* cr, int frame) {
  const Rgb steel = Hex(0x8C8CA0), dark = Hex(0x55546A), red = Hex(0xD83A30);
  // Engine flames.
  for (double y : {32.0, 64.0}) {
    double len = frame == 1 ? 10 : 7;
    Ellipse(cr, 84, y, len, 4);
    SetColor(cr, Hex(0xFF8A20));
    cairo_fill(cr);
    Ellipse(cr, 83, y, len * 0.55, 2);
    SetColor(cr, Hex(0xFFF0A0));
    cairo_fill(cr);
  }
  // Fins.
  cairo_move_to(cr, 50, 24);
  cairo_line_to(cr, 66, 4);
  cairo_line_to(cr, 78, 4);
  cairo_line_to(cr, 74, 26);
  cairo_close_path(cr);
  FillLit(cr, red, 2.4);
  cairo_move_to(cr, 50, 72);
  cairo_line_to(cr, 66, 92);
  cairo_line_to(cr, 78, 92);
  cairo_line_to(cr, 74, 70);
  cairo_close_path(cr);
  FillLit(cr, red, 2.4);
  // Engine pods.
  for (double y : {32.0, 64.0}) {
    RoundRect(cr, 58, y - 8, 26, 16, 5);
    FillLit(cr, dark, 2.4);
  }
  // Gun barrel.
  RoundRect(cr, 3, 43, 30, 10, 2);
  FillLit(cr, dark, 2.4);
  cairo_rectangle(cr, 3, 42, 5, 12);
  FillLit(cr, Hex(0x3A3A48), 2.0);
  // Hull.
  cairo_move_to(cr, 16, 48);
  cairo_curve_to(cr, 22, 30, 40, 20, 62, 20);
  cairo_line_to(cr, 80, 26);
  cairo_line_to(cr, 80, 70);
  cairo_line_to(cr, 62, 76);
  cairo_curve_to(cr, 40, 76, 22, 66, 16, 48);
  cairo_close_path(cr);
  FillLit(cr, steel, 2.6, 0.4, 0.45);
  // Armour seams.
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Darker(steel, 0.45));
  cairo_move_to(cr, 56, 22);
  cairo_curve_to(cr, 50, 36, 50, 60, 56, 74);
  cairo_move_to(cr, 66, 28);
  cairo_line_to(cr, 78, 28);
  cairo_move_to(cr, 66, 68);
  cairo_line_to(cr, 78, 68);
  cairo_stroke(cr);
  // Rivets.
  for (double y : {30.0, 40.0, 56.0, 66.0}) {
    Ellipse(cr, 62, y, 1.3, 1.3);
    SetColor(cr, Lighter(steel, 0.5));
    cairo_fill(cr);
  }
  // Red eye dome.
  Ellipse(cr, 38, 46, 9, 8);
  FillLit(cr, Hex(0x501018), 2.2, 0.1, 0.2);
  Ellipse(cr, 37, 45, 5.5, 5);
  SetColor(cr, frame == 1 ? Hex(0xFF6050) : Hex(0xE02820));
  cairo_fill(cr);
  Ellipse(cr, 35.5, 43.5, 2, 1.7);
  SetColor(cr, frame == 1 ? Hex(0xFFF0E0) : Hex(0xFFB0A0));
  cairo_fill(cr);
  // Warning stripe on the nose.
  for (int k = 0; k < 3; ++k) {
    cairo_move_to(cr, 24 + 5 * k, 35 - k * 2.5);
    cairo_line_to(cr, 27 + 5 * k, 35 - k * 2.5);
    cairo_line_to(cr, 25 + 5 * k, 39 - k * 2.5);
    cairo_line_to(cr, 22 + 5 * k, 39 - k * 2.5);
    cairo_close_path(cr);
  }
  SetColor(cr, Hex(0xFFD020));
  cairo_fill(cr);
}

// The second boss's escort: a round drone with a glowing eye; its four
// blades turn by an eighth of their spacing per frame.
void Escort(cairo_t* cr, int frame) {
  const Rgb metal = Hex(0x6C7488);
  cairo_save(cr);
  cairo_translate(cr, 24, 24);
  cairo_rotate(cr, frame * M_PI / 8);
  for (int k = 0; k < 4; ++k) {
    cairo_save(cr);
    cairo_rotate(cr, k * M_PI / 2);
    cairo_move_to(cr, -4, -10);
    cairo_line_to(cr, 0, -22);
    cairo_line_to(cr, 5, -10);
    cairo_close_path(cr);
    FillLit(cr, Hex(0xE8E8F0), 2.0);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  Ellipse(cr, 24, 24, 13, 13);
  FillLit(cr, metal, 2.4, 0.45, 0.45);
  Ellipse(cr, 24, 24, 6.5, 6.5);
  SetColor(cr, Hex(0x10301A));
  cairo_fill(cr);
  Ellipse(cr, 24, 24, 4.5, 4.5);
  SetColor(cr, (frame % 2) ? Hex(0x80FFA0) : Hex(0x40E070));
  cairo_fill(cr);
  Ellipse(cr, 22.8, 22.8, 1.5, 1.5);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

void PaintEnemy(Canvas& c) {
  for (int f = 0; f < 2; ++f) {
    c.PaintCell(cells::kTohu[f], [f](cairo_t* cr, double, double) { Tohu(cr, f); });
    c.PaintCell(cells::kDaikon[f], [f](cairo_t* cr, double, double) { Daikon(cr, f); });
    c.PaintCell(cells::kPanda[f], [f](cairo_t* cr, double, double) { Panda(cr, f); });
    c.PaintCell(cells::kDownpage[f], [f](cairo_t* cr, double, double) { Downpage(cr, f); });
  }
  for (int f = 0; f < 4; ++f) {
    c.PaintCell(cells::kHaniwa[f], [f](cairo_t* cr, double, double) { Haniwa(cr, f); });
    c.PaintCell(cells::kEscort[f], [f](cairo_t* cr, double, double) { Escort(cr, f); });
  }
}

}  // namespace art
