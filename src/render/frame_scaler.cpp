#include "render/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "render/device.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KRV_AVX2_TAPS 1
#endif

namespace render {
namespace {

// The lanes below are read back as the bytes of a 0x00RRGGBB word.
static_assert(std::endian::native == std::endian::little);

constexpr int kFrameW = kBackBufferWidth;
constexpr int kFrameH = kBackBufferHeight;

// 5 and 6 bits to 8, rounded to nearest (v * 255 / 31 and v * 255 / 63), as
// the screenshots expand them, in a form the compiler can vectorise.
constexpr uint32_t Expand5(uint32_t v) { return (v * 527 + 23) >> 6; }
constexpr uint32_t Expand6(uint32_t v) { return (v * 259 + 33) >> 6; }
constexpr bool ExpansionsRound() {
  for (uint32_t v = 0; v < 32; ++v)
    if (Expand5(v) != (v * 255 + 15) / 31) return false;
  for (uint32_t v = 0; v < 64; ++v)
    if (Expand6(v) != (v * 255 + 31) / 63) return false;
  return true;
}
static_assert(ExpansionsRound());

// Blue, green and red in the low three 16-bit lanes.
uint64_t Lanes(uint16_t p) {
  return uint64_t(Expand5(p & 31u)) | uint64_t(Expand6((p >> 5) & 63u)) << 16 |
         uint64_t(Expand5(uint32_t(p) >> 11)) << 32;
}

// The loops below are built for the machine's widest vector unit as well as
// for the plain one; the best the processor has is picked at start.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KRV_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KRV_VECTOR_CLONES
#endif

// One source row unpacked: per pixel four 16-bit lanes (blue, green, red,
// 0), each 0 to 255. `lanes` holds 641 words, the last pixel twice.
KRV_VECTOR_CLONES void UnpackRow(const uint16_t* __restrict src, uint64_t* __restrict lanes) {
  for (int x = 0; x < kFrameW; ++x) lanes[x] = Lanes(src[x]);
  lanes[kFrameW] = lanes[kFrameW - 1];  // a tap on the last pixel blends it with itself
}

// An unpacked row spread to `w` output columns: per output pixel the lanes
// blended from the pixels first[x] and the one after it with weight[x] (0 to
// 256) of the second. Each lane times a weight stays below 65536, so the
// three colours blend in one multiplication, then round to 8 bits.
KRV_VECTOR_CLONES void TapRow(const uint64_t* __restrict lanes, const uint16_t* __restrict first,
                              const uint16_t* __restrict weight, int w, uint16_t* __restrict out) {
  constexpr uint64_t kHalf = 0x0000'0080'0080'0080ull, kMask = 0x0000'00FF'00FF'00FFull;
  for (int x = 0; x < w; ++x) {
    const uint64_t a = lanes[first[x]], b = lanes[first[x] + 1], k = weight[x];
    const uint64_t blend = ((a * (256 - k) + b * k + kHalf) >> 8) & kMask;
    std::memcpy(out + size_t(x) * 4, &blend, sizeof blend);
  }
}

#if KRV_AVX2_TAPS
// TapRow four output pixels at a time, for a picture at least
// as wide as the frame: the four pixels' first source pixels lie within four
// of each other, so one load of four source pixels from the group's first
// (and one from the pixel after it) and a permutation give every pixel its
// two neighbours. `index` holds each group's permutation (the dword pairs of
// its pixels' offsets from the first), `weight` each output lane's weight of
// the second neighbour. The lanes' products stay below 65536, as in
// TapRow, so 16-bit arithmetic gives the same values.
__attribute__((target("avx2"))) void TapGroupsAvx2(const uint64_t* __restrict lanes,
                                                   const uint16_t* __restrict first,
                                                   const int32_t* __restrict index,
                                                   const uint16_t* __restrict weight, int groups,
                                                   uint16_t* __restrict out) {
  const __m256i k256 = _mm256_set1_epi16(256), kHalf = _mm256_set1_epi16(128);
  for (int g = 0; g < groups; ++g) {
    const uint64_t* from = lanes + first[4 * g];
    const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + 8 * g));
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), idx);
    const __m256i b =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1)), idx);
    const __m256i wb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + 16 * g));
    const __m256i wa = _mm256_sub_epi16(k256, wb);
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)), kHalf);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * g), _mm256_srli_epi16(sum, 8));
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Two spread rows blended into output bytes, lane by lane in 16 bits (at
// most 255 * 256 + 128); each lane's result is one byte of the output word
// (blue, green, red, 0: 0x00RRGGBB).
KRV_VECTOR_CLONES void BlendRows(const uint16_t* __restrict a, const uint16_t* __restrict b,
                                 uint16_t wa, uint16_t wb, int lanes, uint8_t* __restrict out) {
  for (int i = 0; i < lanes; ++i)
    out[i] = uint8_t(uint16_t(uint16_t(a[i] * wa) + uint16_t(b[i] * wb) + 128) >> 8);
}

// One source row at 8 bits a channel, and (ExpandRowRepeated) the same with
// each pixel `k` times.
KRV_VECTOR_CLONES void ExpandRow(const uint16_t* __restrict src, uint32_t* __restrict out) {
  for (int x = 0; x < kFrameW; ++x) {
    const uint32_t v = src[x];
    out[x] = Expand5(v >> 11) << 16 | Expand6((v >> 5) & 63u) << 8 | Expand5(v & 31u);
  }
}

template <int K>
KRV_VECTOR_CLONES void ExpandRowTimes(const uint16_t* __restrict src, uint32_t* __restrict out) {
  for (int x = 0; x < kFrameW; ++x) {
    const uint32_t v = src[x];
    const uint32_t c = Expand5(v >> 11) << 16 | Expand6((v >> 5) & 63u) << 8 | Expand5(v & 31u);
    for (int i = 0; i < K; ++i) out[x * K + i] = c;
  }
}

void ExpandRowRepeated(const uint16_t* src, uint32_t* out, int k) {
  switch (k) {
    case 2: ExpandRowTimes<2>(src, out); return;
    case 3: ExpandRowTimes<3>(src, out); return;
    case 4: ExpandRowTimes<4>(src, out); return;
    default:
      for (int x = 0; x < kFrameW; ++x) {
        const uint32_t v = src[x];
        std::fill(out + size_t(x) * size_t(k), out + size_t(x + 1) * size_t(k),
                  Expand5(v >> 11) << 16 | Expand6((v >> 5) & 63u) << 8 | Expand5(v & 31u));
      }
  }
}

}  // namespace

