// The stage sheets: the bosses (boss1.dds, boss1+.dds and those of stages 2
// and 3), their caution pictures (boss1c.dds to boss3c.dds) and the chapter
// banners.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "render/cells.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

// A jagged crack from (x0, y0) toward (x1, y1), glowing when `hot`.
void Crack(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb glow) {
  const double jag[] = {0, 0.25, -0.2, 0.3, -0.15, 0.1, 0};
  cairo_new_path(cr);
  for (int i = 0; i <= 6; ++i) {
    double t = i / 6.0;
    double nx = -(y1 - y0), ny = x1 - x0;
    double len = std::hypot(nx, ny);
    double off = jag[i] * 8;
    cairo_line_to(cr, x0 + (x1 - x0) * t + nx / len * off, y0 + (y1 - y0) * t + ny / len * off);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  SetColor(cr, glow);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The battered look of a boss of stone or clay: glowing cracks, each from
// (x0, y0) toward (x1, y1), and pieces knocked out of the picture.
struct Point {
  double x, y;
};
void Batter(cairo_t* cr, Rgb glow, std::initializer_list<std::array<double, 4>> cracks,
            std::initializer_list<std::initializer_list<Point>> chips) {
  for (const auto& c : cracks) Crack(cr, c[0], c[1], c[2], c[3], glow);
  for (const auto& chip : chips) {
    bool first = true;
    for (const Point& p : chip) {
      if (first) cairo_move_to(cr, p.x, p.y);
      else cairo_line_to(cr, p.x, p.y);
      first = false;
    }
    cairo_close_path(cr);
  }
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Smoke(cairo_t* cr, double x, double y, double r) {
  Ellipse(cr, x, y, r, r * 0.8);
  Ellipse(cr, x + r * 0.7, y - r * 0.5, r * 0.7, r * 0.6);
  SetColor(cr, Hex(0x3A3440), 0.75);
  cairo_fill(cr);
}

// Stage 1's boss: a great clay warrior in a horned helmet, glaring out of
// slit eyes that burn inside the hollow clay, with a jagged, open mouth and
// broad armoured shoulders. Frames pulse the fire; the damaged look is
// cracked, chipped and smoking.
void ClayGuardian(cairo_t* cr, int frame, bool damaged) {
  const Rgb clay = damaged ? Hex(0xAE5C38) : Hex(0xC46E42);
  const Rgb armour = damaged ? Hex(0x86563E) : Hex(0x9A6446);
  const Rgb fire = frame == 1 ? Hex(0xFFE070) : Hex(0xFF8A28);
  const Rgb hollow = Hex(0x1A0604);
  // Horns of the helmet's crest, a wide V behind the head.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 6, 26);
    cairo_curve_to(cr, 64 + side * 18, 18, 64 + side * 30, 8, 64 + side * 40, 2);
    cairo_curve_to(cr, 64 + side * 36, 14, 64 + side * 26, 26, 64 + side * 14, 34);
    cairo_close_path(cr);
    FillLit(cr, Hex(0xC89A3A), 2.6, 0.35, 0.4);
  }
  // Shoulder guards and the armoured chest.
  cairo_move_to(cr, 6, 126);
  cairo_line_to(cr, 10, 92);
  cairo_curve_to(cr, 14, 80, 30, 74, 46, 74);
  cairo_line_to(cr, 82, 74);
  cairo_curve_to(cr, 98, 74, 114, 80, 118, 92);
  cairo_line_to(cr, 122, 126);
  cairo_close_path(cr);
  FillLit(cr, armour, 3, 0.3, 0.45);
  // Rows of lamellar plates, staggered like laced armour, each row's lower
  // edge in shadow.
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, Darker(armour, 0.55));
  for (int row = 0; row < 4; ++row) {
    double y = 88 + row * 10;
    cairo_move_to(cr, 10, y);
    cairo_line_to(cr, 118, y);
    for (double x = 18 + (row % 2) * 6; x < 114; x += 12) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + 10);
    }
  }
  cairo_stroke(cr);
  // A clay sash across the chest.
  cairo_move_to(cr, 34, 76);
  cairo_line_to(cr, 44, 76);
  cairo_line_to(cr, 100, 126);
  cairo_line_to(cr, 88, 126);
  cairo_close_path(cr);
  FillLit(cr, Hex(0x8A2E24), 2.4, 0.3, 0.35);
  // Shoulder plates, lighter, standing out.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 30, 76);
    cairo_curve_to(cr, 64 + side * 46, 72, 64 + side * 58, 80, 64 + side * 60, 96);
    cairo_line_to(cr, 64 + side * 42, 100);
    cairo_close_path(cr);
    FillLit(cr, Lighter(armour, 0.12), 2.6, 0.3, 0.35);
  }
  // Neck and head: a long, hard-jawed face.
  cairo_move_to(cr, 40, 40);
  cairo_line_to(cr, 88, 40);
  cairo_line_to(cr, 90, 66);
  cairo_line_to(cr, 78, 82);
  cairo_line_to(cr, 50, 82);
  cairo_line_to(cr, 38, 66);
  cairo_close_path(cr);
  FillLit(cr, clay, 3, 0.3, 0.4);
  // Helmet bowl and its broad, pointed brim, low over the eyes.
  cairo_move_to(cr, 38, 42);
  cairo_curve_to(cr, 38, 18, 90, 18, 90, 42);
  cairo_close_path(cr);
  FillLit(cr, Hex(0x6A5A56), 3, 0.35, 0.45);
  cairo_move_to(cr, 20, 50);
  cairo_line_to(cr, 40, 38);
  cairo_line_to(cr, 88, 38);
  cairo_line_to(cr, 108, 50);
  cairo_line_to(cr, 64, 46);
  cairo_close_path(cr);
  FillLit(cr, Hex(0x4E4240), 3, 0.3, 0.4);
  // A dark shadow under the brim.
  cairo_move_to(cr, 41, 47);
  cairo_line_to(cr, 64, 49);
  cairo_line_to(cr, 87, 47);
  cairo_line_to(cr, 88, 53);
  cairo_line_to(cr, 40, 53);
  cairo_close_path(cr);
  SetColor(cr, Darker(clay, 0.55));
  cairo_fill(cr);
  // Slit eyes slanting down to the middle, hollow, with fire inside.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 5, 60);
    cairo_line_to(cr, 64 + side * 22, 52);
    cairo_line_to(cr, 64 + side * 21, 59);
    cairo_line_to(cr, 64 + side * 8, 64);
    cairo_close_path(cr);
    SetColor(cr, hollow);
    cairo_fill(cr);
    cairo_move_to(cr, 64 + side * 9, 60.5);
    cairo_line_to(cr, 64 + side * 19, 55.5);
    cairo_line_to(cr, 64 + side * 18, 58.5);
    cairo_line_to(cr, 64 + side * 10, 62);
    cairo_close_path(cr);
    SetColor(cr, fire);
    cairo_fill(cr);
  }
  // A jagged, open mouth with the same fire deep inside.
  cairo_move_to(cr, 48, 70);
  cairo_line_to(cr, 54, 68);
  cairo_line_to(cr, 58, 71);
  cairo_line_to(cr, 64, 68);
  cairo_line_to(cr, 70, 71);
  cairo_line_to(cr, 74, 68);
  cairo_line_to(cr, 80, 70);
  cairo_line_to(cr, 74, 78);
  cairo_line_to(cr, 54, 78);
  cairo_close_path(cr);
  SetColor(cr, hollow);
  cairo_fill(cr);
  Ellipse(cr, 64, 74.5, 7, 2.2);
  SetColor(cr, fire, 0.85);
  cairo_fill(cr);
  // Cheek guards of the helmet down both sides of the face.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 26, 50);
    cairo_line_to(cr, 64 + side * 34, 52);
    cairo_line_to(cr, 64 + side * 32, 76);
    cairo_line_to(cr, 64 + side * 24, 70);
    cairo_close_path(cr);
    FillLit(cr, Hex(0x5A4C48), 2.4, 0.3, 0.35);
  }
  if (damaged) {
    // A horn broken off and a chip out of the brim.
    Batter(cr, Hex(0xFF6020), {{50, 30, 58, 66}, {84, 56, 74, 80}, {26, 96, 50, 122}, {100, 86, 90, 118}},
           {{{92, 2}, {106, 0}, {106, 14}, {94, 16}}, {{96, 44}, {110, 46}, {104, 54}}});
    Smoke(cr, frame ? 96 : 92, 14, 8);
    Smoke(cr, 22, frame ? 80 : 84, 6);
  }
}

