// The scenery camera's matrix builders, judged by what they do to points
// (row vectors, v' = v x M): a translation moves points and leaves
// directions; a look-at puts the eye at the origin looking down +z with the
// up vector on +y; a field-of-view projection maps the near plane to depth 0,
// the far plane to depth 1 and the edges of the view to -1 and +1.
#include "render/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace render {
namespace {

using Vec4 = std::array<float, 4>;

Vec4 Transform(const Vec4& v, const Matrix& m) {
  Vec4 out{};
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) out[j] += v[k] * m.m[k][j];
  return out;
}

struct Case {
  const char* name;
  Matrix matrix;
  Vec4 in;
  Vec4 out;  // for the projection: after the division by w (w itself kept)
};

void Check(const Case& c, bool divide) {
  Vec4 got = Transform(c.in, c.matrix);
  if (divide) {
    for (int i = 0; i < 3; ++i) got[i] /= got[3];
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-5) << c.name << ", component " << i;
}

TEST(MatrixBuilders, TranslationMovesPointsAndLeavesDirections) {
  const Case cases[] = {
      {"a point", MatrixTranslation(3, -4, 5), {1, 1, 1, 1}, {4, -3, 6, 1}},
      {"the origin", MatrixTranslation(0.5f, 0, -2), {0, 0, 0, 1}, {0.5f, 0, -2, 1}},
      {"a direction stays", MatrixTranslation(3, -4, 5), {1, 2, 3, 0}, {1, 2, 3, 0}},
      {"no move", MatrixTranslation(0, 0, 0), {7, 8, 9, 1}, {7, 8, 9, 1}},
  };
  for (const Case& c : cases) Check(c, false);
}

TEST(MatrixBuilders, LookAtPutsTheEyeAtTheOriginLookingDownZ) {
  const Matrix ahead = MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  const Matrix back = MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  // From +x looking at the origin: world -x is ahead, world +z on the right.
  const Matrix side = MatrixLookAtLH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
  // Looking down from above with +z as up: world +x stays on the right.
  const Matrix down = MatrixLookAtLH({0, 20, 0}, {0, 0, 0}, {0, 0, 1});
  // Up need not be square to the view: only its side of the view counts.
  const Matrix tilted_up = MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 1});
  const Case cases[] = {
      {"straight ahead is the identity", ahead, {1, 2, 3, 1}, {1, 2, 3, 1}},
      {"the eye itself", back, {0, 0, -5, 1}, {0, 0, 0, 1}},
      {"what is looked at lies ahead", back, {0, 0, 0, 1}, {0, 0, 5, 1}},
      {"up stays up", back, {0, 1, 0, 1}, {0, 1, 5, 1}},
      {"from the side: the target ahead", side, {0, 0, 0, 1}, {0, 0, 10, 1}},
      {"from the side: +z on the right", side, {10, 0, 1, 1}, {1, 0, 0, 1}},
      {"from the side: up stays up", side, {10, 2, 0, 1}, {0, 2, 0, 1}},
      {"from above: the ground ahead", down, {0, 0, 0, 1}, {0, 0, 20, 1}},
      {"from above: +x on the right", down, {3, 20, 0, 1}, {3, 0, 0, 1}},
      {"from above: +z is up", down, {0, 20, 4, 1}, {0, 4, 0, 1}},
      {"a direction is turned, not moved", side, {-1, 0, 0, 0}, {0, 0, 1, 0}},
      {"a slanted up vector", tilted_up, {0, 1, 0, 1}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) Check(c, false);
}

TEST(MatrixBuilders, PerspectiveMapsTheViewToTheUnitBoxWithDepthZeroToOne) {
  // Depth between the planes, as the projection divides by z: far / (far -
  // near) * (1 - near / z).
  // A quarter turn of view upwards (45 degrees each way), 4:3, near 1, far 100.
  const Matrix p = MatrixPerspectiveFovLH(3.141592f / 2, 4.0f / 3.0f, 1.0f, 100.0f);
  // 60 degrees (tan 30 = 0.57735) at 640:480, near 10, far 1000.
  const Matrix narrow = MatrixPerspectiveFovLH(3.141592f / 3, 640.0f / 480.0f, 10.0f, 1000.0f);
  const float t30 = 0.57735027f;
  const Case cases[] = {
      {"the near plane is depth 0", p, {0, 0, 1, 1}, {0, 0, 0, 1}},
      {"the far plane is depth 1", p, {0, 0, 100, 1}, {0, 0, 1, 100}},
      {"the top edge at any depth", p, {0, 7, 7, 1}, {0, 1, 100.0f / 99.0f * (1.0f - 1.0f / 7.0f), 7}},
      {"the right edge is 4/3 as wide", p, {4, 0, 3, 1}, {1, 0, 100.0f / 99.0f * (1.0f - 1.0f / 3.0f), 3}},
      {"the left bottom corner", p, {-8, -6, 6, 1}, {-1, -1, 100.0f / 99.0f * (1.0f - 1.0f / 6.0f), 6}},
      {"narrow: top edge", narrow, {0, 50 * t30, 50, 1}, {0, 1, 1000.0f / 990.0f * (1.0f - 10.0f / 50.0f), 50}},
      {"narrow: right edge", narrow, {50 * t30 * 4 / 3, 0, 50, 1}, {1, 0, 1000.0f / 990.0f * (1.0f - 10.0f / 50.0f), 50}},
      {"narrow: the far plane", narrow, {0, 0, 1000, 1}, {0, 0, 1, 1000}},
  };
  for (const Case& c : cases) Check(c, true);
}

}  // namespace
}  // namespace render
