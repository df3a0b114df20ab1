#pragma once
// Small DDS files written by the tests themselves: a header with the pixel
// format given field by field, then whatever body the test wants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace krv_test::dds {

struct PixelFormat {
  uint32_t flags = 0x40 | 0x1;  // RGB with alpha
  uint32_t four_cc = 0;
  uint32_t bit_count = 32;
  uint32_t r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0xFF000000;
};

inline PixelFormat Argb8888() { return {}; }
inline PixelFormat Xrgb8888() { return {.flags = 0x40, .bit_count = 32, .a = 0}; }
inline PixelFormat Rgb888() { return {.flags = 0x40, .bit_count = 24, .a = 0}; }
inline PixelFormat Rgb565() {
  return {.flags = 0x40, .bit_count = 16, .r = 0xF800, .g = 0x07E0, .b = 0x001F, .a = 0};
}
inline PixelFormat Argb4444() {
  return {.flags = 0x41, .bit_count = 16, .r = 0x0F00, .g = 0x00F0, .b = 0x000F, .a = 0xF000};
}
inline PixelFormat Argb1555() {
  return {.flags = 0x41, .bit_count = 16, .r = 0x7C00, .g = 0x03E0, .b = 0x001F, .a = 0x8000};
}
inline PixelFormat FourCc(const char* code) {
  uint32_t v = uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
               uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
  return {.flags = 0x4, .four_cc = v, .bit_count = 0, .r = 0, .g = 0, .b = 0, .a = 0};
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The 128 bytes of magic and header. mip_count 0 leaves the mip flag off.
inline std::vector<uint8_t> Header(uint32_t width, uint32_t height, const PixelFormat& pf,
                                   uint32_t mip_count = 0) {
  std::vector<uint8_t> out;
  Put32(out, 0x20534444);
  Put32(out, 124);
  Put32(out, 0x1 | 0x2 | 0x4 | 0x1000 | (mip_count ? 0x20000 : 0));
  Put32(out, height);
  Put32(out, width);
  Put32(out, 0);  // pitch
  Put32(out, 0);  // depth
  Put32(out, mip_count);
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  Put32(out, pf.flags);
  Put32(out, pf.four_cc);
  Put32(out, pf.bit_count);
  Put32(out, pf.r);
  Put32(out, pf.g);
  Put32(out, pf.b);
  Put32(out, pf.a);
  Put32(out, 0x1000);  // caps: texture
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  return out;
}

// An A8R8G8B8 file from 8-bit RGBA pixels.
inline std::vector<uint8_t> Argb8888File(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out = Header(width, height, Argb8888());
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    out.push_back(rgba[i + 2]);
    out.push_back(rgba[i + 1]);
    out.push_back(rgba[i + 0]);
    out.push_back(rgba[i + 3]);
  }
  return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A fresh folder of its own for a test (tests run in parallel).
inline std::string MakeTempDir() {
  char tmpl[] = "/tmp/krv-render-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "/tmp";
}

}  // namespace krv_test::dds
