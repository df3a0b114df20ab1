#include "world/scenery.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace world {
namespace {

constexpr int kGroundSlot = 0;
constexpr int kSortFirst = 2;  // slots 0 and 1 hold the ground and the sky
constexpr int kSortLast = kScenerySlots - 1;

// The landscape wraps around at these x, and its depths at these z.
constexpr float kWrapX = 40.0f;
constexpr float kWrapWidth = 80.0f;
constexpr float kFarZ = 40.0f;

struct ScenerySize {
  float w, h;
};

constexpr ScenerySize SizeOf(int kind) {
  switch (kind) {
    case kScenerySky:
    case kSceneryGround:
      return {.w = 85.0f, .h = 85.0f};
    case kSceneryHigh:
    case kSceneryHigh2:
      return {.w = 8.0f, .h = 4.0f};
    default:
      return {.w = 10.0f, .h = 10.0f};
  }
}

// A fresh depth for an object that wrapped: 5 to 35.
float DrawDepth(World& w) { return RandomFraction(w) * 30.0f + 5.0f; }

// One easing of a scroll speed toward its target by at most `step`.
void Ease(float& value, float target, float step) {
  if (target < value) {
    if (value - target > step) {
      value -= step;
    } else {
      value = target;
    }
  } else {
    if (target - value > step) {
      value += step;
    } else {
      value = target;
    }
  }
}

}  // namespace

void SpawnScenery(World& w, float x, float y, float z, float vx, float vy, float vz, int active, int kind) {
  SceneryObject& s = w.scenery[static_cast<size_t>(ScanFreeSlot(w.scenery))];
  s.x = x;
  s.y = y;
  s.z = z;
  s.vx = vx;
  s.vy = vy;
  s.vz = vz;
  s.active = active;
  s.kind = kind;
  const ScenerySize size = SizeOf(kind);
  s.w = size.w;
  s.h = size.h;
  SortScenery(w, kSortFirst, kSortLast);
}

