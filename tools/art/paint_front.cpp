// The front end: the credit picture, the title logo and character picture,
// and the rows of words of the menu and option screens.
#include <algorithm>
#include <cmath>
#include <string>

#include "render/cells.h"
#include "sheets.h"

namespace art {
namespace {

using namespace render;

// Menu and option words. Items that are not selected are drawn faded over
// the veiled backdrop, so the words are near white throughout and sit in a
// soft dark halo: even faded they keep more than 4.5:1 against what is
// behind them. Items that cannot be chosen are a light grey (and struck
// through, with a padlock tag).
const TextStyle kItem{.face = Face::Bold, .size = 19, .top = Hex(0xFFFFFF), .bottom = Hex(0xF4F8FF),
                      .outline = 3.5};
const TextStyle kGreyItem{.face = Face::Bold, .size = 19, .top = Hex(0xE8E8EE),
                          .bottom = Hex(0xDCDCE4), .outline = 3.5, .line = Hex(0x202028)};
const TextStyle kValue{.face = Face::Bold, .size = 17, .top = Hex(0xFFF0B0), .bottom = Hex(0xFFC040),
                       .outline = 3.0};

// The baseline that centres capitals in a 32-texel row.
double RowBaseline(const TextStyle& s) { return 16 + CapHeight(s.face, s.size) * s.scale_y / 2; }

// A dark, blurred halo around the words, inside the cell.
void Halo(cairo_t* cr, double w, double h, const std::string& text, double x, double y, const TextStyle& s) {
  Layer l{int(w), int(h)};
  TextStyle dark = s;
  dark.top = dark.bottom = dark.line = {0, 0, 0};
  dark.outline = 9;
  DrawText(l.cr, text, x, y, Align::Left, dark);
  l.Blur(2, 2);
  PaintLayer(cr, l, 0, 0, 0.85);
}

// A menu row: words from the left margin.
void Row(Canvas& c, const Cell& cell, const std::string& text, const TextStyle& style, double x = 14) {
  c.PaintCell(cell, [&](cairo_t* cr, double w, double h) {
    TextStyle s = style;
    s.size = std::min(s.size, FitTextSize(text, s.face, w - x - 6, s.size));
    Halo(cr, w, h, text, x, RowBaseline(s), s);
    DrawText(cr, text, x, RowBaseline(s), Align::Left, s);
  });
}

// A header row: larger display letters over a rule.
void Header(Canvas& c, const Cell& cell, const std::string& text) {
  c.PaintCell(cell, [&](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 8, h - 5, w - 16, 2);
    // The gradient starts and ends where the rule does, so the rule fades to nothing at both tips
    // and is solid in the middle.
    cairo_pattern_t* g = cairo_pattern_create_linear(8, 0, w - 8, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.75, 0.3, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.75, 0.3, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.3, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this releases only the one from
    // creation.
    cairo_pattern_destroy(g);
    TextStyle s{.face = Face::DisplayBlack, .size = 26, .top = Hex(0xFFF4C0), .bottom = Hex(0xFFA020),
                .outline = 4};
    s.size = std::min(s.size, FitTextSize(text, s.face, w - 20, s.size));
    // With a 32-texel row the rule covers y 27 to 29, so a baseline of 25 leaves two texels
    // between letters and rule.
    DrawText(cr, text, w / 2, 25, Align::Centre, s);
  });
}

void Stars(cairo_t* cr, double w, double h, unsigned seed, int count) {
  // A fixed little generator, so the stars land in the same places every run.
  unsigned s = seed;
  auto next = [&] {
    // Unsigned arithmetic wraps, which the generator relies on. Its lowest bits repeat soonest, so
    // the result drops eight of them and scales the next sixteen to 0 to 1, both ends included.
    s = s * 1103515245u + 12345u;
    return double((s >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < count; ++i) {
    // Each star takes three numbers in this order, so adding or reordering a call moves all the
    // later stars. Brightness runs from 0.35 to 1.
    double x = next() * w, y = next() * h, b = 0.35 + 0.65 * next();
    cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
    // The extra blue is capped at full: a brightness of 0.95 gives 1.0, not 1.05.
    SetColor(cr, {b, b, std::min(1.0, b + 0.1)});
    cairo_fill(cr);
  }
}

}  // namespace

void PaintCredit(Canvas& c) {
  c.PaintCell(cells::kCreditPicture, [](cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.04, 0.05, 0.14);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.06, 0.18);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Stars(cr, w, h, 7, 70);
    cairo_rectangle(cr, 3.5, 3.5, w - 7, h - 7);
    SetColor(cr, Hex(0x8FB4FF), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 40, 26);
    DrawCraft(cr, 80);
    cairo_restore(cr);
    TextStyle small{.face = Face::Bold, .size = 12, .top = Hex(0xB8C8E8), .bottom = Hex(0x8898C0),
                    .outline = 2};
    DrawText(cr, "THE PROJECT-KRV TEAM", w / 2, 128, Align::Centre, small);
    DrawText(cr, "PRESENTS", w / 2, 146, Align::Centre, small);
    TextStyle big{.face = Face::DisplayBlack, .size = FitTextSize("PROJECT-KRV", Face::DisplayBlack, 220, 40),
                  .top = Hex(0xFFFFFF), .bottom = Hex(0x80C0FF), .outline = 4};
    DrawText(cr, "PROJECT-KRV", w / 2, 186, Align::Centre, big);
    TextStyle tiny{.face = Face::Bold, .size = 9, .top = Hex(0x8898C0), .bottom = Hex(0x6878A0),
                   .outline = 0};
    DrawText(cr, "PICTURES DRAWN WITH CAIRO", w / 2, 220, Align::Centre, tiny);
    DrawText(cr, "TYPE: DEJAVU SANS, LEAGUE SPARTAN", w / 2, 234, Align::Centre, tiny);
  });
}

void PaintTitle(Canvas& c) {
  c.PaintCell(cells::kTitleLogo, [](cairo_t* cr, double w, double h) {
    // A speed streak behind the letters.
    cairo_move_to(cr, 6, 112);
    cairo_line_to(cr, w - 30, 96);
    cairo_line_to(cr, w - 20, 104);
    cairo_line_to(cr, 6, 120);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(6, 0, w - 20, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.4, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.9, 1, 0.9);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    TextStyle project{.face = Face::DisplayBlack, .size = 34, .top = Hex(0xFFF4C0),
                      .bottom = Hex(0xFFA020), .outline = 5};
    // The name breaks after its hyphen, the way a word is broken over lines.
    project.size = FitTextSize("PROJECT-", project.face, 190, 40);
    DrawText(cr, "PROJECT-", w / 2, 58, Align::Centre, project);
    TextStyle krv{.face = Face::DisplayBlack, .size = 90, .top = Hex(0xFFFFFF), .bottom = Hex(0x3C8CFF),
                  .outline = 6, .shadow = 4};
    krv.size = FitTextSize("KRV", krv.face, w - 40, 100);
    DrawText(cr, "KRV", w / 2, 138, Align::Centre, krv);
    TextStyle tag{.face = Face::Bold, .size = 12, .top = Hex(0xD0E0FF), .bottom = Hex(0xA0B8E8),
                  .outline = 3};
    DrawText(cr, "A SHOOT-'EM-UP", w / 2, h - 12, Align::Centre, tag);
  });
}

void PaintTitleCharacter(Canvas& c) {
  c.PaintCell(cells::kTitleCharacter, [](cairo_t* cr, double w, double h) {
    // The companion, large, with the craft swooping past below it.
    Ellipse(cr, w / 2, h / 2, 112, 112);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 20, w / 2, h / 2, 112);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_translate(cr, 34, 18);
    DrawCompanion(cr, 1, 188);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 150, 170);
    cairo_rotate(cr, -0.25);
    DrawCraft(cr, 96);
    cairo_restore(cr);
  });
}

