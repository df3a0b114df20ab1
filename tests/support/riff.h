#pragma once
// Hand-made RIFF/WAVE files, byte by byte.
#include <cstdint>
#include <vector>

namespace krv_test {

// Little-endian byte building for hand-made RIFF files.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& Tag(const char* four) {
    b.insert(b.end(), four, four + 4);
    return *this;
  }
  Bytes& U16(uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
    return *this;
  }
  Bytes& U32(uint32_t v) { return U16(v & 0xffff).U16(v >> 16); }
  Bytes& Raw(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  Bytes& Fill(size_t n, uint8_t v) {
    b.insert(b.end(), n, v);
    return *this;
  }
  // A chunk: id, size, body, and the pad byte after an odd size when asked.
  Bytes& Chunk(const char* id, const std::vector<uint8_t>& body, bool pad = true) {
    Tag(id).U32(static_cast<uint32_t>(body.size())).Raw(body);
    if (pad && (body.size() & 1)) b.push_back(0);
    return *this;
  }
};

// The 16 bytes of a "fmt " body.
inline std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return Bytes{}.U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits).b;
}

// "RIFF", size, "WAVE", then the given chunks.
inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
  return Bytes{}.Tag("RIFF").U32(static_cast<uint32_t>(chunks.size() + 4)).Tag("WAVE").Raw(chunks).b;
}

}  // namespace krv_test