// Stage 2's boss: a mechanical panda head of riveted plates with glowing
// eyes; its picture numbers 0 to 2 move the eye glow and open the jaw vents.
void MechaPanda(cairo_t* cr, int frame, bool damaged) {
  const Rgb plate = damaged ? Hex(0xB8B4B8) : Hex(0xE4E2E6), black = Hex(0x2E2A36);
  const Rgb eye = damaged ? (frame == 1 ? Hex(0xFF4030) : Hex(0xFF8A20))
                          : (frame == 1 ? Hex(0x80FFA0) : frame == 2 ? Hex(0x40E0FF) : Hex(0x40E070));
  // Ears.
  for (int side = -1; side <= 1; side += 2) {
    if (damaged && side == 1) {
      cairo_move_to(cr, 86, 30);
      cairo_line_to(cr, 100, 14);
      cairo_line_to(cr, 106, 24);
      cairo_line_to(cr, 100, 34);
      cairo_close_path(cr);
      FillLit(cr, black, 3, 0.3, 0.3);
      continue;
    }
    Ellipse(cr, 64 + side * 36, 26, 17, 16);
    FillLit(cr, black, 3, 0.3, 0.3);
    Ellipse(cr, 64 + side * 36, 26, 8, 7.5);
    SetColor(cr, Hex(0x5A5668));
    cairo_fill(cr);
  }
  // Head.
  Ellipse(cr, 64, 68, 52, 48);
  FillLit(cr, plate, 3, 0.35, 0.45);
  // Plate seams and rivets.
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, Hex(0x8A8898));
  cairo_move_to(cr, 64, 21);
  cairo_line_to(cr, 64, 48);
  cairo_move_to(cr, 22, 58);
  cairo_curve_to(cr, 40, 50, 88, 50, 106, 58);
  cairo_stroke(cr);
  for (double x : {30.0, 46.0, 82.0, 98.0}) {
    Ellipse(cr, x, 56 - (std::abs(x - 64) < 20 ? 3 : 0), 1.6, 1.6);
    SetColor(cr, Hex(0x7A7888));
    cairo_fill(cr);
  }
  // Eye patches and eyes.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, 64 + side * 21, 68);
    cairo_rotate(cr, side * 0.45);
    Ellipse(cr, 0, 0, 14, 18);
    FillLit(cr, black, 2.6, 0.2, 0.2);
    cairo_restore(cr);
    // A narrow lens slanting down to the middle, under a steel brow plate:
    // a glare, not a round, friendly eye.
    cairo_move_to(cr, 64 + side * 10, 68);
    cairo_line_to(cr, 64 + side * 29, 60);
    cairo_line_to(cr, 64 + side * 28, 67);
    cairo_line_to(cr, 64 + side * 13, 73);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x101418));
    cairo_fill(cr);
    cairo_move_to(cr, 64 + side * 13, 68.5);
    cairo_line_to(cr, 64 + side * 26, 63);
    cairo_line_to(cr, 64 + side * 25.5, 66);
    cairo_line_to(cr, 64 + side * 14.5, 70.5);
    cairo_close_path(cr);
    SetColor(cr, eye);
    cairo_fill(cr);
    cairo_move_to(cr, 64 + side * 6, 62);
    cairo_line_to(cr, 64 + side * 32, 50);
    cairo_line_to(cr, 64 + side * 33, 56);
    cairo_line_to(cr, 64 + side * 8, 67);
    cairo_close_path(cr);
    FillLit(cr, Hex(0x9A98A8), 2.4, 0.35, 0.35);
  }
  // Muzzle with nose and jaw vents.
  Ellipse(cr, 64, 94, 20, 15);
  FillLit(cr, Hex(0xCFCCD4), 2.6, 0.3, 0.35);
  Ellipse(cr, 64, 86, 7, 4.5);
  FillLit(cr, black, 2, 0.3, 0.2);
  double open = frame == 2 ? 4 : frame == 1 ? 2 : 0;
  RoundRect(cr, 52, 96, 24, 5 + open, 2);
  SetColor(cr, Hex(0x18141C));
  cairo_fill(cr);
  for (int k = 0; k < 4; ++k) {
    cairo_rectangle(cr, 54 + 5.5 * k, 97, 3, 3 + open);
    SetColor(cr, frame == 0 ? Hex(0x803020) : Hex(0xFF7030));
    cairo_fill(cr);
  }
  if (damaged) {
    Crack(cr, 30, 40, 46, 92, Hex(0x40E0FF));
    Crack(cr, 98, 50, 84, 108, Hex(0x40E0FF));
    // Loose wires with a spark.
    cairo_set_line_width(cr, 2);
    SetColor(cr, Hex(0xE04030));
    cairo_move_to(cr, 96, 34);
    cairo_curve_to(cr, 104, 40, 108, 36, 112, 44);
    cairo_stroke(cr);
    SetColor(cr, Hex(0x3090FF));
    cairo_move_to(cr, 94, 36);
    cairo_curve_to(cr, 100, 46, 106, 46, 108, 52);
    cairo_stroke(cr);
    double sx = frame == 1 ? 112 : 108, sy = frame == 1 ? 44 : 52;
    for (int k = 0; k < 4; ++k) {
      double a = k * M_PI / 2 + 0.4;
      cairo_move_to(cr, sx, sy);
      cairo_line_to(cr, sx + 6 * std::cos(a), sy + 6 * std::sin(a));
    }
    SetColor(cr, Hex(0xFFF0A0));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Smoke(cr, 24, frame == 1 ? 30 : 34, 8);
  }
}

