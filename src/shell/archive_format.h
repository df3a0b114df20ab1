#pragma once
#include <cstdint>

// The layout constants of data.prs, shared by the game and the krv-pack tool
// so that both always agree on them.
//
// data.prs: a text header of white-space separated words
//   <any word> <tag> <count> { <name> <size> }*count
// then exactly one separator byte, then the bodies back to back in header
// order. Each stored body byte is (plain + kScrambleOffset) mod 256.

namespace shell {

constexpr uint8_t kScrambleOffset = 0x5A;
constexpr const char* kArchiveTag = "Early1";
constexpr const char* kArchiveFile = "data.prs";
constexpr int kMaxArchiveEntries = 96;
// Names and the two leading header words live in 40-byte slots, NUL included.
constexpr int kArchiveWordSlot = 40;

inline uint8_t ScrambleByte(uint8_t plain) { return static_cast<uint8_t>(plain + kScrambleOffset); }
inline uint8_t UnscrambleByte(uint8_t stored) { return static_cast<uint8_t>(stored - kScrambleOffset); }

}  // namespace shell
