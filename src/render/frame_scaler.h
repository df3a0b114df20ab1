// Shows the game's 640 by 480 frame on a picture of any size without the GPU:
// the frame scaled with bilinear filtering into the largest 4:3 rectangle that
// fits, centred, with black bars around it. The software OpenGL path presents
// through this (a copy on the processor costs a fraction of drawing the
// scaled frame with the rasteriser).
#pragma once

#include <cstdint>
#include <vector>

namespace render {

// Where the frame goes in a picture of width by height: the largest 4:3
// rectangle, centred (x from the left, y from the top).
struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
};
FitRect FitFrame(int width, int height);

// The player's --scale=integer, set once at start-up: the frame goes into the
// largest whole multiple of 640 by 480 that fits, each of its pixels a square
// block (no filtering). A picture smaller than the frame still gets it scaled
// down to fit.
void SetWholeMultipleScaling(bool on);
bool IsWholeMultipleScaling();

class FrameScaler {
 public:
  // frame: 640 by 480 RGB565 pixels, the top row first. picture: width by
  // height pixels as 0x00RRGGBB words, rows pitch_words apart, every pixel
  // written. The tables are made again only when the size changes.
  void Scale(const uint16_t* frame, uint32_t* picture, int width, int height, int pitch_words);

 private:
  // One output column (or row): the source pixel it starts from and the
  // weight, 0 to 256, of the one after it.
  struct Tap {
    uint16_t first, weight;
  };
  void Prepare(int width, int height);
  // A source row spread to the output width: per pixel four 16-bit lanes
  // (blue, green, red, 0), each 0 to 255.
  const uint16_t* Spread(const uint16_t* frame, int row, int slot);

  int width_ = -1, height_ = -1;
  FitRect fit_;
  std::vector<uint16_t> column_first_, column_weight_;
  std::vector<Tap> rows_;
  std::vector<uint16_t> spread_[2];
  int spread_row_[2] = {-1, -1};
  std::vector<uint64_t> lanes_;  // one source row unpacked, its last pixel twice
  // A picture at least as wide as the frame, on a processor with AVX2: the
  // columns in groups of four, each group's permutation and lane weights
  // (frame_scaler.cpp, TapGroupsAvx2); 0 groups: one column at a time.
  int groups_ = 0;
  std::vector<int32_t> group_index_;
  std::vector<uint16_t> group_weight_;
};

}  // namespace render
