/*
 * Turns finished drawings into files: sheets become DDS files and contact-sheet PNGs, icons a C++
 * header or a PNG. The DDS, the header and the reduced half of a contact sheet start from
 * Canvas::Rgba, which gives straight alpha with rows top first, and each then packs those bytes in
 * its own order. The PNGs are encoded by Cairo from surfaces that hold premultiplied pixels.
 * Contact sheets draw text, so LoadFonts must have succeeded before they are made.
 */
#include "output.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "render/cells_catalogue.h"
#include "sheets.h"

namespace art {
namespace {

// Sends the low byte first whatever the machine's byte order: 0x20534444 goes out as 44 44 53 20,
// which reads "DDS ".
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

// Palette of the cell outlines on the contact sheet.
constexpr Rgb kCellColours[] = {Hex(0xFF4040), Hex(0x40FF60), Hex(0x40A0FF), Hex(0xFFE040),
                                Hex(0xFF40FF), Hex(0x40FFFF)};

}  // namespace

// Builds the whole file in memory, then writes it in one go. The four magic bytes and the 124-byte
// header must come to exactly 32 words, since the pixels start at byte 128; a word added or
// dropped here would shift the whole picture.
bool WriteDds(const Canvas& canvas, bool alpha, const std::string& path) {
  const int w = canvas.width(), h = canvas.height();
  const uint32_t bytes_per_pixel = alpha ? 4 : 3;
  std::vector<uint8_t> out;
  out.reserve(128 + size_t(w) * h * bytes_per_pixel);
  Put32(out, 0x20534444);  // "DDS "
  Put32(out, 124);
  Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  Put32(out, uint32_t(h));
  Put32(out, uint32_t(w));
  // Rows are packed without padding, so a 24-bit sheet 256 pixels wide has a pitch of 768 bytes.
  Put32(out, uint32_t(w) * bytes_per_pixel);  // pitch
  Put32(out, 0);                               // depth
  Put32(out, 0);                               // mip levels: the loader builds them
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);                          // pixel format size
  Put32(out, alpha ? 0x40 | 0x1 : 0x40);  // RGB, with alpha pixels
  Put32(out, 0);                           // no FourCC
  Put32(out, bytes_per_pixel * 8);
  Put32(out, 0x00FF0000);
  Put32(out, 0x0000FF00);
  Put32(out, 0x000000FF);
  Put32(out, alpha ? 0xFF000000 : 0);
  Put32(out, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) Put32(out, 0);

  std::vector<uint8_t> rgba = canvas.Rgba();
  // Blue goes first because the masks above place red in the high bits of a little-endian word.
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    const uint8_t* p = &rgba[i * 4];
    out.push_back(p[2]);
    out.push_back(p[1]);
    out.push_back(p[0]);
    if (alpha) out.push_back(p[3]);
  }

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Closing flushes buffered bytes and can fail, so its result counts too. It stands left of && so
  // that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
  return ok;
}

bool WriteIconHeader(int size, const std::string& path) {
  Canvas icon(size, size, false);
  cairo_save(icon.cr());
  DrawCraft(icon.cr(), size);
  cairo_restore(icon.cr());
  std::vector<uint8_t> rgba = icon.Rgba();
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
    return false;
  }
  std::fprintf(f,
               "// Made by krv-art at build time from the craft of system.dds: the window\n"
               "// icon, %d by %d ARGB8888 words with straight alpha, rows top first.\n"
               "#pragma once\n#include <cstdint>\n\n"
               "constexpr int kWindowIconSize = %d;\n"
               "constexpr uint32_t kWindowIconPixels[%d] = {\n",
               size, size, size, size * size);
  for (int i = 0; i < size * size; ++i) {
    const uint8_t* p = &rgba[size_t(i) * 4];
    // Opaque red, bytes 255 0 0 255, becomes 0xFFFF0000.
    uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    std::fprintf(f, "0x%08X,%s", argb, (i % 8 == 7) ? "\n" : " ");
  }
  std::fprintf(f, "};\n");
  bool ok = std::fclose(f) == 0;
  if (!ok) std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
  return ok;
}

