#pragma once
#include <cstdint>
#include <vector>

#include "render/dds.h"
#include "render/device.h"

// Conversion of decoded texture pixels into the format a texture is asked
// for, with the full mipmap chain, done on the CPU so that a 16-bit texture
// holds 16-bit colour whatever the driver would have chosen.
//
// Packed layouts (what the GL device uploads as is):
//   A8R8G8B8: bytes R, G, B, A
//   A4R4G4B4: 16-bit words R << 12 | G << 8 | B << 4 | A
//   R8G8B8:   bytes R, G, B (no alpha: samples as opaque)
//   R5G6B5:   16-bit words R << 11 | G << 5 | B (no alpha: samples as opaque)

namespace render {

struct TextureLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
};

struct ConvertedTexture {
  TextureFormat format = kFmtA8R8G8B8;
  std::vector<TextureLevel> levels;  // level 0 first, down to 1 by 1
};

// False for a format the game never asks for.
bool IsSupportedTextureFormat(uint32_t format);
int BytesPerTexel(TextureFormat format);

// Each level halves both sides (never below 1) with a box filter over the
// level above, the way a linear mip filter builds the chain.
bool ConvertTexture(const DdsImage& image, TextureFormat format, ConvertedTexture& out);

// The 8-bit RGBA value a texel of `format` shows when sampled, for checks.
void UnpackTexel(TextureFormat format, const uint8_t* texel, uint8_t rgba[4]);

}  // namespace render