void PaintMenu(Canvas& c) {
  c.PaintCell(cells::kPrompt[0], [](cairo_t* cr, double w, double) {
    TextStyle s = kItem;
    s.face = Face::DisplayBlack;
    s.size = 22;
    s.top = Hex(0xFFFFFF);
    s.bottom = Hex(0xFFD060);
    DrawText(cr, "PRESS  Z  TO START", w / 2, RowBaseline(s), Align::Centre, s);
  });
  c.PaintCell(cells::kPrompt[1], [](cairo_t* cr, double w, double) {
    TextStyle s = kItem;
    s.size = FitTextSize("Z SHOT  X SLOW  C THROW  P PAUSE", s.face, w - 12, 13);
    DrawText(cr, "Z SHOT  X SLOW  C THROW  P PAUSE", w / 2, RowBaseline(s), Align::Centre, s);
  });
  Header(c, cells::kMainMenuHeader, "MAIN MENU");
  Row(c, cells::kMenuStage1, "STAGE 1", kItem);
  Row(c, cells::kMenuStage2, "STAGE 2", kItem);
  Row(c, cells::kMenuUnavailable[0], "STAGE 3", kGreyItem);
  Row(c, cells::kMenuUnavailable[1], "PRACTICE", kGreyItem);
  Row(c, cells::kMenuUnavailable[2], "REPLAYS", kGreyItem);
}