// Stage 3's boss, of the first boss's kind: a great stone lantern of the
// night shrine come awake. A curled roof with a jewel on top, a firebox
// whose windows are two slanted eyes and a barred mouth with the flame
// behind them, a platform with stone arms braced on it, and a moss-grown
// shaft. Its two frames make the flame flicker; the damaged look is
// cracked, a roof tip and a corner knocked off, smoking.
void StoneLantern(cairo_t* cr, int frame, bool damaged) {
  const Rgb stone = damaged ? Hex(0x6E7286) : Hex(0x80869A);
  const Rgb dark_stone = damaged ? Hex(0x4A4E60) : Hex(0x585E72);
  const Rgb flame = frame == 1 ? Hex(0xFFE890) : Hex(0xFFA838);
  const Rgb flame_core = frame == 1 ? Hex(0xFFFBE0) : Hex(0xFFE070);
  const Rgb hollow = Hex(0x140C0A);
  const Rgb moss = Hex(0x4E6A3E);
  // The glow of the flame on the stone around the firebox.
  // A warm orange in both frames, brighter as the flame flares.
  const Rgb glow = Hex(0xFF8C30);
  cairo_pattern_t* g = cairo_pattern_create_radial(64, 62, 6, 64, 62, 40);
  cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, frame == 1 ? 0.7 : 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0.1);
  // Shaft and base, behind the platform.
  cairo_move_to(cr, 46, 92);
  cairo_line_to(cr, 82, 92);
  cairo_line_to(cr, 86, 112);
  cairo_line_to(cr, 42, 112);
  cairo_close_path(cr);
  FillLit(cr, dark_stone, 3, 0.3, 0.45);
  cairo_move_to(cr, 22, 124);
  cairo_line_to(cr, 30, 110);
  cairo_line_to(cr, 98, 110);
  cairo_line_to(cr, 106, 124);
  cairo_close_path(cr);
  FillLit(cr, stone, 3, 0.3, 0.45);
  // Bands carved round the shaft, and moss on its shaded side.
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, Darker(dark_stone, 0.5));
  cairo_move_to(cr, 45, 100);
  cairo_line_to(cr, 83, 100);
  cairo_move_to(cr, 44, 106);
  cairo_line_to(cr, 84, 106);
  cairo_stroke(cr);
  Ellipse(cr, 76, 110, 9, 3);
  Ellipse(cr, 96, 118, 6, 2.5);
  SetColor(cr, moss);
  cairo_fill(cr);
  // Stone arms braced on the platform, fists down on the base's corners.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 34, 84);
    cairo_curve_to(cr, 64 + side * 52, 84, 64 + side * 60, 94, 64 + side * 56, 108);
    cairo_line_to(cr, 64 + side * 44, 108);
    cairo_curve_to(cr, 64 + side * 46, 98, 64 + side * 42, 94, 64 + side * 34, 94);
    cairo_close_path(cr);
    FillLit(cr, dark_stone, 2.6, 0.3, 0.4);
    RoundRect(cr, 64 + side * 50 - 9, 104, 18, 14, 5);
    FillLit(cr, stone, 2.6, 0.35, 0.4);
  }
  // The platform under the firebox.
  cairo_move_to(cr, 20, 88);
  cairo_line_to(cr, 28, 80);
  cairo_line_to(cr, 100, 80);
  cairo_line_to(cr, 108, 88);
  cairo_line_to(cr, 100, 94);
  cairo_line_to(cr, 28, 94);
  cairo_close_path(cr);
  FillLit(cr, stone, 3, 0.35, 0.45);
  // The firebox, its face lit by the flame inside.
  cairo_rectangle(cr, 32, 44, 64, 38);
  FillLit(cr, stone, 3, 0.3, 0.45);
  cairo_rectangle(cr, 33.5, 45.5, 61, 35);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Corner posts.
  for (double x : {32.0, 88.0}) {
    cairo_rectangle(cr, x, 44, 8, 38);
    FillLit(cr, dark_stone, 2.4, 0.3, 0.35);
  }
  // The eyes: slanted windows, the flame showing through.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 64 + side * 4, 60);
    cairo_line_to(cr, 64 + side * 21, 50);
    cairo_line_to(cr, 64 + side * 21, 59);
    cairo_line_to(cr, 64 + side * 7, 65);
    cairo_close_path(cr);
    SetColor(cr, hollow);
    cairo_fill(cr);
    cairo_move_to(cr, 64 + side * 8, 60.5);
    cairo_line_to(cr, 64 + side * 19, 54);
    cairo_line_to(cr, 64 + side * 19, 58.5);
    cairo_line_to(cr, 64 + side * 9, 63);
    cairo_close_path(cr);
    SetColor(cr, flame);
    cairo_fill(cr);
    Ellipse(cr, 64 + side * 14, 58.6, 2.2, 1.4);
    SetColor(cr, flame_core);
    cairo_fill(cr);
  }
  // The mouth: a wide window barred with stone teeth.
  cairo_move_to(cr, 46, 68);
  cairo_line_to(cr, 82, 68);
  cairo_line_to(cr, 78, 78);
  cairo_line_to(cr, 50, 78);
  cairo_close_path(cr);
  SetColor(cr, hollow);
  cairo_fill(cr);
  Ellipse(cr, 64, 74, 12, frame == 1 ? 3.4 : 2.6);
  SetColor(cr, flame);
  cairo_fill(cr);
  for (double x = 50; x < 80; x += 7) {
    cairo_move_to(cr, x, 68);
    cairo_line_to(cr, x + 5, 68);
    cairo_line_to(cr, x + 2.5, 73);
    cairo_close_path(cr);
    SetColor(cr, stone);
    cairo_fill(cr);
  }
  // The roof: a broad cap with eaves curling up at both ends.
  cairo_move_to(cr, 4, 38);
  cairo_curve_to(cr, 14, 42, 26, 42, 34, 40);
  cairo_line_to(cr, 94, 40);
  cairo_curve_to(cr, 102, 42, 114, 42, 124, 38);
  cairo_curve_to(cr, 116, 36, 104, 30, 92, 20);
  cairo_line_to(cr, 36, 20);
  cairo_curve_to(cr, 24, 30, 12, 36, 4, 38);
  cairo_close_path(cr);
  FillLit(cr, dark_stone, 3, 0.4, 0.45);
  // The roof's lit slope and the shadow of its rim on the firebox.
  cairo_move_to(cr, 38, 22);
  cairo_line_to(cr, 64, 22);
  cairo_line_to(cr, 64, 36);
  cairo_curve_to(cr, 44, 36, 28, 36, 16, 36);
  cairo_curve_to(cr, 24, 32, 32, 27, 38, 22);
  cairo_close_path(cr);
  SetColor(cr, Lighter(stone, 0.12));
  cairo_fill(cr);
  cairo_rectangle(cr, 34, 41.5, 60, 4);
  SetColor(cr, Darker(stone, 0.5), 0.8);
  cairo_fill(cr);
  Ellipse(cr, 48, 24, 7, 2);
  Ellipse(cr, 104, 36, 6, 1.6);
  SetColor(cr, moss);
  cairo_fill(cr);
  // The jewel on top: a pointed knob on a little stem.
  cairo_rectangle(cr, 58, 14, 12, 7);
  FillLit(cr, dark_stone, 2.4, 0.3, 0.4);
  cairo_move_to(cr, 64, 2);
  cairo_curve_to(cr, 72, 6, 74, 12, 64, 15);
  cairo_curve_to(cr, 54, 12, 56, 6, 64, 2);
  cairo_close_path(cr);
  FillLit(cr, stone, 2.4, 0.45, 0.4);
  if (damaged) {
    // The right roof tip and the platform's left corner knocked off.
    Batter(cr, Hex(0xFFA030), {{40, 24, 52, 40}, {86, 46, 78, 66}, {30, 84, 50, 92}, {60, 96, 70, 112}},
           {{{108, 30}, {126, 34}, {126, 44}, {110, 42}}, {{18, 84}, {30, 78}, {26, 92}}});
    Smoke(cr, frame ? 100 : 96, frame ? 16 : 20, 7);
    Smoke(cr, 22, frame ? 60 : 64, 6);
  }
}

