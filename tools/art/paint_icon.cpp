// The desktop icon: the player's craft, nose to the right. From 32 pixels up
// it is the craft of the system sheet, drawn to the icon's size (and, as an
// SVG, to any size). The 16, 22 and 24 pixel icons are drawn for their size
// instead, pixel by pixel: fewer and bolder shapes (the fuselage, the swept
// wings, the tail fin, the glass and the flame), each a whole number of
// pixels, with the dark outline of every sprite, since a scaled-down craft
// turns into a blur at those sizes.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "output.h"
#include "sheets.h"

namespace art {
namespace {

struct PixelIcon {
  int size;
  const char* const* rows;  // `size` rows of `size` letters, top first
};

// . transparent   k outline   w fuselage   g its shaded underside
// b wing   B the wing's shaded edge   r red (fin, stripe, tip light)
// c glass   C the glass's highlight   o flame   y the flame's core
// G the green tip light
constexpr const char* kIcon16[] = {
    "................",
    "..kkk...........",
    "..kbbk..........",
    "..kbbbk.........",
    "...kbbbk........",
    ".kk.kBbbkkkk....",
    "krrkkkkkwwwwkk..",
    "kooywwwwwwcCwwk.",
    "kooywwwwwwwwwwk.",
    "kkkkgrrrrrrgkk..",
    ".kk.kBbbkkkk....",
    "...kbbbk........",
    "..kbbbk.........",
    "..kbbk..........",
    "..kkk...........",
    "................",
};

constexpr const char* kIcon22[] = {
    "......................",
    "..kkkk................",
    "..kRbbk...............",
    "..kbbbbk..............",
    "...kbbbbk.............",
    "...kBbbbbk............",
    ".kk.kBbbbbk...........",
    "krrk.kBbbbbkkkkk......",
    "krrrkkkkkkkkwwwwkk....",
    ".kooywwwwwwwwwcccwkk..",
    "koooyywwwwwwwwcCcwwwk.",
    "koooyywwwwwwwwwwwwwwk.",
    ".kooygggggggggggggkk..",
    "kkkkkrrrrrrrrrrgkk....",
    ".kk.kBbbbbkkkkkk......",
    "....kBbbbbk...........",
    "...kBbbbbk............",
    "...kbbbbk.............",
    "..kbbbbk..............",
    "..kGbbk...............",
    "..kkkk................",
    "......................",
};

constexpr const char* kIcon24[] = {
    "........................",
    "..kkkk..................",
    "..kRbbk.................",
    "..kbbbbk................",
    "...kbbbbk...............",
    "...kBbbbbk..............",
    "....kBbbbbk.............",
    ".kk.kBbbbbbk............",
    "krrk.kBbbbbbkkkkk.......",
    "krrrkkkkkkkkkwwwwkk.....",
    ".krrwwwwwwwwwwwcccwkk...",
    "kooyywwwwwwwwwwcCccwwk..",
    "kooyywwwwwwwwwwwwwwwwwk.",
    ".kooywwwwwwwwwwwwwwwwk..",
    "..kkggggggggggggggggk...",
    "kkkkkrrrrrrrrrrrgkkk....",
    ".kk.kBbbbbbkkkkkk.......",
    "....kBbbbbbk............",
    "....kBbbbbk.............",
    "...kBbbbbk..............",
    "...kbbbbk...............",
    "..kbbbbk................",
    "..kGbbk.................",
    "..kkkk..................",
};

constexpr PixelIcon kPixelIcons[] = {{16, kIcon16}, {22, kIcon22}, {24, kIcon24}};

// The letters' colours, the craft's own (tools/art/paint_system.cpp).
bool PixelColour(char letter, Rgb& colour) {
  switch (letter) {
    case 'k': colour = kOutline; return true;
    case 'w': colour = Hex(0xE8ECF4); return true;
    case 'g': colour = Hex(0x9AA4B8); return true;
    case 'b': colour = Hex(0x4A78F0); return true;
    case 'B': colour = Hex(0x2A48A8); return true;
    case 'r': colour = Hex(0xE0302A); return true;
    case 'R': colour = Hex(0xFF5040); return true;
    case 'G': colour = Hex(0x50FF80); return true;
    case 'c': colour = Hex(0x2A8CE0); return true;
    case 'C': colour = Hex(0xC0F4FF); return true;
    case 'o': colour = Hex(0xFF9A30); return true;
    case 'y': colour = Hex(0xFFF2B0); return true;
    default: return false;
  }
}

const PixelIcon* FindPixelIcon(int size) {
  for (const PixelIcon& icon : kPixelIcons)
    if (icon.size == size) return &icon;
  return nullptr;
}

// False (with a message) when a row is not `size` letters or a letter has no
// colour: the drawing's own check, run before anything is written.
bool PaintPixelIcon(cairo_t* cr, const PixelIcon& icon) {
  for (int y = 0; y < icon.size; ++y) {
    const char* row = icon.rows[y];
    if (int(std::strlen(row)) != icon.size) {
      std::fprintf(stderr, "krv-art: row %d of the %d-pixel icon is not %d pixels\n", y, icon.size, icon.size);
      return false;
    }
    for (int x = 0; x < icon.size; ++x) {
      if (row[x] == '.') continue;
      Rgb colour;
      if (!PixelColour(row[x], colour)) {
        std::fprintf(stderr, "krv-art: '%c' in the %d-pixel icon has no colour\n", row[x], icon.size);
        return false;
      }
      SetColor(cr, colour);
      cairo_rectangle(cr, x, y, 1, 1);
      cairo_fill(cr);
    }
  }
  return true;
}

}  // namespace

bool DrawIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  bool ok = true;
  if (const PixelIcon* icon = FindPixelIcon(size)) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    ok = PaintPixelIcon(cr, *icon);
  } else {
    DrawCraft(cr, size);
  }
  cairo_restore(cr);
  return ok;
}

bool WriteIconSvg(const std::string& path) {
  // The drawing's own 64 units; a desktop scales it as it likes.
  constexpr double kUnits = 64;
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kUnits, kUnits);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  DrawCraft(cr, kUnits);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace art
