/*
 * Turns a DDS texture into 8-bit RGBA pixels, keeping the largest mip level alone. The file is
 * read whole into memory, the header is checked, and the pixel format is reduced to a Layout that
 * tells the block decoders or the mask decoder how to read the data. Those decoders do no bounds
 * checks on their source, so the size test in DecodeDds must come before them. The image is reset
 * at the start and filled after the last check, so a failure leaves it at its default value.
 */
#include "render/dds.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/plain_file.h"

namespace render {
namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
// Leaves out the four magic bytes before it, so the pixels start at byte 4 + 124 = 128.
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kFlagDepth = 0x800000;

constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;

constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

// Puts the first character in the lowest byte, to match what Le32 reads from the file: "DXT1"
// becomes 0x31545844. The casts through uint8_t keep a negative char from spreading its sign into
// the higher bytes.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}

// Built byte by byte, so the result depends on neither the alignment of p nor the byte order of
// the machine. The caller must have at least four bytes there.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

using platform::Status;

// One channel of a masked pixel format: where it sits and how wide it is.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // A mask without gaps, shifted down, is a run of ones, and adding one clears them all: 0xF800
  // gives 31, and 31 & 32 is 0. With a gap, 0xA gives 5, and 5 & 6 is 4, so it is refused. Extract
  // relies on this, because bits counts the set bits and equals the width just when there is no
  // gap.
  bool Valid() const { return mask == 0 || ((mask >> shift) & ((mask >> shift) + 1)) == 0; }
  uint8_t Extract(uint32_t pixel, uint8_t absent) const {
    if (mask == 0) return absent;
    uint32_t v = (pixel & mask) >> shift;
    // Shifting a 32-bit value by 32 is undefined, so the full-width mask gets its own case.
    uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales 0..max to 0..255, rounding to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 =
    // 132. The product needs 64 bits for wide channels.
    return uint8_t((uint64_t(v) * 255 + max / 2) / max);
  }
};

Channel MakeChannel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask) {
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
  }
  return c;
}

struct Layout {
  bool compressed = false;
  uint32_t four_cc = 0;
  uint32_t bytes_per_pixel = 0;  // uncompressed
  uint32_t bytes_per_block = 0;  // compressed
  bool luminance = false;
  Channel r, g, b, a;
};

uint64_t LevelBytes(const Layout& layout, uint64_t w, uint64_t h) {
  // Partial blocks are stored whole, so both sides round up: a 5 by 5 DXT1 level takes 2 * 2 * 8 =
  // 32 bytes, and a 1 by 1 level still takes 8.
  if (layout.compressed) return ((w + 3) / 4) * ((h + 3) / 4) * layout.bytes_per_block;
  return w * h * layout.bytes_per_pixel;
}

void Expand565(uint16_t c, uint8_t out[4]) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  out[0] = uint8_t((r * 255 + 15) / 31);
  out[1] = uint8_t((g * 255 + 31) / 63);
  out[2] = uint8_t((b * 255 + 15) / 31);
  out[3] = 255;
}

// Colour part of a DXT block (8 bytes): 4x4 pixels into `out` (16 RGBA).
// `one_bit_alpha`: DXT1, where c0 <= c1 selects three colours and
// transparent black.
void DecodeColorBlock(const uint8_t* p, bool one_bit_alpha, uint8_t out[16][4]) {
  uint16_t c0 = Le16(p), c1 = Le16(p + 2);
  uint8_t pal[4][4];
  Expand565(c0, pal[0]);
  Expand565(c1, pal[1]);
  // The raw 16-bit values are compared, not the expanded colours. In four-colour mode the last two
  // entries lie at one and two thirds between the ends: 255 and 0 give 170 and 85.
  if (c0 > c1 || !one_bit_alpha) {
    for (int k = 0; k < 3; ++k) {
      pal[2][k] = uint8_t((2 * pal[0][k] + pal[1][k] + 1) / 3);
      pal[3][k] = uint8_t((pal[0][k] + 2 * pal[1][k] + 1) / 3);
    }
    pal[2][3] = pal[3][3] = 255;
  } else {
    for (int k = 0; k < 3; ++k) pal[2][k] = uint8_t((pal[0][k] + pal[1][k]) / 2);
    pal[2][3] = 255;
    pal[3][0] = pal[3][1] = pal[3][2] = pal[3][3] = 0;
  }
  uint32_t bits = Le32(p + 4);
  // Two bits per pixel, the first pixel lowest, row by row. This writes the alpha byte as well, so
  // the DXT3 and DXT5 alpha decoders must run after it.
  for (int i = 0; i < 16; ++i) std::memcpy(out[i], pal[(bits >> (2 * i)) & 3], 4);
}

void DecodeDxt3Alpha(const uint8_t* p, uint8_t out[16][4]) {
  for (int i = 0; i < 16; ++i) {
    uint8_t nibble = (p[i / 2] >> ((i & 1) * 4)) & 15;
    // Multiplying by 17 spreads 0..15 exactly over 0..255: 8 becomes 136 and 15 becomes 255.
    out[i][3] = uint8_t(nibble * 17);
  }
}

