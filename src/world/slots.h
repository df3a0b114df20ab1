#pragma once
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

// The one slot choice of every world table: the first free slot among all but
// the last, else the last slot whatever it holds, so a spawn never fails.
//
// Spawns come in bursts (a spark burst is many effects, a fan many bullets),
// and a full table would be scanned from the front for every one of them. A
// play frame therefore keeps a bitmap of the free slots of the bullet, effect
// and enemy tables (SlotIndex in the world), built from the tables when the
// frame starts and kept up to date by every spawn and removal; the first free
// slot is then a find-first-set over a few words. Outside a frame (a play's
// start, a test setting up a world by hand) the index is off and the tables
// are scanned.

namespace world {

// Bit i set: slot i is free.
template <size_t N>
struct SlotMap {
  static constexpr size_t kWords = (N + 63) / 64;
  std::array<uint64_t, kWords> words{};

  void Set(size_t i, bool free) {
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (free) {
      words[i / 64] |= bit;
    } else {
      words[i / 64] &= ~bit;
    }
  }
  // The first free slot among 0 to N - 2, or N - 1.
  int First() const {
    for (size_t k = 0; k < kWords; ++k) {
      uint64_t word = words[k];
      if (k == kWords - 1) word &= ~(uint64_t{1} << ((N - 1) % 64));  // the last slot is the fallback
      if (word != 0) return static_cast<int>(k * 64 + static_cast<size_t>(std::countr_zero(word)));
    }
    return static_cast<int>(N - 1);
  }
  bool operator==(const SlotMap&) const = default;
};

// What counts as a free slot for a spawn: a type of 0 or less (scenery: an
// active field of 0). Found by argument-dependent lookup on the record.
template <typename T>
constexpr bool IsFreeSlot(const T& record) {
  return record.type <= 0;
}

template <typename T, size_t N>
int ScanFreeSlot(const std::array<T, N>& table) {
  for (size_t i = 0; i + 1 < N; ++i) {
    if (IsFreeSlot(table[i])) return static_cast<int>(i);
  }
  return static_cast<int>(N - 1);
}

template <typename T, size_t N>
void BuildSlotMap(SlotMap<N>& map, const std::array<T, N>& table) {
  map.words = {};
  for (size_t i = 0; i < N; ++i) {
    if (IsFreeSlot(table[i])) map.words[i / 64] |= uint64_t{1} << (i % 64);
  }
}

// The slot a spawn takes: from the map while a frame keeps it, else by a scan.
template <typename T, size_t N>
int FindFreeSlot(const std::array<T, N>& table, const SlotMap<N>* map) {
  if (map == nullptr) return ScanFreeSlot(table);
  const int slot = map->First();
  // Every write of a type field during a frame must go through the table's
  // spawn and removal operations; this catches one that does not.
  assert(slot == ScanFreeSlot(table));
  return slot;
}

}  // namespace world
