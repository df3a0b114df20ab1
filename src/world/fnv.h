#pragma once

#include <cstdint>
#include <string_view>

namespace world {

// FNV-1a, 64-bit, fed values a byte at a time, lowest byte first: the world's
// hash and the replays' rules digest are both built on it, so a value hashes
// the same on every machine.
struct Fnv1a {
  uint64_t h = 14695981039346656037ull;
  static constexpr uint64_t kPrime = 1099511628211ull;

  void Bytes(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= kPrime;
    }
  }
  void Text(std::string_view s) {
    for (const char c : s) Bytes(static_cast<uint8_t>(c), 1);
  }
};

}  // namespace world
