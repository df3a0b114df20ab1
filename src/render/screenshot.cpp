/*
 * Builds a PNG whole in memory and then writes it in one go. SaveFramePng fetches the device's
 * last frame as RGB and hands it to WritePng, which checks the sizes, puts a filter byte before
 * each row, wraps the rows in an uncompressed zlib stream and frames header, data and end as
 * checksummed chunks. The file is opened only once all of that is done.
 */
#include "render/screenshot.h"

#include <array>
#include <cstdio>
#include <string>

#include "render/device.h"

namespace render {
namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void Chunk(std::string& out, const char* type, const std::string& body) {
  Put32(out, uint32_t(body.size()));
  // The checksum covers the four type letters and the body, but not the length written before
  // them.
  std::string typed = std::string(type, 4) + body;
  out += typed;
  Put32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks: the frames are small
// and only meant to be looked at.
std::string StoredZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t pos = 0;
  do {
    // A block's length is a 16-bit field followed by its complement, hence the cap. A 640 by 480
    // frame gives 480 * 1921 = 922080 bytes: 14 full blocks and a last one of 4590. Empty input
    // still gets one final block.
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes; both sums stay below 65521, so each fits its half of the
  // word.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, b << 16 | a);
  return z;
}

}  // namespace

bool WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * height * 3) return false;
  std::string raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(&rgb[size_t(y) * width * 3]), size_t(width) * 3);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, uint32_t(width));
  Put32(header, uint32_t(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", "");
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing comes first in the expression so that it happens even after a short write; it can also
  // report a failed flush.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool SaveFramePng(const char* path) {
  Device* d = GetDevice();
  if (!d || !path) return false;
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!d->ReadLastFrame(rgb, w, h)) return false;
  return WritePng(path, rgb, w, h);
}

}  // namespace render