const char* kBossName[4] = {"", "CLAY GUARDIAN", "MECHA PANDA", "STONE LANTERN"};
// Stage 1 flies over the open fields, stage 2 farther into the afternoon,
// stage 3 on into the night.
const char* kChapterTitle[4] = {"", "THE OPEN FIELDS", "THE FAR FIELDS", "THE LONG NIGHT"};

// The colours of a stage's banner and caution: its accent, the deep ground
// under the banner's words, the caution disc's tint and rim and the boss's
// name from top to bottom.
struct StageColours {
  Rgb accent, deep, tint, rim, name_top, name_bottom;
};
const StageColours kStageColours[4] = {
    {},
    {Hex(0xFFD860), Hex(0x1C3418), Hex(0x601810), Hex(0xFF7030), Hex(0xFFD080), Hex(0xFF7030)},
    {Hex(0xFFA848), Hex(0x2E2412), Hex(0x201850), Hex(0x4090FF), Hex(0xB0E8FF), Hex(0x4090FF)},
    {Hex(0xB8C4FF), Hex(0x101426), Hex(0x302010), Hex(0xFFB040), Hex(0xFFF0B0), Hex(0xFFA030)},
};

}  // namespace

void DrawBoss(cairo_t* cr, int stage, int frame, bool damaged, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 128.0, size / 128.0);
  if (stage == 1) ClayGuardian(cr, frame, damaged);
  else if (stage == 3) StoneLantern(cr, frame, damaged);
  else MechaPanda(cr, frame, damaged);
  cairo_restore(cr);
}

