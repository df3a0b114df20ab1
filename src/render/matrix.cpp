/*
 * Builds the matrices of a camera by value, with no shared state. The look-at and projection
 * builders start from all zeros and fill in just the terms they need, while the translation starts
 * from the identity. Vectors are rows, so offsets sit in row 3 and a product applies its left
 * factor first.
 */
#include "render/matrix.h"

#include <cmath>

#include "render/device_state.h"

namespace render {

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) { return Multiply(a, b); }

Matrix MatrixIdentity() { return DeviceState::Identity(); }

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix m = MatrixIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

namespace {
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalize(Vec3 a) {
  float len = std::sqrt(Dot(a, a));
  // A zero vector comes back unchanged, since dividing by its length would give NaN; this happens
  // when eye equals at.
  if (len == 0.0f) return a;
  return {a.x / len, a.y / len, a.z / len};
}
}  // namespace

Matrix MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  Vec3 zaxis = Normalize(Sub(at, eye));
  Vec3 xaxis = Normalize(Cross(up, zaxis));
  // Needs no normalizing: both factors are already perpendicular and of unit length.
  Vec3 yaxis = Cross(zaxis, xaxis);
  Matrix m{};
  m.m[0][0] = xaxis.x; m.m[0][1] = yaxis.x; m.m[0][2] = zaxis.x;
  m.m[1][0] = xaxis.y; m.m[1][1] = yaxis.y; m.m[1][2] = zaxis.y;
  m.m[2][0] = xaxis.z; m.m[2][1] = yaxis.z; m.m[2][2] = zaxis.z;
  m.m[3][0] = -Dot(xaxis, eye);
  m.m[3][1] = -Dot(yaxis, eye);
  m.m[3][2] = -Dot(zaxis, eye);
  m.m[3][3] = 1.0f;
  return m;
}

Matrix MatrixPerspectiveFovLH(float fov_y, float aspect, float z_near, float z_far) {
  float y_scale = 1.0f / std::tan(fov_y / 2.0f);
  float x_scale = y_scale / aspect;
  Matrix m{};
  m.m[0][0] = x_scale;
  m.m[1][1] = y_scale;
  // With z_near 1 and z_far 5 this is 1.25 and the offset below -1.25: z = 1 gives depth 0, z = 5
  // gives 5, equal to w.
  m.m[2][2] = z_far / (z_far - z_near);
  m.m[2][3] = 1.0f;
  m.m[3][2] = -z_near * z_far / (z_far - z_near);
  return m;
}

}  // namespace render
