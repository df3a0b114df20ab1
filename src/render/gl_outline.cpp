// Screen outlines along the axes as thin quads over exactly the pixels
// their lines would light, so that they join the batch of quads around them.
#include <cmath>
#include <cstring>

#include "render/gl_device.h"

namespace render {

bool GlDevice::OutlineQuads(const unsigned char* bytes, uint32_t count, uint32_t stride) {
  // Triangles are culled and lines are not: only without culling do the
  // quads show what the lines would.
  if (state_.cull_mode != kCullNone || count > kGlMaxOutlineSegments + 1) return false;
  ScreenVertex first;
  std::memcpy(&first, bytes, sizeof first);
  if (!(first.rhw != 0.0f)) return false;
  scratch_.clear();
  const float w = 1.0f / first.rhw;
  const float z = (2.0f * first.z - 1.0f) * w;
  const float untextured = texture_id_ == 0 ? 1.0f : 0.0f;
  // The pixels in window columns [x0, x1) and rows [y0, y1), as a quad.
  auto add_quad = [&](int x0, int x1, int y0, int y1) {
    float l = (float(x0) / 320.0f - 1.0f) * w, r = (float(x1) / 320.0f - 1.0f) * w;
    float t = (float(y0) / 240.0f - 1.0f) * w, b = (float(y1) / 240.0f - 1.0f) * w;
    GlVertex c[4] = {{l, t, z, w, first.diffuse, first.u, first.v, untextured},
                     {r, t, z, w, first.diffuse, first.u, first.v, untextured},
                     {r, b, z, w, first.diffuse, first.u, first.v, untextured},
                     {l, b, z, w, first.diffuse, first.u, first.v, untextured}};
    scratch_.insert(scratch_.end(), c, c + 4);
  };
  // The frame's pixel centres sit at kCentre past whole coordinates.
  constexpr double kCentre = 0.5 - double(kGlPixelBias);
  constexpr double kFar = 1.0e6;  // beyond it lines are left to GL
  ScreenVertex a = first;
  for (uint32_t i = 1; i < count; ++i) {
    ScreenVertex b;
    std::memcpy(&b, bytes + size_t{i} * stride, sizeof b);
    // One colour, depth and texel along the whole strip.
    if (b.diffuse != first.diffuse || b.z != first.z || b.rhw != first.rhw || b.u != first.u ||
        b.v != first.v)
      return false;
    bool horizontal = a.y == b.y, vertical = a.x == b.x;
    if (!horizontal && !vertical) return false;
    double from = horizontal ? a.x : a.y, to = horizontal ? b.x : b.y;
    double across = horizontal ? a.y : a.x;
    if (!(std::fabs(from) < kFar && std::fabs(to) < kFar && std::fabs(across) < kFar)) return false;
    // The line lights each pixel whose diamond (the points within half a
    // pixel of its centre, counted along both axes) it leaves: in its one
    // row (or column), the pixels whose diamond's far corner along the line
    // lies past its start and not past its end.
    double line = std::floor(across - kCentre + 0.5);
    double d = std::fabs(across - (line + kCentre));
    double first_pixel, last_pixel;
    if (to > from) {
      first_pixel = std::floor(from - kCentre - 0.5 + d) + 1.0;
      last_pixel = std::floor(to - kCentre - 0.5 + d);
    } else {
      first_pixel = std::ceil(to - kCentre + 0.5 - d);
      last_pixel = std::ceil(from - kCentre + 0.5 - d) - 1.0;
    }
    if (to != from && first_pixel <= last_pixel) {
      int p0 = int(first_pixel), p1 = int(last_pixel) + 1, q = int(line);
      if (horizontal) add_quad(p0, p1, q, q + 1);
      else add_quad(q, q + 1, p0, p1);
    }
    a = b;
  }
  return true;
}

}  // namespace render