void DecodeDxt5Alpha(const uint8_t* p, uint8_t out[16][4]) {
  uint8_t a[8];
  a[0] = p[0];
  a[1] = p[1];
  // The order of the two end values picks the mode. With 255 and 0, six steps lie between them,
  // from 219 down to 36; otherwise there are four steps, and the last two entries are fixed at 0
  // and 255.
  if (a[0] > a[1]) {
    for (int k = 1; k < 7; ++k) a[k + 1] = uint8_t(((7 - k) * a[0] + k * a[1] + 3) / 7);
  } else {
    for (int k = 1; k < 5; ++k) a[k + 1] = uint8_t(((5 - k) * a[0] + k * a[1] + 2) / 5);
    a[6] = 0;
    a[7] = 255;
  }
  uint64_t bits = 0;
  for (int k = 0; k < 6; ++k) bits |= uint64_t(p[2 + k]) << (8 * k);
  // Sixteen 3-bit indices fill the 48 bits gathered above, so an index may straddle two bytes.
  for (int i = 0; i < 16; ++i) out[i][3] = a[(bits >> (3 * i)) & 7];
}

void DecodeCompressed(const Layout& layout, const uint8_t* src, DdsImage& image) {
  int bw = (image.width + 3) / 4, bh = (image.height + 3) / 4;
  uint8_t block[16][4];
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      const uint8_t* p = src + (size_t(by) * bw + bx) * layout.bytes_per_block;
      if (layout.four_cc == FourCc('D', 'X', 'T', '1')) {
        DecodeColorBlock(p, true, block);
      } else {
        // A 16-byte block holds its alpha in the first half and its colours in the second.
        DecodeColorBlock(p + 8, false, block);
        if (layout.four_cc == FourCc('D', 'X', 'T', '5'))
          DecodeDxt5Alpha(p, block);
        else
          DecodeDxt3Alpha(p, block);
      }
      for (int i = 0; i < 16; ++i) {
        int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        // Drops the pixels of edge blocks that lie past the image: at width 5 the second block
        // covers x 4 to 7 and only x 4 is kept.
        if (x >= image.width || y >= image.height) continue;
        std::memcpy(&image.rgba[(size_t(y) * image.width + x) * 4], block[i], 4);
      }
    }
}

void DecodeMasked(const Layout& layout, const uint8_t* src, DdsImage& image) {
  size_t n = size_t(image.width) * image.height;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = src + i * layout.bytes_per_pixel;
    uint32_t pixel = 0;
    // Pixels are little-endian and follow each other without row padding, as LevelBytes also
    // counts them.
    for (uint32_t k = 0; k < layout.bytes_per_pixel; ++k) pixel |= uint32_t(p[k]) << (8 * k);
    uint8_t* out = &image.rgba[i * 4];
    if (layout.luminance) {
      out[0] = out[1] = out[2] = layout.r.Extract(pixel, 255);
    } else {
      out[0] = layout.r.Extract(pixel, 0);
      out[1] = layout.g.Extract(pixel, 0);
      out[2] = layout.b.Extract(pixel, 0);
    }
    out[3] = layout.a.Extract(pixel, 255);
  }
}

Status ReadLayout(const uint8_t* pf, Layout& layout, bool& has_alpha) {
  if (Le32(pf) != kPixelFormatSize) return Status::Fail("bad pixel format size");
  uint32_t flags = Le32(pf + 4);
  if (flags & kPfFourCc) {
    layout.compressed = true;
    layout.four_cc = Le32(pf + 8);
    if (layout.four_cc == FourCc('D', 'X', 'T', '1')) {
      layout.bytes_per_block = 8;
      has_alpha = true;  // one-bit alpha may be used by any block
    } else if (layout.four_cc == FourCc('D', 'X', 'T', '3') ||
               layout.four_cc == FourCc('D', 'X', 'T', '5')) {
      layout.bytes_per_block = 16;
      has_alpha = true;
    } else {
      return Status::Fail("unknown compressed format");
    }
    return {};
  }
  if (!(flags & (kPfRgb | kPfLuminance | kPfAlpha))) return Status::Fail("unknown pixel format");
  uint32_t bit_count = Le32(pf + 12);
  if (bit_count != 8 && bit_count != 16 && bit_count != 24 && bit_count != 32)
    return Status::Fail("unsupported bit count");
  layout.bytes_per_pixel = bit_count / 8;
  // When both flags are set, RGB wins and the three colour masks are used.
  layout.luminance = (flags & kPfLuminance) && !(flags & kPfRgb);
  bool alpha_only = (flags & kPfAlpha) && !(flags & (kPfRgb | kPfLuminance));
  uint32_t rm = alpha_only ? 0 : Le32(pf + 16);
  uint32_t gm = (alpha_only || layout.luminance) ? 0 : Le32(pf + 20);
  uint32_t bm = (alpha_only || layout.luminance) ? 0 : Le32(pf + 24);
  uint32_t am = (flags & (kPfAlphaPixels | kPfAlpha)) ? Le32(pf + 28) : 0;
  uint64_t limit = bit_count == 32 ? 0xFFFFFFFFull : ((1ull << bit_count) - 1);
  uint32_t masks[4] = {rm, gm, bm, am};
  uint32_t seen = 0;
  for (uint32_t m : masks) {
    if (m > limit) return Status::Fail("mask outside the pixel");
    // Each bit may belong to one channel at most.
    if (m & seen) return Status::Fail("overlapping masks");
    seen |= m;
  }
  if (alpha_only ? am == 0 : rm == 0) return Status::Fail("missing colour mask");
  if (!alpha_only && !layout.luminance && (gm == 0 || bm == 0))
    return Status::Fail("missing colour mask");
  layout.r = MakeChannel(rm);
  layout.g = MakeChannel(gm);
  layout.b = MakeChannel(bm);
  layout.a = MakeChannel(am);
  if (!layout.r.Valid() || !layout.g.Valid() || !layout.b.Valid() || !layout.a.Valid())
    return Status::Fail("mask with gaps");
  if (alpha_only) {
    // Alpha only: white with the given alpha.
    layout.luminance = true;
  }
  has_alpha = am != 0;
  return {};
}

}  // namespace

