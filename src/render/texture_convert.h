#pragma once
#include <cstdint>
#include <vector>

#include "render/dds.h"
#include "render/device.h"

// Conversion of decoded texture pixels into the format a texture is asked
// for, done on the CPU so that a 16-bit texture holds 16-bit colour whatever
// the driver would have chosen. Only the picture itself: textures are
// sampled nearest from it, so no smaller levels are made.
//
// Packed layouts (what the GL device uploads as is):
//   A8R8G8B8: bytes R, G, B, A
//   A4R4G4B4: 16-bit words R << 12 | G << 8 | B << 4 | A
//   R8G8B8:   bytes R, G, B (no alpha: samples as opaque)
//   R5G6B5:   16-bit words R << 11 | G << 5 | B (no alpha: samples as opaque)

namespace render {

struct ConvertedTexture {
  TextureFormat format = kFmtA8R8G8B8;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // rows top first, packed as above
};

// False for a format the game never asks for.
bool IsSupportedTextureFormat(uint32_t format);
int BytesPerTexel(TextureFormat format);

// False when the format is not one of the four or the image holds no
// pixels of its size.
bool ConvertTexture(const DdsImage& image, TextureFormat format, ConvertedTexture& out);

// The 8-bit RGBA value a texel of `format` shows when sampled, for checks.
void UnpackTexel(TextureFormat format, const uint8_t* texel, uint8_t rgba[4]);

}  // namespace render