// Stages 1 and 3 hold a boss of the first kind: whole frames on top, damaged
// below. Stage 2
// holds the second boss's three whole pictures and its first damaged one; its
// other two damaged pictures are on boss2+.dds.
void PaintBoss(Canvas& c, int stage) {
  auto cell = [&](const Cell& at, int frame, bool damaged) {
    c.PaintCell(at, [=](cairo_t* cr, double w, double) { DrawBoss(cr, stage, frame, damaged, w); });
  };
  if (stage != 2) {
    cell(cells::kBossQuarterTopLeft, 0, false);
    cell(cells::kBossQuarterTopRight, 1, false);
    cell(cells::kBossQuarterBottomLeft, 0, true);
    cell(cells::kBossQuarterBottomRight, 1, true);
  } else {
    cell(cells::kBossQuarterTopLeft, 0, false);
    cell(cells::kBossQuarterTopRight, 1, false);
    cell(cells::kBossQuarterBottomLeft, 2, false);
    cell(cells::kBossQuarterBottomRight, 0, true);
  }
}

void PaintBossPlus(Canvas& c, int stage) {
  // A boss of the first kind never draws from this sheet; it holds its
  // damaged frames again so that no cell is left blank.
  const bool first_kind = stage != 2;
  c.PaintCell(cells::kBossPlusTopLeft, [=](cairo_t* cr, double w, double) {
    DrawBoss(cr, stage, first_kind ? 0 : 1, true, w);
  });
  c.PaintCell(cells::kBossPlusTopRight, [=](cairo_t* cr, double w, double) {
    DrawBoss(cr, stage, first_kind ? 1 : 2, true, w);
  });
}

