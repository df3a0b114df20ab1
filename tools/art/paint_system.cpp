// system.dds and system2.dds: numbers, bullets, gauges, the craft, the
// companion, the play-state signs, the caution pictures and the HUD plate.
#include <cmath>
#include <cstring>
#include <string>

#include "render/cells.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

// Bullet colours: saturated rims around white cores, kept away from the
// scenery's greens and violets.
constexpr Rgb kRed = Hex(0xFF3424);
constexpr Rgb kBlue = Hex(0x2C7CFF);
// Shared well beyond the bullets: the pellet, kNeedle6, the CAUTION strip and the caution marker
// all take this yellow, so a change here recolours both sheets. Red, orange and pink are likewise
// reused for the other strips.
constexpr Rgb kYellow = Hex(0xFFD014);
constexpr Rgb kOrange = Hex(0xFF8A10);
constexpr Rgb kPink = Hex(0xFF2CC0);

// Paints four discs from the outside in, each hiding all but a ring of the one before. The ring
// widths are fixed, so a smaller radius shrinks only the white core: 6.9 gives discs of 6.9, 5.7,
// 4.3 and 3.1, while 5.8 leaves a core of 2.0. The radius must stay above 3.8.
void RoundBullet(cairo_t* cr, double w, double h, double radius, Rgb rim) {
  double cx = w / 2, cy = h / 2;
  Ellipse(cr, cx, cy, radius, radius);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  Ellipse(cr, cx, cy, radius - 1.2, radius - 1.2);
  SetColor(cr, rim);
  cairo_fill(cr);
  Ellipse(cr, cx, cy, radius - 2.6, radius - 2.6);
  SetColor(cr, Lighter(rim, 0.55));
  cairo_fill(cr);
  // The core sits slightly up and left for a lit look. The shift is about 0.57 along the diagonal,
  // less than the 1.2 ring around it, so the core stays inside the pale disc.
  Ellipse(cr, cx - 0.4, cy - 0.4, radius - 3.8, radius - 3.8);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

void Needle(cairo_t* cr, double w, double h, Rgb rim) {
  double m = h / 2;
  // Traces a hexagon with a short left point (8 long) and a longer, sharper right one (13 long).
  // The shoulders keep their x while the points draw in by 2 and 2.5 times the inset, because an
  // even border needs more room at an acute tip. The width must exceed 23, or the shoulders at 9
  // and w - 14 cross.
  auto shape = [&](double inset) {
    cairo_move_to(cr, 1 + inset * 2, m);
    cairo_line_to(cr, 9, 0.6 + inset);
    cairo_line_to(cr, w - 14, 0.6 + inset);
    cairo_line_to(cr, w - 1 - inset * 2.5, m);
    cairo_line_to(cr, w - 14, h - 0.6 - inset);
    cairo_line_to(cr, 9, h - 0.6 - inset);
    cairo_close_path(cr);
  };
  shape(0);
  SetColor(cr, kOutline);
  cairo_fill(cr);
  shape(1.1);
  SetColor(cr, rim);
  cairo_fill(cr);
  // The round cap serves both strokes below and adds half the line width at each end, so the pale
  // line really reaches from 6.9 to w - 6.9 and the white one from 11.4 to w - 8.4, inside it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  SetColor(cr, Lighter(rim, 0.7));
  cairo_move_to(cr, 8, m);
  cairo_line_to(cr, w - 8, m);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, {1, 1, 1});
  cairo_move_to(cr, 12, m);
  cairo_line_to(cr, w - 9, m);
  cairo_stroke(cr);
}

void Digit(cairo_t* cr, double w, double h, char d) {
  (void)h;
  // Both statics are worked out once, from "0", on the first call. All ten digits therefore share
  // one size and stretch, and a narrow 1 is not blown up to fill its cell.
  static const double size = FitTextSize("0", Face::Bold, 12.5, 40);
  // Brings the capital height to 16.5 whatever size was chosen: a cap height of 11 would give a
  // stretch of 1.5. With the baseline at 20.5 the digits then reach up to about y = 4.
  static const double stretch = 16.5 / CapHeight(Face::Bold, size);
  TextStyle s{.face = Face::Bold, .size = size, .top = Hex(0xFFFFFF), .bottom = Hex(0xFFE08A),
              .outline = 3.0, .scale_y = stretch};
  DrawText(cr, std::string(1, d), w / 2, 20.5, Align::Centre, s);
}

