#pragma once
#include <cstdint>

#include "render/device.h"

// The drawing state both devices keep, starting from the values a freshly
// created (or reset) device has: depth test on with writes and less-or-equal,
// blending off with the factors one and zero, counter-clockwise culling,
// lighting on, stage 0 colour = texture times vertex colour, stage 0 alpha =
// texture alpha, no texture, no vertex format, identity transforms.

namespace render {

struct DeviceState {
  uint32_t z_enable = 1;
  uint32_t z_write_enable = 1;
  uint32_t z_func = kCmpLessEqual;
  uint32_t alpha_blend_enable = 0;
  uint32_t src_blend = kBlendOne;
  uint32_t dest_blend = kBlendZero;
  uint32_t cull_mode = kCullCcw;
  uint32_t lighting = 1;
  uint32_t color_op = kTopModulate;
  uint32_t alpha_op = kTopSelectArg1;
  uint32_t fvf = 0;
  Texture* texture = nullptr;
  Matrix world = Identity();
  Matrix view = Identity();
  Matrix projection = Identity();

  static Matrix Identity() {
    Matrix m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
  }

  // Applies a render state; false when the state is one the game never sets
  // (it is then only remembered by the recording device).
  bool SetRenderState(uint32_t state, uint32_t value) {
    switch (state) {
      case kRsZEnable: z_enable = value; return true;
      case kRsZWriteEnable: z_write_enable = value; return true;
      case kRsZFunc: z_func = value; return true;
      case kRsAlphaBlendEnable: alpha_blend_enable = value; return true;
      case kRsSrcBlend: src_blend = value; return true;
      case kRsDestBlend: dest_blend = value; return true;
      case kRsCullMode: cull_mode = value; return true;
      case kRsLighting: lighting = value; return true;
      default: return false;
    }
  }
  bool SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage != 0) return false;
    if (state == kTssColorOp) { color_op = value; return true; }
    if (state == kTssAlphaOp) { alpha_op = value; return true; }
    return false;
  }
  void SetTransform(TransformType type, const Matrix& matrix) {
    switch (type) {
      case TransformType::World: world = matrix; break;
      case TransformType::View: view = matrix; break;
      case TransformType::Projection: projection = matrix; break;
    }
  }
};

// Row-vector product a × b, as the transforms are chained (world × view ×
// projection).
Matrix Multiply(const Matrix& a, const Matrix& b);

// Vertices a draw of `count` primitives of `type` reads.
inline uint32_t VertexCount(PrimitiveType type, uint32_t count) {
  if (count == 0) return 0;
  return type == PrimitiveType::TriangleFan ? count + 2 : count + 1;
}

}  // namespace render
