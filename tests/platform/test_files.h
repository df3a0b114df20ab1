#pragma once
// Helpers for tests that write files: a unique temporary folder (tests run in
// parallel), raw RIFF building, and outside tools that make real-world files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/test_support.h"

namespace platform::testing {

// The shared private temporary folder, with a way to name a file in it.
class TempDir : public krv_test::TempDir {
 public:
  std::string File(const std::string& name) const { return *this / name; }
};

inline void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command, quiet; true when it succeeded.
inline bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

#define KRV_REQUIRE_TOOL(tool)                                         \
  do {                                                                 \
    if (!::platform::testing::HaveTool(tool)) GTEST_SKIP() << tool " is not installed"; \
  } while (0)

}  // namespace platform::testing
