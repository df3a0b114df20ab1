/*
 * Turns decoded RGBA pixels into a packed mipmap chain and reads single packed texels back.
 * ConvertTexture keeps a working copy in 8-bit RGBA, packs it into the asked format as one level,
 * halves the copy and repeats down to 1 by 1. UnpackTexel undoes the packing of one texel, so its
 * shifts and channel order must change together with those of PackLevel.
 */
#include "render/texture_convert.h"

#include <cstring>

namespace render {
namespace {

// 8 bits to `bits` bits, rounded to the nearest level.
uint32_t Quantize(uint8_t v, int bits) {
  // Adding 127, half of 255, rounds the division. With 4 bits, 200 becomes (200 * 15 + 127) / 255
  // = 12, and Expand takes 12 back to (12 * 255 + 7) / 15 = 204.
  uint32_t max = (1u << bits) - 1;
  return (uint32_t(v) * max + 127) / 255;
}
uint8_t Expand(uint32_t v, int bits) {
  uint32_t max = (1u << bits) - 1;
  return uint8_t((v * 255 + max / 2) / max);
}

void PackLevel(TextureFormat format, int w, int h, const uint8_t* rgba, TextureLevel& level) {
  level.width = w;
  level.height = h;
  size_t n = size_t(w) * h;
  // Rows follow one another without padding: an R8G8B8 level 3 texels wide takes 9 bytes a row.
  level.bytes.resize(n * size_t(BytesPerTexel(format)));
  uint8_t* out = level.bytes.data();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = rgba + i * 4;
    switch (format) {
      case kFmtA8R8G8B8:
        std::memcpy(out + i * 4, p, 4);
        break;
      case kFmtR8G8B8:
        std::memcpy(out + i * 3, p, 3);
        break;
      case kFmtA4R4G4B4: {
        uint16_t t = uint16_t(Quantize(p[0], 4) << 12 | Quantize(p[1], 4) << 8 |
                              Quantize(p[2], 4) << 4 | Quantize(p[3], 4));
        // Copied as a whole word, so the bytes lie in the machine's own order and `out` needs no
        // alignment.
        std::memcpy(out + i * 2, &t, 2);
        break;
      }
      case kFmtR5G6B5: {
        uint16_t t = uint16_t(Quantize(p[0], 5) << 11 | Quantize(p[1], 6) << 5 | Quantize(p[2], 5));
        std::memcpy(out + i * 2, &t, 2);
        break;
      }
    }
  }
}

std::vector<uint8_t> HalveLevel(const std::vector<uint8_t>& src, int w, int h, int nw, int nh) {
  std::vector<uint8_t> dst(size_t(nw) * nh * 4);
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x) {
      int x0 = x * 2, y0 = y * 2;
      // A side of 1 has no second texel, so the first counts twice; a 4 by 1 level thus averages
      // pairs along its width.
      int x1 = x0 + 1 < w ? x0 + 1 : x0, y1 = y0 + 1 < h ? y0 + 1 : y0;
      for (int c = 0; c < 4; ++c) {
        uint32_t s = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                     src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
        // Adding 2 rounds to nearest, and four texels of 255 still give (1020 + 2) / 4 = 255.
        dst[(size_t(y) * nw + x) * 4 + c] = uint8_t((s + 2) / 4);
      }
    }
  return dst;
}

}  // namespace

bool IsSupportedTextureFormat(uint32_t format) {
  return format == kFmtA8R8G8B8 || format == kFmtA4R4G4B4 || format == kFmtR8G8B8 ||
         format == kFmtR5G6B5;
}

int BytesPerTexel(TextureFormat format) {
  switch (format) {
    case kFmtA8R8G8B8: return 4;
    case kFmtR8G8B8: return 3;
    case kFmtA4R4G4B4:
    case kFmtR5G6B5: return 2;
  }
  return 4;
}

bool ConvertTexture(const DdsImage& image, TextureFormat format, ConvertedTexture& out) {
  // Cleared before the checks, so a refused image leaves no levels from an earlier call.
  out = ConvertedTexture{};
  if (!IsSupportedTextureFormat(format)) return false;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != size_t(image.width) * image.height * 4)
    return false;
  out.format = format;
  std::vector<uint8_t> level = image.rgba;
  int w = image.width, h = image.height;
  for (;;) {
    out.levels.emplace_back();
    PackLevel(format, w, h, level.data(), out.levels.back());
    if (w == 1 && h == 1) break;
    // The longer side goes on halving after the shorter reaches 1: 8 by 2 gives 4 by 1, 2 by 1 and
    // 1 by 1.
    int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    // Filters the 8-bit copy rather than the packed level, so the rounding of 16-bit formats does
    // not build up down the chain.
    level = HalveLevel(level, w, h, nw, nh);
    w = nw;
    h = nh;
  }
  return true;
}

void UnpackTexel(TextureFormat format, const uint8_t* texel, uint8_t rgba[4]) {
  uint16_t t = 0;
  switch (format) {
    case kFmtA8R8G8B8:
      std::memcpy(rgba, texel, 4);
      break;
    case kFmtR8G8B8:
      std::memcpy(rgba, texel, 3);
      rgba[3] = 255;
      break;
    case kFmtA4R4G4B4:
      std::memcpy(&t, texel, 2);
      rgba[0] = Expand(t >> 12, 4);
      rgba[1] = Expand((t >> 8) & 15, 4);
      rgba[2] = Expand((t >> 4) & 15, 4);
      rgba[3] = Expand(t & 15, 4);
      break;
    case kFmtR5G6B5:
      std::memcpy(&t, texel, 2);
      rgba[0] = Expand(t >> 11, 5);
      rgba[1] = Expand((t >> 5) & 63, 6);
      rgba[2] = Expand(t & 31, 5);
      rgba[3] = 255;
      break;
  }
}

}  // namespace render