namespace {
bool g_whole_multiples = false;
}  // namespace

void SetWholeMultipleScaling(bool on) { g_whole_multiples = on; }
bool IsWholeMultipleScaling() { return g_whole_multiples; }

FitRect FitFrame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  if (g_whole_multiples) {
    const int k = std::min(width / kFrameW, height / kFrameH);
    if (k >= 1) return {(width - k * kFrameW) / 2, (height - k * kFrameH) / 2, k * kFrameW, k * kFrameH};
    // Smaller than the picture itself: scaled down to fit after all.
  }
  // In 64 bits: a window a few hundred thousand pixels wide must not overflow.
  int64_t w = width, h = int64_t(width) * 3 / 4;
  if (h > height) {
    h = height;
    w = int64_t(height) * 4 / 3;
  }
  return {int((width - w) / 2), int((height - h) / 2), int(w), int(h)};
}

void FrameScaler::Prepare(int width, int height) {
  width_ = width;
  height_ = height;
  fit_ = FitFrame(width, height);
  // The sample point of an output pixel's centre, as GL's linear filter
  // takes it: half a pixel in, clamped to the edge texels.
  auto taps = [](int out, int in) {
    std::vector<Tap> t(size_t(std::max(out, 0)));
    if (g_whole_multiples && out >= in && out % in == 0) {
      // Each source pixel a square block of the same colour: crisp pixels.
      for (int i = 0; i < out; ++i) t[size_t(i)] = {uint16_t(i / (out / in)), 0};
      return t;
    }
    for (int i = 0; i < out; ++i) {
      double s = (i + 0.5) * in / out - 0.5;
      double f = std::floor(s);
      int first = int(f);
      int weight = int(std::lround((s - f) * 256.0));
      if (weight == 256) {
        ++first;
        weight = 0;
      }
      if (first < 0) first = 0, weight = 0;
      if (first >= in - 1) first = in - 1, weight = 0;
      t[size_t(i)] = {uint16_t(first), uint16_t(weight)};
    }
    return t;
  };
  const std::vector<Tap> columns = taps(fit_.w, kFrameW);
  column_first_.resize(columns.size());
  column_weight_.resize(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    column_first_[i] = columns[i].first;
    column_weight_[i] = columns[i].weight;
  }
  rows_ = taps(fit_.h, kFrameH);
  for (auto& s : spread_) s.assign(size_t(fit_.w) * 4, 0);
  // Room for the four-pixel loads of the last group past the doubled last pixel.
  lanes_.assign(kFrameW + 8, 0);
  group_index_.clear();
  group_weight_.clear();
  groups_ = 0;
#if KRV_AVX2_TAPS
  if (HasAvx2() && fit_.w >= kFrameW) {
    groups_ = fit_.w / 4;
    group_index_.resize(size_t(groups_) * 8);
    group_weight_.resize(size_t(groups_) * 16);
    for (int g = 0; g < groups_; ++g) {
      const int f0 = column_first_[size_t(4 * g)];
      for (int i = 0; i < 4; ++i) {
        const int x = 4 * g + i;
        const int offset = column_first_[size_t(x)] - f0;
        if (offset < 0 || offset > 3) {  // not a widening after all: every pixel by itself
          groups_ = 0;
          break;
        }
        group_index_[size_t(8 * g + 2 * i)] = 2 * offset;
        group_index_[size_t(8 * g + 2 * i + 1)] = 2 * offset + 1;
        for (int lane = 0; lane < 4; ++lane) group_weight_[size_t(16 * g + 4 * i + lane)] = column_weight_[size_t(x)];
      }
      if (groups_ == 0) break;
    }
  }
#endif
}

