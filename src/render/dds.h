#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

// Reader of DDS texture files: the 128-byte header, uncompressed pixels given
// by bit masks (RGB with or without alpha in 16, 24 or 32 bits, luminance with
// or without alpha, alpha only) and the block-compressed DXT1, DXT3 and DXT5.
// Only the top image is decoded; the mip levels the file holds are checked to
// fit it and otherwise skipped (textures are sampled from the top level alone).
//
// Every file that is truncated, has a size, mask or mip count that does not
// fit the file, or a format this reader does not know is refused with a
// reason; nothing in a file can make it read out of bounds, and it allocates
// at most a bounded multiple of the file's size.

namespace render {

// Decoded pixels, 8-bit R, G, B, A per pixel, rows top first.
struct DdsImage {
  int width = 0;
  int height = 0;
  bool has_alpha = false;  // the file's pixels carry alpha
  std::vector<uint8_t> rgba;
};

// Largest width or height accepted. The game's sheets are far smaller; the
// bound keeps a hostile file from making the loader hold gigabytes.
constexpr int kMaxDdsSide = 4096;

platform::Status DecodeDds(const uint8_t* data, size_t size, DdsImage& image);
platform::Status ReadDdsFile(const char* path, DdsImage& image);

}  // namespace render
