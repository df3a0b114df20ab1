#pragma once
#include "render/device.h"

// Matrix builders of the scenery camera, with the classic left-handed
// conventions: row vectors (v' = v × M), view space looking down +z, clip
// depth from 0 at the near plane to w at the far plane.

namespace render {

struct Vec3 {
  float x, y, z;
};

Matrix MatrixIdentity();
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up);
// fov_y: vertical field of view in radians; aspect: width / height.
Matrix MatrixPerspectiveFovLH(float fov_y, float aspect, float z_near, float z_far);
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);

}  // namespace render
