/*
 * Converts 8-bit RGBA pixels into one of four packed texel layouts and reads single texels back.
 * ConvertTexture checks the request, then Pack sizes the output with BytesPerTexel and fills it.
 * UnpackTexel reverses the packing for one texel, with Expand undoing Quantize, so a change to a
 * layout in one must be made in the other.
 */
#include "render/texture_convert.h"

#include <cstring>

namespace render {
namespace {

// 8 bits to `bits` bits, rounded to the nearest level.
uint32_t Quantize(uint8_t v, int bits) {
  uint32_t max = (1u << bits) - 1;
  // The 127 is just under half of 255, so the division rounds: 128 at 4 bits gives (1920 + 127) /
  // 255 = 8.
  return (uint32_t(v) * max + 127) / 255;
}
uint8_t Expand(uint32_t v, int bits) {
  uint32_t max = (1u << bits) - 1;
  // Level 8 of 4 bits comes back as (2040 + 7) / 15 = 136, and the top level 15 as exactly 255.
  return uint8_t((v * 255 + max / 2) / max);
}

void Pack(TextureFormat format, int w, int h, const uint8_t* rgba, ConvertedTexture& out) {
  out.width = w;
  out.height = h;
  size_t n = size_t(w) * h;
  out.bytes.resize(n * size_t(BytesPerTexel(format)));
  uint8_t* bytes = out.bytes.data();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = rgba + i * 4;
    switch (format) {
      case kFmtA8R8G8B8:
        std::memcpy(bytes + i * 4, p, 4);
        break;
      case kFmtR8G8B8:
        std::memcpy(bytes + i * 3, p, 3);
        break;
      case kFmtA4R4G4B4: {
        uint16_t t = uint16_t(Quantize(p[0], 4) << 12 | Quantize(p[1], 4) << 8 |
                              Quantize(p[2], 4) << 4 | Quantize(p[3], 4));
        // Copied bytewise because the buffer is a byte array; the word keeps the machine's byte
        // order, which UnpackTexel reads back the same way.
        std::memcpy(bytes + i * 2, &t, 2);
        break;
      }
      case kFmtR5G6B5: {
        uint16_t t = uint16_t(Quantize(p[0], 5) << 11 | Quantize(p[1], 6) << 5 | Quantize(p[2], 5));
        std::memcpy(bytes + i * 2, &t, 2);
        break;
      }
    }
  }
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
  // Cleared first, so a refused request leaves an empty picture and not the previous one.
  out = ConvertedTexture{};
  if (!IsSupportedTextureFormat(format)) return false;
  // Pack reads four bytes per pixel without bounds checks and relies on this size test. The signs
  // are tested first, since a negative side would turn huge as size_t.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != size_t(image.width) * image.height * 4)
    return false;
  out.format = format;
  Pack(format, image.width, image.height, image.rgba.data(), out);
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
