// The processor's copy of the frame onto a window of any size.
#include "render/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render {
namespace {

// Checks FitFrame and FrameScaler::Scale by feeding 640 by 480 frames of 16-bit pixels into a
// buffer of 32-bit words and comparing the words with values worked out here. FitFrame's
// rectangles are pinned by literal cases first, because the flat-frame test and Filtered take the
// rectangle from it. Colours are then held to exact copies, crisp blocks, a flat colour and a
// reference filter. The last test compares a scaler kept across calls with a fresh one. The
// whole-multiple switch is set outside any scaler object, so the test that turns it on must turn
// it off again.
constexpr int kW = 640, kH = 480;
// Word leaves the top byte zero, so neither a scaled pixel nor a black bar can be mistaken for
// this marker.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// Nothing is masked: red and blue must be 0 to 31 and green 0 to 63, or a channel spills into its
// neighbour.
uint16_t Pack(int r5, int g6, int b5) { return uint16_t(r5 << 11 | g6 << 5 | b5); }
uint32_t Word(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The seed is fixed, so each call returns the same frame and a failure repeats. The high half of
// the state is used because the low bits of such a generator repeat after short periods.
std::vector<uint16_t> NoiseFrame() {
  std::vector<uint16_t> f(size_t(kW) * kH);
  uint32_t s = 12345;
  for (auto& p : f) {
    s = s * 1103515245u + 12345u;
    p = uint16_t(s >> 16);
  }
  return f;
}

// The pitch counts words, not bytes, and must be at least the width for at() to stay within its
// row.
struct Picture {
  int width, height, pitch;
  std::vector<uint32_t> words;
  Picture(int w, int h, int p) : width(w), height(h), pitch(p), words(size_t(p) * size_t(h), kUntouched) {}
  uint32_t at(int x, int y) const { return words[size_t(y) * size_t(pitch) + size_t(x)]; }
};

// At 1920x1080 the height limits: 1080 * 4 / 3 = 1440, leaving (1920 - 1440) / 2 = 240 on the
// left. At 641 the spare column is filled instead of left as a bar; at 645 the 5 spare columns
// give 5 / 2 = 2. A zero or negative side gives an empty rectangle.
TEST(FitFrame, LargestCentredFourByThree) {
  struct Case {
    int width, height;
    FitRect fit;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},    {1024, 768, {0, 0, 1024, 768}},
      {1920, 1080, {240, 0, 1440, 1080}}, {800, 800, {0, 100, 800, 600}},
      {641, 480, {0, 0, 641, 480}}, {645, 480, {2, 0, 640, 480}},    {0, 480, {}},
      {640, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    FitRect f = FitFrame(c.width, c.height);
    EXPECT_EQ(f.x, c.fit.x);
    EXPECT_EQ(f.y, c.fit.y);
    EXPECT_EQ(f.w, c.fit.w);
    EXPECT_EQ(f.h, c.fit.h);
  }
}

TEST(FrameScaler, SameSizeCopiesEveryPixelExactly) {
  std::vector<uint16_t> frame = NoiseFrame();
  Picture p(kW, kH, kW + 7);  // rows wider than the picture: the rest is not touched
  FrameScaler scaler;
  scaler.Scale(frame.data(), p.words.data(), p.width, p.height, p.pitch);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint16_t v = frame[size_t(y) * kW + size_t(x)];
      // Widening rounds to the nearest of 0 to 255: red 16 gives (4080 + 15) / 31 = 132, and full
      // scale gives exactly 255.
      int r = ((v >> 11) * 255 + 15) / 31, g = (((v >> 5) & 63) * 255 + 31) / 63, b = ((v & 31) * 255 + 15) / 31;
      ASSERT_EQ(p.at(x, y), Word(r, g, b)) << x << "," << y;
    }
    for (int x = kW; x < p.pitch; ++x) ASSERT_EQ(p.at(x, y), kUntouched);
  }
}