const uint16_t* FrameScaler::Spread(const uint16_t* frame, int row, int slot) {
  uint16_t* out = spread_[slot].data();
  if (spread_row_[slot] == row) return out;
  spread_row_[slot] = row;
  const uint64_t* lanes = lanes_.data();
  UnpackRow(frame + size_t(row) * kFrameW, lanes_.data());
  int done = 0;  // columns already spread
#if KRV_AVX2_TAPS
  if (groups_ > 0) {
    TapGroupsAvx2(lanes, column_first_.data(), group_index_.data(), group_weight_.data(), groups_, out);
    done = groups_ * 4;
  }
#endif
  TapRow(lanes, column_first_.data() + done, column_weight_.data() + done, fit_.w - done, out + size_t(done) * 4);
  return out;
}

void FrameScaler::Scale(const uint16_t* frame, uint32_t* picture, int width, int height,
                        int pitch_words) {
  if (width <= 0 || height <= 0 || pitch_words < width) return;
  if (width != width_ || height != height_) Prepare(width, height);
  spread_row_[0] = spread_row_[1] = -1;  // rows spread from the last frame are stale
  const FitRect f = fit_;
  auto row_of = [&](int y) { return picture + size_t(y) * size_t(pitch_words); };
  // The bars.
  for (int y = 0; y < height; ++y) {
    uint32_t* p = row_of(y);
    if (y < f.y || y >= f.y + f.h) {
      std::fill(p, p + width, 0u);
    } else {
      std::fill(p, p + f.x, 0u);
      std::fill(p + f.x + f.w, p + width, 0u);
    }
  }
  if (f.w == kFrameW && f.h == kFrameH) {  // pixel for pixel
    for (int y = 0; y < kFrameH; ++y) ExpandRow(frame + size_t(y) * kFrameW, row_of(f.y + y) + f.x);
    return;
  }
  if (g_whole_multiples && f.w % kFrameW == 0 && f.h == f.w / kFrameW * kFrameH) {
    // Whole multiples: each source row made once, its pixels repeated, and
    // copied to the rows of its block.
    const int k = f.w / kFrameW;
    for (int y = 0; y < kFrameH; ++y) {
      uint32_t* first = row_of(f.y + y * k) + f.x;
      if (k == 1) ExpandRow(frame + size_t(y) * kFrameW, first);
      else ExpandRowRepeated(frame + size_t(y) * kFrameW, first, k);
      for (int r = 1; r < k; ++r) std::memcpy(row_of(f.y + y * k + r) + f.x, first, size_t(f.w) * 4);
    }
    return;
  }
  const int lanes = f.w * 4;
  for (int y = 0; y < f.h; ++y) {
    const Tap t = rows_[size_t(y)];
    // Rows only move down, so the slot that held the second row last time
    // often holds this first row.
    const int slot = spread_row_[1] == t.first ? 1 : 0;
    const uint16_t* a = Spread(frame, t.first, slot);
    const uint16_t* b = t.weight != 0 ? Spread(frame, std::min(t.first + 1, kFrameH - 1), slot ^ 1) : a;
    BlendRows(a, b, uint16_t(256 - t.weight), t.weight, lanes,
              reinterpret_cast<uint8_t*>(row_of(f.y + y) + f.x));
  }
}

}  // namespace render
