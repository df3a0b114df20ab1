#pragma once
#include <cairo.h>

#include <cstdint>
#include <initializer_list>

#include "paint.h"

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

// A cloud of the high row: soft blobs in a layer of their own, filled with a
// gradient from the lit top to the underside (three stops between rows y0
// and y1 of the cell), blurred and laid into the cell, whose edge it keeps
// two layout texels away from.
struct CloudStop {
  double at;
  Rgb colour;
  double alpha;
};
struct CloudLook {
  double y0, y1;
  CloudStop stops[3];
};
struct Blob {
  double x, y, r;
};
void SoftCloud(cairo_t* cr, double w, double h, std::initializer_list<Blob> blobs, double squash,
               const CloudLook& look);

}  // namespace art