// --scale=integer: whole multiples only, and each frame pixel a block of
// exactly its colour (no filtering at the block edges).
TEST(FrameScaler, WholeMultiplesGiveCrispBlocks) {
  struct Case {
    int width, height;
    FitRect fit;
  } cases[] = {
      {1280, 1024, {0, 32, 1280, 960}},   {1919, 1079, {319, 59, 1280, 960}},
      {1920, 1440, {0, 0, 1920, 1440}},   {700, 300, {150, 0, 400, 300}},  // smaller: fitted after all
  };
  // The switch must stay on through both the FitFrame cases and the Scale call. The checks in
  // between are EXPECTs, since a failing ASSERT would return and leave it on for later tests.
  SetWholeMultipleScaling(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const FitRect f = FitFrame(c.width, c.height);
    EXPECT_EQ(f.x, c.fit.x);
    EXPECT_EQ(f.y, c.fit.y);
    EXPECT_EQ(f.w, c.fit.w);
    EXPECT_EQ(f.h, c.fit.h);
  }
  const std::vector<uint16_t> frame = NoiseFrame();
  Picture p(1300, 1000, 1300);
  FrameScaler scaler;
  scaler.Scale(frame.data(), p.words.data(), p.width, p.height, p.pitch);
  SetWholeMultipleScaling(false);
  // Twice the frame, centred in 1300 by 1000: (1300 - 1280) / 2 = 10 and (1000 - 960) / 2 = 20.
  const FitRect f{10, 20, 1280, 960};
  for (int y = 0; y < f.h; ++y) {
    for (int x = 0; x < f.w; ++x) {
      const uint16_t v = frame[size_t(y / 2) * kW + size_t(x / 2)];
      const int r = ((v >> 11) * 255 + 15) / 31, g = (((v >> 5) & 63) * 255 + 31) / 63, b = ((v & 31) * 255 + 15) / 31;
      ASSERT_EQ(p.at(f.x + x, f.y + y), Word(r, g, b)) << x << "," << y;
    }
  }
  // Column 9 and row 19 are the last ones before the picture starts.
  EXPECT_EQ(p.at(9, 500), 0u);  // the bars
  EXPECT_EQ(p.at(500, 19), 0u);
}

TEST(FrameScaler, FlatFrameStaysFlatAtAnySizeWithBlackBars) {
  std::vector<uint16_t> frame(size_t(kW) * kH, Pack(31, 32, 10));
  const uint32_t colour = Word(255, 130, 82);
  struct Size {
    // 4000x30 holds a picture just 40 wide between two very wide bars.
    int width, height;
  } sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}, {333, 250}, {320, 240}, {2, 2}, {4000, 30}};
  FrameScaler scaler;  // one scaler through every size: each change makes new tables
  for (const Size& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    Picture p(s.width, s.height, s.width + 3);
    scaler.Scale(frame.data(), p.words.data(), p.width, p.height, p.pitch);
    FitRect f = FitFrame(s.width, s.height);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        bool inside = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
        ASSERT_EQ(p.at(x, y), inside ? colour : 0u) << x << "," << y;
      }
      for (int x = s.width; x < p.pitch; ++x) ASSERT_EQ(p.at(x, y), kUntouched);
    }
  }
}

TEST(FrameScaler, BlendsNeighboursAsALinearFilter) {
  // Black left half, white right half; twice the size, each output pixel
  // samples a quarter of a pixel off a source centre.
  std::vector<uint16_t> frame(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2; x < kW; ++x) frame[size_t(y) * kW + size_t(x)] = 0xFFFF;
  Picture p(1280, 960, 1280);
  FrameScaler scaler;
  scaler.Scale(frame.data(), p.words.data(), p.width, p.height, p.pitch);
  struct Probe {
    // Output 639 has its centre at 639.5 / 2 - 0.5 = 319.25, a quarter of the way into white: (255
    // * 64 + 128) >> 8 = 64. Output 640 lands on 319.75 and gives (255 * 192 + 128) >> 8 = 191.
    int x, level;
  } probes[] = {{0, 0}, {638, 0}, {639, 64}, {640, 191}, {641, 255}, {1279, 255}};
  for (int y : {0, 479, 959})
    for (const Probe& probe : probes) EXPECT_EQ(p.at(probe.x, y), Word(probe.level, probe.level, probe.level)) << probe.x << "," << y;
  // The same along the rows: a white lower half.
  std::vector<uint16_t> lower(size_t(kW) * kH);
  for (size_t i = size_t(kW) * (kH / 2); i < lower.size(); ++i) lower[i] = 0xFFFF;
  scaler.Scale(lower.data(), p.words.data(), p.width, p.height, p.pitch);
  for (auto [y, level] : {std::pair{478, 0}, {479, 64}, {480, 191}, {481, 255}})
    EXPECT_EQ(p.at(700, y), Word(level, level, level)) << y;
}