void PaintOption(Canvas& c) {
  // Row 0 is both the main menu's item and the option screen's header, so it
  // is drawn as an item that reads as a title too.
  Row(c, cells::kMenuOptions, "OPTIONS", kItem);
  Row(c, cells::kOptionColourLabel, "COLOURS", kItem, 8);
  Row(c, cells::kOptionPacingLabel, "FRAME PACING", kItem, 8);
  Row(c, cells::kOptionLivesLabel, "LIVES", kItem, 8);
  const char* buttons[4] = {"SHOT BUTTON", "SLOW BUTTON", "THROW BUTTON", "EXTRA BUTTON"};
  for (int k = 0; k < 4; ++k) Row(c, cells::kOptionButtonLabel[k], buttons[k], kItem, 8);
}

void PaintOption2(Canvas& c) {
  Row(c, cells::kOptionButtonLabel[4], "PAUSE BUTTON", kItem, 8);
  Row(c, cells::kOptionExit, "BACK TO TITLE", kItem, 8);
  // The pacing values are drawn centred on x 320, 255 wide: their words start
  // at texel 80 so they line up with the other values at about x 272.
  const char* pacing[3] = {"60 FPS, SAVES POWER", "60 FPS, STEADY", "30 FPS, SLOW PC"};
  for (int k = 0; k < 3; ++k) Row(c, cells::kPacingValue[k], pacing[k], kValue, 80);
  c.PaintCell(cells::kUnavailableMark, [](cairo_t* cr, double w, double h) {
    // A strike through the words and a padlock tag at the right end.
    cairo_rectangle(cr, 10, h / 2 - 1.5, 150, 3);
    SetColor(cr, Hex(0xD03030), 0.85);
    cairo_fill(cr);
    RoundRect(cr, w - 92, 5, 84, h - 10, 5);
    FillFlat(cr, Hex(0x3A3A46), 2, kOutline, 0.95);
    cairo_arc(cr, w - 78, 13, 4, M_PI, 2 * M_PI);
    SetColor(cr, Hex(0xC8C8D0));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, w - 84, 13, 12, 10, 2);
    FillFlat(cr, Hex(0xE0B040), 1.2);
    TextStyle s{.face = Face::Bold, .size = 11, .top = Hex(0xE0E0E8), .bottom = Hex(0xB0B0C0),
                .outline = 0};
    DrawText(cr, "LOCKED", w - 66, 21, Align::Left, s);
  });
  Row(c, cells::kColourValue[0], "16-BIT", kValue, 16);
  Row(c, cells::kColourValue[1], "32-BIT", kValue, 16);
}

}  // namespace art