// Gauge frame: a dark glass tray with a light rim.
void GaugeTray(cairo_t* cr, double w, double h, Rgb rim) {
  // The 2 wide stroke is centred on this path, one unit in from the edge, so the outline covers 0
  // to 2 and is not cut off by the cell.
  RoundRect(cr, 1, 1, w - 2, h - 2, 5);
  SetColor(cr, Hex(0x0C1024), 0.78);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Centred at 2.5 and 1 wide, the light rim covers 2 to 3, right against the dark outline. The
  // inside of the tray therefore begins at 3, which is where the gauge bars start in x.
  RoundRect(cr, 2.5, 2.5, w - 5, h - 5, 4);
  SetColor(cr, rim, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Takes two opposite corners, not a corner and a size. The gradient is tied to y0 and y1, so the
// bar shows its full colour range at any height.
void GaugeBar(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, x0, y0 + 1, x1 - x0, 2);
  SetColor(cr, {1, 1, 1}, 0.55);
  cairo_fill(cr);
}

void Sign(cairo_t* cr, double w, double h, const char* text, Rgb top, Rgb bottom) {
  double size = FitTextSize(text, Face::DisplayBlack, w - 10, 40);
  double cap = CapHeight(Face::DisplayBlack, size);
  // Squashes tall lettering to at most 19 high without narrowing it, and never stretches short
  // lettering: a cap height of 25 gives 0.76, one of 15 gives 1.
  double sy = std::min(1.0, 19.0 / cap);
  TextStyle s{.face = Face::DisplayBlack, .size = size, .top = top, .bottom = bottom,
              .outline = 3.0, .scale_y = sy};
  // Text is placed by its baseline, so half the squashed cap height below the middle centres the
  // capitals in the cell.
  DrawText(cr, text, w / 2, h / 2 + cap * sy / 2, Align::Centre, s);
}

// The HUD plate as it shows on the screen, 302 by 64 pixels from screen
// y = -2, painted at twice the height (the pieces are squashed to half).
void PaintPlate(Layer& p) {
  cairo_t* cr = p.cr;
  cairo_save(cr);
  // The scale comes first, so the shift below is doubled as well: screen y lands on row 2 * (y +
  // 2), which puts -2 on row 0 and 62 on row 128. Line widths are stretched the same way and
  // return to normal when the piece is squashed.
  cairo_scale(cr, 1, 2);
  cairo_translate(cr, 0, 2);  // screen coordinates from here on
  auto outline = [&] {
    // The top and left edges lie outside the layer, far enough that even their 3 wide stroke
    // misses it. Only the stepped right side and the bottom show a border, and the plate seems to
    // run on past the screen's corner.
    cairo_move_to(cr, -10, -4);
    cairo_line_to(cr, 262, -4);
    cairo_line_to(cr, 248, 26);
    cairo_line_to(cr, 198, 26);
    cairo_line_to(cr, 184, 55);
    cairo_line_to(cr, -10, 55);
    cairo_close_path(cr);
  };
  outline();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 55);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.10, 0.13, 0.27, 0.80);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.06, 0.14, 0.80);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Inner rim.
  cairo_move_to(cr, 254, -1);
  cairo_line_to(cr, 243, 23);
  cairo_line_to(cr, 195, 23);
  cairo_line_to(cr, 181, 52);
  cairo_line_to(cr, -10, 52);
  SetColor(cr, Hex(0x8FB4FF), 0.85);
  cairo_set_line_width(cr, 1);
  // The path is left open on purpose of shape: no rim is drawn along the top or the left, only
  // beside the visible border, about 3 units inside it.
  cairo_stroke(cr);
  // Accent stripes along the slants.
  for (int k = 0; k < 3; ++k) {
    // Each stripe is 6 wide and the step is 8, leaving gaps of 2. They lean 6 across for 12 down,
    // close to the slant of the plate's right edge.
    double x = 222 + 8 * k;
    cairo_move_to(cr, x + 8, 2);
    cairo_line_to(cr, x + 2, 2);
    cairo_line_to(cr, x - 4, 14);
    cairo_line_to(cr, x + 2, 14);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFC040), 0.8);
    cairo_fill(cr);
  }
  TextStyle label{.face = Face::Bold, .size = 10, .top = Hex(0xBFD4FF), .bottom = Hex(0x8FA8E0),
                  .outline = 2.0};
  DrawText(cr, "SCORE", 150, 13, Align::Left, label);
  cairo_restore(cr);

  // The left 47 columns are the mirror image of the next 47 (the end piece
  // shows the plate's columns 47 to 93 flipped), so make them so.
  cairo_surface_flush(p.surface);
  // From here on the pixels are edited in memory, which is why the surface is flushed first and
  // marked dirty at the end. Rows are found by the stride, which may be larger than the width
  // times 4.
  uint8_t* d = cairo_image_surface_get_data(p.surface);
  int stride = cairo_image_surface_get_stride(p.surface);
  // Column 0 takes column 93 and column 46 takes column 47. The source columns 47 to 93 are never
  // written here, so the copying order does not matter.
  for (int r = 0; r < p.height; ++r)
    for (int c = 0; c < 47; ++c)
      std::memcpy(d + size_t(r) * stride + size_t(c) * 4, d + size_t(r) * stride + size_t(93 - c) * 4, 4);
  // Columns 46 and 47 show twice, one piece over the other, at screen x 46
  // and 47: thin their alpha so that the two layers add up to the plate's.
  for (int r = 0; r < p.height; ++r)
    for (int c = 46; c <= 47; ++c) {
      uint8_t* px = d + size_t(r) * stride + size_t(c) * 4;  // premultiplied B, G, R, A
      // A clear premultiplied pixel has no colour to thin, and its zero alpha would be a divisor
      // below.
      if (px[3] == 0) continue;
      // Two layers of alpha t cover 1 - (1 - t)^2, and solving that for the wanted alpha a gives t
      // = 1 - sqrt(1 - a). For a = 0.8 (byte 204) t is about 0.553 (byte 141), and two such layers
      // give 0.8 again. The limit of 0.999 turns a fully opaque 255 into 247.
      double a = px[3] / 255.0, thin = 1 - std::sqrt(1 - std::min(a, 0.999));
      // Colour and alpha shrink by the same factor, since premultiplied colour must stay in step
      // with its alpha. The factor uses the alpha read beforehand, so overwriting px[3] last does
      // no harm.
      for (int k = 0; k < 4; ++k) px[k] = uint8_t(std::lround(px[k] * thin / a));
    }
  cairo_surface_mark_dirty(p.surface);
}