// The filter written out pixel by pixel: each output pixel's centre mapped
// into the frame, its two neighbours along the row blended and rounded to
// 8 bits, then the two rows' results blended the same way.
std::vector<uint32_t> Filtered(const std::vector<uint16_t>& frame, int width, int height) {
  // The rectangle comes from the code under test, so a comparison with this result checks the
  // filtering, not the placement.
  const FitRect f = FitFrame(width, height);
  struct Tap {
    int first, weight;
  };
  auto tap = [](int i, int out, int in) {
    const double s = (i + 0.5) * in / out - 0.5, floor = std::floor(s);
    Tap t{int(floor), int(std::lround((s - floor) * 256.0))};
    // A fraction that rounds up to a full 256 is the next pixel alone, so the weight stays within
    // 0 to 255.
    if (t.weight == 256) t = {t.first + 1, 0};
    // Enlarging puts the first centres before pixel 0: at twice the size s is -0.25 and first is
    // -1. The edge pixel is then used unblended, as at the far end.
    if (t.first < 0) t = {0, 0};
    if (t.first >= in - 1) t = {in - 1, 0};
    return t;
  };
  auto channel = [&](int x, int y, int c) {
    // With first on the last column, first + 1 is past the row. Its weight is 0, but the read must
    // still stay inside the frame.
    const uint16_t p = frame[size_t(y) * kW + size_t(std::min(x, kW - 1))];
    const int v = c == 0 ? p & 31 : c == 1 ? (p >> 5) & 63 : p >> 11;
    return c == 1 ? (v * 255 + 31) / 63 : (v * 255 + 15) / 31;
  };
  std::vector<uint32_t> out(size_t(width) * size_t(height), 0);
  for (int Y = 0; Y < f.h; ++Y) {
    const Tap ty = tap(Y, f.h, kH);
    for (int X = 0; X < f.w; ++X) {
      const Tap tx = tap(X, f.w, kW);
      uint32_t word = 0;
      for (int c = 0; c < 3; ++c) {
        auto along = [&](int y) {
          // Adding 128 rounds to nearest. This rounding to 8 bits before the rows are blended is
          // part of the expected result; one combined blend could differ by a level.
          return (channel(tx.first, y, c) * (256 - tx.weight) + channel(tx.first + 1, y, c) * tx.weight + 128) >> 8;
        };
        const int top = along(ty.first), bottom = along(std::min(ty.first + 1, kH - 1));
        word |= uint32_t((top * (256 - ty.weight) + bottom * ty.weight + 128) >> 8) << (8 * c);
      }
      out[size_t(f.y + Y) * size_t(width) + size_t(f.x + X)] = word;
    }
  }
  return out;
}

TEST(FrameScaler, GivesTheLinearFilterAtEverySize) {
  const std::vector<uint16_t> frame = NoiseFrame();
  const struct {
    int width, height;
  } sizes[] = {{800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}, {803, 602}, {641, 481},
               {700, 525}, {2560, 1440}, {320, 240}, {643, 2000}};
  for (const auto& size : sizes) {
    Picture p(size.width, size.height, size.width);
    // A new scaler for each size keeps leftovers from an earlier size out of this comparison.
    FrameScaler().Scale(frame.data(), p.words.data(), p.width, p.height, p.pitch);
    const std::vector<uint32_t> want = Filtered(frame, size.width, size.height);
    // Differences are counted so that a broken filter reports one line per size, not one per
    // pixel.
    size_t differ = 0;
    for (size_t i = 0; i < want.size(); ++i) differ += p.words[i] != want[i];
    EXPECT_EQ(differ, 0u) << size.width << "x" << size.height;
  }
}

TEST(FrameScaler, EachFrameAndSizeGivesWhatAFreshScalerGives) {
  std::vector<uint16_t> frame = NoiseFrame();
  FrameScaler reused;
  Picture a(1024, 768, 1024), small(640, 480, 640);
  reused.Scale(frame.data(), a.words.data(), 1024, 768, 1024);
  // The next frame differs in the last source row, which the last call left spread.
  frame[size_t(kW) * (kH - 1) + 100] ^= 0xFFFF;
  // The frame is captured by reference, so each call scales its contents as they are at that
  // moment.
  auto fresh = [&](int w, int h) {
    Picture p(w, h, w);
    FrameScaler().Scale(frame.data(), p.words.data(), w, h, w);
    return p.words;
  };
  reused.Scale(frame.data(), a.words.data(), 1024, 768, 1024);
  EXPECT_EQ(a.words, fresh(1024, 768));
  reused.Scale(frame.data(), small.words.data(), 640, 480, 640);
  EXPECT_EQ(small.words, fresh(640, 480));
  // Flips one bit in each channel of column 137 in row 1 (777 = 640 + 137). The call after it also
  // returns to the larger size, so both the size and the frame have changed since the previous
  // one.
  frame[777] ^= 0x0841;
  reused.Scale(frame.data(), a.words.data(), 1024, 768, 1024);
  EXPECT_EQ(a.words, fresh(1024, 768));
}

}  // namespace
}  // namespace render
