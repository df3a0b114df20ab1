#pragma once
#include <cairo.h>

#include <cstdint>

// What the scenery painters of every stage share.

namespace art {

// The factor from layout texels to the texels of the sheet being painted.
double SheetScale(cairo_t* cr);

// A fixed pseudo-random sequence: the sheet is the same on every run.
struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24);
  }
};

}  // namespace art