// Writes the plate into the three panel cells through the mappings the HUD
// draws them with: top and middle turned by 180 degrees (plate column 301 -
// sheet x), the end piece flipped upside down only (plate column sheet x -
// 208); all three put plate row 255 - sheet y.
void PaintPanel(Canvas& c) {
  Layer p(302, 128);
  PaintPlate(p);
  cairo_surface_flush(p.surface);
  const uint8_t* src = cairo_image_surface_get_data(p.surface);
  int ss = cairo_image_surface_get_stride(p.surface);
  cairo_surface_flush(c.surface());
  uint8_t* dst = cairo_image_surface_get_data(c.surface());
  int ds = cairo_image_surface_get_stride(c.surface());
  auto inside = [](const Cell& cell, int x, int y) {
    return x >= cell.left && x < cell.left + cell.width && y >= cell.top && y < cell.top + cell.height;
  };
  for (int y = 128; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      int col = -1;
      if (inside(cells::kPanelTop, x, y) || inside(cells::kPanelMiddle, x, y)) col = 301 - x;
      else if (inside(cells::kPanelEnd, x, y)) col = x - 208;
      if (col < 0) continue;
      std::memcpy(dst + size_t(y) * ds + size_t(x) * 4, src + size_t(255 - y) * ss + size_t(col) * 4, 4);
    }
  cairo_surface_mark_dirty(c.surface());
}