// Drawn five times over the play while the caution opens: the translucent
// backdrop deepens to about half.
void PaintBossCaution(Canvas& c, int stage) {
  c.PaintCell(cells::kBossCautionPicture, [=](cairo_t* cr, double w, double h) {
    // A disc of the stage's colour behind the boss with a crisp rim. It is
    // drawn five times over, so a soft fade would show its lowest alpha step
    // (of sixteen in the 16-bit mode) five times deepened as a ring; a crisp
    // edge looks meant.
    const StageColours& colours = kStageColours[stage];
    const Rgb tint = colours.tint, rim = colours.rim;
    Ellipse(cr, w / 2, 104, 100, 100);
    SetColor(cr, tint, 0.13);
    cairo_fill(cr);
    Ellipse(cr, w / 2, 104, 99, 99);
    SetColor(cr, rim, 0.27);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 84, 4);
    DrawBoss(cr, stage, 0, false, 168);
    cairo_restore(cr);
    std::string name = kBossName[stage];
    TextStyle s{.face = Face::DisplayBlack, .size = FitTextSize(name, Face::DisplayBlack, w - 40, 26),
                .top = colours.name_top, .bottom = colours.name_bottom, .outline = 4};
    DrawText(cr, name, w / 2, h - 14, Align::Centre, s);
  });
}