// A failed drawing returns before the path is touched, so a file already there is kept.
bool WriteIconPng(int size, const std::string& path) {
  Canvas icon(size, size, false);
  if (!DrawIcon(icon.cr(), size)) return false;
  cairo_surface_flush(icon.surface());
  const bool ok = cairo_surface_write_to_png(icon.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
  return ok;
}

// Draws the sheet twice side by side, first the canvas itself and then its reduced copy. A canvas
// 256 wide is doubled, which makes the picture 2 * 512 + 16 = 1040 wide and starts the right half
// at x = 528.
bool WriteContactSheet(const Canvas& canvas, render::Sheet sheet, const std::string& title,
                       const std::string& path) {
  const int w = canvas.width(), h = canvas.height();
  // Small sheets doubled; the cells' rectangles are in layout texels.
  const int scale = w >= 512 ? 1 : 2, gap = 16, head = 24;
  // Cells are given in layout texels, so the canvas's own scale comes in as well: on a canvas of
  // scale 2 and width 512, a cell at left 10 is outlined from 20.
  const int cell_scale = scale * canvas.scale();
  const int cw = 2 * w * scale + gap, ch = h * scale + head;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
  cairo_paint(cr);

  // The sheet reduced to four bits per channel, as straight RGBA.
  std::vector<uint8_t> rgba = canvas.Rgba();
  std::vector<uint8_t> quant(rgba.size());
  // Rounds to the nearest of 16 levels, then multiplies by 17 to spread them over 0 to 255 again:
  // 128 becomes level 8 and then 136, while 255 stays 255. Alpha is reduced in the same way.
  for (size_t i = 0; i < rgba.size(); ++i) quant[i] = uint8_t((rgba[i] * 15 + 127) / 255 * 17);
  cairo_surface_t* q = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  {
    uint8_t* d = cairo_image_surface_get_data(q);
    int stride = cairo_image_surface_get_stride(q);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &quant[(size_t(y) * w + x) * 4];
        uint32_t a = p[3];
        // Cairo's ARGB32 holds colour already multiplied by alpha, so the straight values are
        // converted here.
        uint32_t px = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        std::memcpy(d + size_t(y) * stride + size_t(x) * 4, &px, 4);
      }
    cairo_surface_mark_dirty(q);
  }

  for (int half = 0; half < 2; ++half) {
    double ox = half * (w * scale + gap), oy = head;
    // Checkerboard behind the transparent parts.
    for (int y = 0; y < h * scale; y += 16)
      for (int x = 0; x < w * scale; x += 16) {
        bool dark = ((x + y) / 16) % 2;
        cairo_set_source_rgb(cr, dark ? 0.35 : 0.45, dark ? 0.35 : 0.45, dark ? 0.38 : 0.48);
        cairo_rectangle(cr, ox + x, oy + y, 16, 16);
        cairo_fill(cr);
      }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, half == 0 ? canvas.surface() : q, 0, 0);
    // Nearest sampling keeps texels as hard squares when the sheet is doubled.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);

    int n = 0;
    for (const render::NamedCell& nc : render::kCellCatalogue) {
      if (nc.cell.sheet != sheet) continue;
      // Only cells of this sheet advance the count, so both halves give a cell the same colour.
      // The 6 must match the length of kCellColours.
      Rgb c = kCellColours[n++ % 6];
      cairo_set_line_width(cr, 1);
      SetColor(cr, c, 0.9);
      // The half-pixel offset centres the one-pixel line on a pixel row, and the reduced size
      // keeps the outline inside its cell.
      cairo_rectangle(cr, ox + nc.cell.left * cell_scale + 0.5, oy + nc.cell.top * cell_scale + 0.5,
                      nc.cell.width * cell_scale - 1, nc.cell.height * cell_scale - 1);
      cairo_stroke(cr);
      if (half == 0) {
        TextStyle label{.face = Face::Bold, .size = 9, .top = c, .bottom = c, .outline = 2.5,
                        .line = {0, 0, 0}};
        DrawText(cr, nc.name, ox + nc.cell.left * cell_scale + 3, oy + nc.cell.top * cell_scale + 11,
                 Align::Left, label);
      }
    }
  }
  TextStyle heading{.face = Face::Bold, .size = 13, .outline = 0};
  DrawText(cr, title + "  (left: as loaded in 32-bit mode; right: 4 bits per channel)", 6, 17,
           Align::Left, heading);

  cairo_surface_flush(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "krv-art: cannot write %s\n", path.c_str());
  cairo_surface_destroy(q);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace art