void CautionStrip(cairo_t* cr, double w, double h, const char* text, Rgb colour) {
  cairo_rectangle(cr, 0, 0, w, h);
  SetColor(cr, Hex(0x100808), 0.82);
  cairo_fill(cr);
  // Hazard stripes along both edges, with a period that divides the strip so
  // that the five strips of a band join without a seam.
  for (int band = 0; band < 2; ++band) {
    double y0 = band == 0 ? 1 : h - 6;
    // Clips only ever narrow, so each band needs its own save and restore. Without them the second
    // band would be cut by the first one's clip and vanish.
    cairo_save(cr);
    cairo_rectangle(cr, 0, y0, w, 5);
    cairo_clip(cr);
    // Starts one period before the strip and ends past it, so that slanted stripes crossing either
    // end are drawn in part and trimmed by the clip. Each is 8 wide in a period of 16; the
    // seamless join holds only while the strip's width is a multiple of 16.
    for (double x = -16; x < w + 16; x += 16) {
      cairo_move_to(cr, x, y0 + 5);
      cairo_line_to(cr, x + 5, y0);
      cairo_line_to(cr, x + 13, y0);
      cairo_line_to(cr, x + 8, y0 + 5);
      cairo_close_path(cr);
    }
    SetColor(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  double size = FitTextSize(text, Face::DisplayBlack, 150, 40);
  double cap = CapHeight(Face::DisplayBlack, size);
  // Keeps the capitals at most 13 high so that they stay clear of the hazard bands: a cap height
  // of 20 gives 0.65.
  double sy = std::min(1.0, 13.0 / cap);
  TextStyle s{.face = Face::DisplayBlack, .size = size, .top = Lighter(colour, 0.6),
              .bottom = colour, .outline = 2.5, .scale_y = sy};
  DrawText(cr, text, w / 2, h / 2 + cap * sy / 2, Align::Centre, s);
  for (double x : {22.0, w - 22}) {
    cairo_move_to(cr, x, 9);
    cairo_line_to(cr, x + 7, 23);
    cairo_line_to(cr, x - 7, 23);
    cairo_close_path(cr);
    FillFlat(cr, colour, 1.5);
    // The exclamation mark's stem and dot go into one path and are filled together, over the
    // triangle.
    cairo_rectangle(cr, x - 0.9, 13, 1.8, 5.5);
    cairo_rectangle(cr, x - 0.9, 19.5, 1.8, 1.8);
    SetColor(cr, kOutline);
    cairo_fill(cr);
  }
}

void CautionMarker(cairo_t* cr, double w, double h) {
  RoundRect(cr, 3, 3, w - 6, h - 6, 9);
  FillLit(cr, kYellow, 3, 0.3, 0.25);
  // Inset by 3 more than the plate, with the corner radius cut from 9 to 6 to match, so the line
  // keeps an even distance round the corners.
  RoundRect(cr, 6, 6, w - 12, h - 12, 6);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Warning triangle.
  cairo_move_to(cr, w / 2, 9);
  cairo_line_to(cr, w / 2 + 15, 36);
  cairo_line_to(cr, w / 2 - 15, 36);
  cairo_close_path(cr);
  SetColor(cr, kOutline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2);
  // The same path is filled and then stroked in the same colour, so the round joins soften the
  // triangle's corners and it grows by 1 on every side.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  RoundRect(cr, w / 2 - 2, 17, 4, 11, 1.5);
  Ellipse(cr, w / 2, 32, 2.1, 2.1);
  SetColor(cr, kYellow);
  cairo_fill(cr);
  TextStyle s{.face = Face::DisplayBlack, .size = FitTextSize("CAUTION", Face::DisplayBlack, 70, 18),
              .top = Hex(0x2A1A10), .bottom = Hex(0x100808), .outline = 0};
  DrawText(cr, "CAUTION", w / 2, 53, Align::Centre, s);
}

}  // namespace

// Draws on a 64 by 64 grid with the nose to the right, scaled to the wanted size, line widths
// included. Later parts cover earlier ones, so the order matters: flame, wings, fuselage, stripe
// and fin, glass. The size must not be zero, as cairo rejects such a scale; the caller's drawing
// state is restored at the end.
void DrawCraft(cairo_t* cr, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 64.0, size / 64.0);
  // Engine flame behind the body.
  Ellipse(cr, 8, 32, 6, 3.5);
  SetColor(cr, Hex(0xFF9A30));
  cairo_fill(cr);
  Ellipse(cr, 9, 32, 3.5, 2);
  SetColor(cr, Hex(0xFFF2B0));
  cairo_fill(cr);
  // Wings, swept back.
  for (int side = -1; side <= 1; side += 2) {
    // The side mirrors the wing about the axis y = 32. Its root lies within 4 units of the axis,
    // where the fuselage painted later hides the joint.
    cairo_move_to(cr, 24, 32 + side * 3);
    cairo_line_to(cr, 13, 32 + side * 24);
    cairo_line_to(cr, 23, 32 + side * 25);
    cairo_line_to(cr, 44, 32 + side * 4);
    cairo_close_path(cr);
    FillLit(cr, Hex(0x3A64D8), 2.4);
    // Wing-tip light.
    Ellipse(cr, 18, 32 + side * 23.5, 2, 1.4);
    // The upper tip is red and the lower one green: port and starboard for a craft seen from above
    // with its nose to the right.
    SetColor(cr, side < 0 ? Hex(0xFF5040) : Hex(0x50FF80));
    cairo_fill(cr);
  }
  // Fuselage.
  cairo_move_to(cr, 9, 27);
  // The lower curves repeat the upper ones mirrored about y = 32 (25 becomes 39, 28 becomes 36),
  // so an edit to one side needs its counterpart. Closing the path makes the flat tail at x = 9.
  cairo_curve_to(cr, 24, 25, 44, 25.5, 52, 28);
  cairo_curve_to(cr, 57, 29.5, 60, 31, 61, 32);
  cairo_curve_to(cr, 60, 33, 57, 34.5, 52, 36);
  cairo_curve_to(cr, 44, 38.5, 24, 39, 9, 37);
  cairo_close_path(cr);
  FillLit(cr, Hex(0xDDE3EE), 2.4, 0.5, 0.4);
  // Red stripe and tail fin.
  cairo_move_to(cr, 16, 35.5);
  cairo_line_to(cr, 42, 35.5);
  cairo_line_to(cr, 40, 37.3);
  cairo_line_to(cr, 16, 37.6);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xE0302A));
  cairo_fill(cr);
  cairo_move_to(cr, 10, 28);
  cairo_line_to(cr, 7, 21);
  cairo_line_to(cr, 12, 21);
  cairo_line_to(cr, 20, 28);
  cairo_close_path(cr);
  FillLit(cr, Hex(0xE0302A), 2.0);
  // Cockpit glass.
  Ellipse(cr, 41, 30.5, 7.5, 3.2);
  cairo_pattern_t* g = cairo_pattern_create_linear(34, 27, 48, 34);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.97, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.2, 0.65, 0.95);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.2, 0.45);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws on a 48 by 48 grid. The face number changes only the eyes, the beak and the body colour: 0