namespace {

// The depths of the slots and, for each, the slot its record came from. The
// sort runs on these small arrays and moves the records once at the end:
// the same comparisons and the same swaps as on the records themselves.
struct SortKeys {
  std::array<float, kScenerySlots> z;
  std::array<uint8_t, kScenerySlots> from;
};

// Hoare's partition around the middle slot's depth, farthest first.
void Quicksort(SortKeys& k, int lo, int hi) {
  if (lo >= hi) return;
  const float p = k.z[static_cast<size_t>((lo + hi) / 2)];
  int i = lo;
  int j = hi;
  while (i <= j) {
    while (k.z[static_cast<size_t>(i)] > p) ++i;
    while (k.z[static_cast<size_t>(j)] < p) --j;
    if (i <= j) {
      std::swap(k.z[static_cast<size_t>(i)], k.z[static_cast<size_t>(j)]);
      std::swap(k.from[static_cast<size_t>(i)], k.from[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  }
  Quicksort(k, lo, j);
  Quicksort(k, i, hi);
}

// The common case, one record out of place among strictly descending
// depths (an object that wrapped), settled in linear time. With every depth
// distinct there is exactly one descending order, which is what the
// quicksort leaves too, so the record can simply be moved there. Returns
// false when that does not hold (equal depths, NaN, or more than one record
// out of place); the full quicksort then runs.
bool SortOneOutOfPlace(std::array<SceneryObject, kScenerySlots>& t, int lo, int hi) {
  auto z = [&](int i) { return t[static_cast<size_t>(i)].z; };
  int v = lo;
  while (v < hi && z(v) > z(v + 1)) ++v;
  if (v == hi) return true;  // already strictly descending: the quicksort moves nothing
  for (const int k : {v, v + 1}) {
    const float zk = z(k);
    if (zk != zk) return false;
    bool descending = true;
    int before = 0;  // the others that stay in front of it
    bool has_prev = false;
    float prev = 0.0f;
    for (int i = lo; i <= hi && descending; ++i) {
      if (i == k) continue;
      const float zi = z(i);
      if (zi == zk || (has_prev && !(prev > zi))) descending = false;
      if (zi > zk) ++before;
      prev = zi;
      has_prev = true;
    }
    if (!descending) continue;
    const int target = lo + before;
    const auto at = t.begin();
    if (target < k) {
      std::rotate(at + target, at + k, at + k + 1);
    } else if (target > k) {
      std::rotate(at + k, at + k + 1, at + target + 1);
    }
    return true;
  }
  return false;
}

}  // namespace

// A quicksort of whole records. Records of equal depth end up in the order
// its swaps leave, and the drawing paints them in that order, so the swaps
// are part of the picture: they are exactly those of Hoare's scheme above.
void SortScenery(World& w, int lo, int hi) {
  lo = std::max(lo, 0);
  hi = std::min(hi, kScenerySlots - 1);
  if (lo >= hi) return;
  auto& t = w.scenery;
  if (SortOneOutOfPlace(t, lo, hi)) return;
  SortKeys keys;
  for (int i = lo; i <= hi; ++i) {
    keys.z[static_cast<size_t>(i)] = t[static_cast<size_t>(i)].z;
    keys.from[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  Quicksort(keys, lo, hi);
  int first = lo;
  while (first <= hi && keys.from[static_cast<size_t>(first)] == first) ++first;
  if (first > hi) return;  // nothing moved
  int last = hi;
  while (keys.from[static_cast<size_t>(last)] == last) --last;
  std::array<SceneryObject, kScenerySlots> moved;
  std::copy(t.begin() + first, t.begin() + last + 1, moved.begin() + first);
  for (int i = first; i <= last; ++i) {
    t[static_cast<size_t>(i)] = moved[keys.from[static_cast<size_t>(i)]];
  }
}

void ResetScenery(World& w) {
  // Only the active fields: the old records keep their depths and take part
  // in the sorts below with them.
  for (SceneryObject& s : w.scenery) s.active = 0;
  SpawnScenery(w, 0.0f, -10.0f, 10.0f, 0.3f, 0.0f, 0.0f, kSceneryFlat, kSceneryGround);
  SpawnScenery(w, 0.0f, 0.0f, 40.0f, 0.3f, 0.0f, 0.0f, kSceneryUpright, kScenerySky);
  // The high row: 27 pictures drifting slowly, one in three of the second kind.
  for (int x = -40; x < 40; x += 3) {
    const int r1 = Rand(w);
    const int r2 = Rand(w);
    const int r3 = Rand(w);
    const int kind = r1 < 10923 ? kSceneryHigh2 : kSceneryHigh;
    const float y = ToFraction(r3) * 20.0f;
    const float z = ToFraction(r2) * 30.0f + 5.0f;
    SpawnScenery(w, static_cast<float>(x), y, z, -0.2f, 0.0f, 0.0f, kSceneryUpright, kind);
  }
  // The low row near the ground: 45 pictures, half of each kind. x steps in
  // float, so the last one stands at about 39.2.
  for (float x = -40.0f; x < 40.0f; x += 1.8f) {
    const int r1 = Rand(w);
    const int r2 = Rand(w);
    const int r3 = Rand(w);
    const int kind = r1 >= 16383 ? kSceneryLow2 : kSceneryLow;
    const float y = -(ToFraction(r3) * 8.0f) - 5.0f;
    const float z = ToFraction(r2) * 30.0f + 5.0f;
    SpawnScenery(w, x, y, z, 0.0f, 0.0f, 0.0f, kSceneryUpright, kind);
  }
}

void UpdateScenery(World& w) {
  ScrollState& scroll = w.scroll;
  scroll.ease_divider = (scroll.ease_divider + 1) % 5;
  SceneryObject& ground = w.scenery[kGroundSlot];
  if (scroll.ease_divider == 0) {
    Ease(ground.vx, scroll.x_target, scroll.x_step);
    Ease(ground.vz, scroll.z_target, scroll.z_step);
  }
  const float tf = TimeFactor(w);
  // A wrap re-sorts the table at once and the pass goes on by slot index:
  // whatever record now stands in a slot is the one handled there, so in
  // such a frame an object may move twice or not at all.
  for (int i = 0; i < kScenerySlots; ++i) {
    SceneryObject& s = w.scenery[static_cast<size_t>(i)];
    if (s.active == 0 || s.kind == kScenerySky || s.kind == kSceneryGround) continue;
    s.x += (s.vx - ground.vx) * tf;
    s.y += (s.vy - ground.vy) * tf;
    s.z += (s.vz - ground.vz) * tf;
    if (s.x > kWrapX) {
      s.x -= kWrapWidth;
      s.z = DrawDepth(w);
      SortScenery(w, kSortFirst, kSortLast);
    } else if (s.x < -kWrapX) {
      s.x += kWrapWidth;
      s.z = DrawDepth(w);
      SortScenery(w, kSortFirst, kSortLast);
    }
    if (s.z > kFarZ) {
      s.z -= kFarZ;
      SortScenery(w, kSortFirst, kSortLast);
    } else if (s.z < 0.0f) {
      s.z += kFarZ;
      SortScenery(w, kSortFirst, kSortLast);
    }
  }
}

void SetScrollX(World& w, float target, float step) {
  w.scroll.x_target = target;
  w.scroll.x_step = step;
}

void SetScrollZ(World& w, float target, float step) {
  w.scroll.z_target = target;
  w.scroll.z_step = step;
}

}  // namespace world