Status DecodeDds(const uint8_t* data, size_t size, DdsImage& image) {
  image = DdsImage{};
  // This also guarantees that the fixed header offsets below are readable and that size - offset
  // further down cannot wrap.
  if (data == nullptr || size < 4 + kHeaderSize) return Status::Fail("file too short for a header");
  if (Le32(data) != kMagic) return Status::Fail("not a DDS file");
  const uint8_t* h = data + 4;
  if (Le32(h) != kHeaderSize) return Status::Fail("bad header size");
  uint32_t flags = Le32(h + 4);
  uint32_t height = Le32(h + 8);
  uint32_t width = Le32(h + 12);
  uint32_t depth = Le32(h + 20);
  uint32_t mip_count = Le32(h + 24);
  uint32_t caps2 = Le32(h + 108);
  if (width == 0 || height == 0) return Status::Fail("empty image");
  if (width > kMaxDdsSide || height > kMaxDdsSide) return Status::Fail("image too large");
  if ((caps2 & (kCaps2CubeMap | kCaps2Volume)) || ((flags & kFlagDepth) && depth > 1))
    return Status::Fail("cube maps and volumes are not textures of the game");

  Layout layout;
  bool has_alpha = false;
  if (Status s = ReadLayout(h + 72, layout, has_alpha); !s.Ok()) return s;
  if (layout.compressed && layout.four_cc == FourCc('D', 'X', '1', '0'))
    return Status::Fail("unknown compressed format");

  // Every level the file claims must fit in it.
  uint32_t max_levels = 1;
  // Halving the longer side down to 1 gives the longest possible chain: 256 takes eight halvings,
  // so nine levels.
  for (uint32_t s = width > height ? width : height; s > 1; s /= 2) ++max_levels;
  uint32_t levels = (flags & kFlagMipMapCount) && mip_count > 1 ? mip_count : 1;
  if (levels > max_levels) return Status::Fail("more mip levels than the size allows");
  uint64_t needed = 0;
  for (uint32_t i = 0, w = width, ht = height; i < levels; ++i) {
    needed += LevelBytes(layout, w, ht);
    // A side stops at 1 while the other goes on shrinking, so narrow images keep counting real
    // levels.
    w = w > 1 ? w / 2 : 1;
    ht = ht > 1 ? ht / 2 : 1;
  }
  size_t offset = 4 + kHeaderSize;
  if (needed > size - offset) return Status::Fail("file truncated");

  image.width = int(width);
  image.height = int(height);
  image.has_alpha = has_alpha;
  image.rgba.assign(size_t(width) * height * 4, 0);
  if (layout.compressed)
    DecodeCompressed(layout, data + offset, image);
  else
    DecodeMasked(layout, data + offset, image);
  return {};
}

Status ReadDdsFile(const char* path, DdsImage& image) {
  image = DdsImage{};
  std::FILE* f = nullptr;
  // A pipe or a folder is no texture.
  if (Status s = platform::OpenPlainFileStream(path, f); !s.Ok()) return Status::Fail("cannot open file: " + s.Why());
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  // A texture of the largest side in 32 bits, with its mip chain, stays well
  // under this; anything larger is not a texture of the game.
  constexpr long kMaxFileSize = 1l << 30;
  if (ok && size > kMaxFileSize) {
    std::fclose(f);
    return Status::Fail("file too large");
  }
  if (ok) {
    bytes.resize(size_t(size));
    // An empty file skips the read and is then refused by DecodeDds as too short.
    ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  // Closed before the result is looked at, so a failed read releases the stream too.
  std::fclose(f);
  if (!ok) return Status::Fail("cannot read file");
  return DecodeDds(bytes.data(), bytes.size(), image);
}

}  // namespace render