// open, 1 happy, 2 shouting, and any other value gets the worn-out eyes. The duller body is tied
// to exactly 3, so callers should keep to 0 to 3.
void DrawCompanion(cairo_t* cr, int face, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 48.0, size / 48.0);
  const Rgb body = face == 3 ? Hex(0xE8C868) : Hex(0xFFDE5A);
  // Tuft.
  for (int k = -1; k <= 1; ++k) {
    // The three tufts fan out from y = 6, the very top of the head's ellipse (25 - 19). They are
    // drawn before the head so that its edge covers their roots.
    cairo_move_to(cr, 24 + 3 * k, 6);
    cairo_curve_to(cr, 22 + 6 * k, 0.5, 26 + 7 * k, 1.5, 25 + 5 * k, 6);
    cairo_close_path(cr);
    FillLit(cr, body, 1.6);
  }
  Ellipse(cr, 24, 25, 19.5, 19);
  FillLit(cr, body, 2.4, 0.45, 0.35);
  // Highlight.
  Ellipse(cr, 16, 15, 5, 3);
  SetColor(cr, {1, 1, 1}, 0.7);
  cairo_fill(cr);
  // Cheeks.
  for (double x : {11.5, 36.5}) {
    Ellipse(cr, x, 29, 3.6, 2.4);
    SetColor(cr, Hex(0xFF8A7A), 0.8);
    cairo_fill(cr);
  }
  SetColor(cr, kOutline);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  switch (face) {
    case 0:  // open eyes
      for (double x : {17.0, 31.0}) {
        Ellipse(cr, x, 23, 2.8, 3.6);
        SetColor(cr, kOutline);
        cairo_fill(cr);
        Ellipse(cr, x - 0.9, 21.8, 1.0, 1.1);
        SetColor(cr, {1, 1, 1});
        cairo_fill(cr);
      }
      break;
    case 1:  // happy, eyes closed
      for (double x : {17.0, 31.0}) {
        // Angles grow clockwise on a surface whose y points down, so this arc passes over the top,
        // 1.5 pi, and makes an arched, smiling eye.
        cairo_arc(cr, x, 25, 3.4, M_PI * 1.1, M_PI * 1.9);
        SetColor(cr, kOutline);
        cairo_stroke(cr);
      }
      break;
    case 2:  // thrown: squeezed eyes, shouting
      for (int side = -1; side <= 1; side += 2) {
        double x = 24 + side * 7;
        // The corner points outwards on both sides: the left eye runs 21, 15.5, 21 in x and the
        // right one 27, 32.5, 27, giving < and >.
        cairo_move_to(cr, x - side * 4, 19.5);
        cairo_line_to(cr, x + side * 1.5, 23);
        cairo_line_to(cr, x - side * 4, 26.5);
        SetColor(cr, kOutline);
        cairo_stroke(cr);
      }
      break;
    default:  // worn out: spirals
      for (double x : {17.0, 31.0}) {
        cairo_set_line_width(cr, 1.4);
        // With an empty path the first cairo_line_to acts as a move, so the spiral starts at its
        // own first point with no stray line leading to it.
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
          // One and a half turns in 40 steps of 13.5 degrees, while the radius grows evenly from
          // 0.4 to about 4.2.
          double t = i / 40.0 * 3 * M_PI, r = 0.4 + t * 0.4;
          cairo_line_to(cr, x + r * std::cos(t), 23 + r * std::sin(t));
        }
        SetColor(cr, kOutline);
        cairo_stroke(cr);
      }
      // Sweat drop.
      cairo_move_to(cr, 39, 12);
      cairo_curve_to(cr, 42, 17, 42, 19, 39.5, 19.5);
      cairo_curve_to(cr, 37, 19, 37, 17, 39, 12);
      FillFlat(cr, Hex(0x9FD8FF), 1.2);
      break;
  }
  // Beak: closed, or open when shouting.
  if (face == 2) {
    cairo_move_to(cr, 19.5, 29);
    cairo_line_to(cr, 28.5, 29);
    cairo_line_to(cr, 24, 37);
    cairo_close_path(cr);
    FillFlat(cr, Hex(0xC0301A), 1.6);
    // The upper beak shares the mouth's top edge but ends at y = 32 instead of 37, so the red
    // below it remains visible as the open mouth.
    cairo_move_to(cr, 19.5, 29);
    cairo_line_to(cr, 28.5, 29);
    cairo_line_to(cr, 24, 32);
    cairo_close_path(cr);
    FillLit(cr, Hex(0xFF9020), 1.6);
  } else {
    cairo_move_to(cr, 20, 29);
    cairo_line_to(cr, 28, 29);
    cairo_line_to(cr, 24, 34);
    cairo_close_path(cr);
    FillLit(cr, Hex(0xFF9020), 1.6);
  }
  cairo_restore(cr);
}