void PaintChapter(Canvas& c, int stage) {
  c.PaintCell(cells::kChapterBanner, [=](cairo_t* cr, double w, double h) {
    // Stage 1 in the colours of a sunny field, stage 2 in the amber of the
    // afternoon, stage 3 in moonlight.
    const Rgb accent = kStageColours[stage].accent, deep = kStageColours[stage].deep;
    cairo_move_to(cr, 10, 24);
    cairo_line_to(cr, w - 2, 24);
    cairo_line_to(cr, w - 10, h - 24);
    cairo_line_to(cr, 2, h - 24);
    cairo_close_path(cr);
    SetColor(cr, deep, 0.78);
    cairo_fill_preserve(cr);
    SetColor(cr, accent, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    std::string chapter = "CHAPTER " + std::to_string(stage);
    TextStyle small{.face = Face::Display, .size = 18, .top = Lighter(accent, 0.5), .bottom = accent,
                    .outline = 3};
    DrawText(cr, chapter, w / 2, 50, Align::Centre, small);
    std::string title = kChapterTitle[stage];
    TextStyle big{.face = Face::DisplayBlack, .size = FitTextSize(title, Face::DisplayBlack, w - 30, 34),
                  .top = {1, 1, 1}, .bottom = Lighter(accent, 0.3), .outline = 4};
    DrawText(cr, title, w / 2, 88, Align::Centre, big);
    cairo_rectangle(cr, w / 2 - 60, 58, 120, 2);
    SetColor(cr, accent);
    cairo_fill(cr);
  });
}

}  // namespace art