void PaintSystem(Canvas& c) {
  for (int d = 0; d < 10; ++d)
    c.PaintCell(cells::kDigit[d], [d](cairo_t* cr, double w, double h) { Digit(cr, w, h, char('0' + d)); });
  c.PaintCell(cells::kScoreMark, [](cairo_t* cr, double w, double) {
    double size = FitTextSize("PTS", Face::Bold, w - 6, 14);
    TextStyle s{.face = Face::Bold, .size = size, .top = Hex(0xFFE08A), .bottom = Hex(0xFFB040),
                .outline = 2.5};
    DrawText(cr, "PTS", 3, 20.5, Align::Left, s);
  });
  c.PaintCell(cells::kBulletRound, [](cairo_t* cr, double w, double h) { RoundBullet(cr, w, h, 6.9, kRed); });
  c.PaintCell(cells::kBulletRound2, [](cairo_t* cr, double w, double h) { RoundBullet(cr, w, h, 6.9, kBlue); });
  c.PaintCell(cells::kBulletPellet, [](cairo_t* cr, double w, double h) { RoundBullet(cr, w, h, 5.8, kYellow); });
  c.PaintCell(cells::kNeedle11, [](cairo_t* cr, double w, double h) { Needle(cr, w, h, kOrange); });
  c.PaintCell(cells::kNeedle10, [](cairo_t* cr, double w, double h) { Needle(cr, w, h, kPink); });
  c.PaintCell(cells::kNeedle6, [](cairo_t* cr, double w, double h) { Needle(cr, w, h, kYellow); });

  // Each gauge carries its name at its left end, on the empty frame and on
  // the bar alike (light on the frame, dark on the bar), so that the word
  // stays in place and readable however far the bar has grown over it. The
  // charge bars are drawn one pixel lower than their frame, so their word
  // sits one texel higher in its cell.
  auto label = [](cairo_t* cr, const char* text, double baseline, Rgb top, Rgb bottom, Rgb line) {
    TextStyle s{.face = Face::Bold, .size = 10.5, .top = top, .bottom = bottom, .outline = 2.0, .line = line};
    DrawText(cr, text, 8, baseline, Align::Left, s);
  };
  const Rgb kDeepBlue = Hex(0x08223E), kDeepBrown = Hex(0x3A1804);
  c.PaintCell(cells::kSlowGaugeFrame, [&](cairo_t* cr, double w, double h) {
    GaugeTray(cr, w, h, Hex(0x7FD0FF));
    label(cr, "SLOW", 16, Hex(0xC8ECFF), Hex(0x7FD0FF), kOutline);
  });
  c.PaintCell(cells::kSlowGaugeBar, [&](cairo_t* cr, double w, double h) {
    GaugeBar(cr, 3, 4, w - 3, h - 4, Hex(0xA8F4FF), Hex(0x1890E0));
    label(cr, "SLOW", 16, kDeepBlue, kDeepBlue, Hex(0xC8F0FF));
  });
  // The charge frame doubles as the full bar: its inside is every other row
  // of orange, so that drawn twice, one pixel apart, it closes into a solid bar.
  c.PaintCell(cells::kChargeGaugeFrame, [&](cairo_t* cr, double w, double h) {
    GaugeTray(cr, w, h, Hex(0xFFB050));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (int y = 3; y <= 20; ++y) {
      cairo_rectangle(cr, 3, y, w - 6, 1);
      if (y % 2 == 0) SetColor(cr, Mix(Hex(0xFFC060), Hex(0xFF6010), (y - 3) / 17.0));
      else SetColor(cr, {0, 0, 0}, 0);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    label(cr, "CHARGE", 16, kDeepBrown, kDeepBrown, Hex(0xFFE0A0));
  });
  c.PaintCell(cells::kChargeGaugeFill, [&](cairo_t* cr, double w, double) {
    GaugeBar(cr, 3, 2, w - 3, 20, Hex(0xFFF8C8), Hex(0xFFC030));
    label(cr, "CHARGE", 15, kDeepBrown, kDeepBrown, Hex(0xFFF4C0));
  });

  for (int f = 0; f < 4; ++f)
    c.PaintCell(cells::kCompanionFace[f], [f](cairo_t* cr, double w, double) { DrawCompanion(cr, f, w); });
  c.PaintCell(cells::kCraft, [](cairo_t* cr, double w, double) { DrawCraft(cr, w); });
  c.PaintCell(cells::kGameOverSign, [](cairo_t* cr, double w, double h) {
    Sign(cr, w, h, "GAME OVER", Hex(0xFF8A70), Hex(0xC01818));
  });
  c.PaintCell(cells::kStageClearSign, [](cairo_t* cr, double w, double h) {
    Sign(cr, w, h, "STAGE CLEAR", Hex(0xFFF4B0), Hex(0xFFA818));
  });
  c.PaintCell(cells::kPauseSign, [](cairo_t* cr, double w, double h) {
    Sign(cr, w, h, "PAUSE", Hex(0xFFFFFF), Hex(0x8FCFFF));
  });
}

void PaintSystem2(Canvas& c) {
  const char* texts[4] = {"CAUTION", "WARNING", "DANGER", "BOSS ALERT"};
  const Rgb colours[4] = {kYellow, kRed, kOrange, kPink};
  for (int k = 0; k < 4; ++k)
    c.PaintCell(cells::kCautionStrip[k], [&, k](cairo_t* cr, double w, double h) {
      CautionStrip(cr, w, h, texts[k], colours[k]);
    });
  c.PaintCell(cells::kCautionMarker, [](cairo_t* cr, double w, double h) { CautionMarker(cr, w, h); });
  PaintPanel(c);
}

}  // namespace art
