// Vertices into batches: each draw is converted into clip space and joins
// the pending batch when its state allows, which is drawn in one GL call
// when something breaks it.
#include <algorithm>
#include <cstring>

#include "render/gl_device.h"

namespace render {
namespace {

bool g_one_by_one = false;

// An opaque draw covering fewer pixels than this is blended like the
// draws around it rather than given a batch of its own, which would cost
// more than the blending (slow motion's hit boxes come between every two
// sprites); one that would break the pending batch must cover more.
constexpr double kMinUnblendedPixels = 8192.0;
constexpr double kMinBreakingPixels = 65536.0;

// The pixels of the frame the box around a draw's vertices covers (all of
// it when a vertex lies behind the eye).
double BoxPixels(const GlVertex* v, size_t n) {
  float x0 = 1.0f, x1 = -1.0f, y0 = 1.0f, y1 = -1.0f;
  for (size_t i = 0; i < n; ++i) {
    if (!(v[i].w > 0.0f)) return double(kBackBufferWidth) * kBackBufferHeight;
    float x = std::clamp(v[i].x / v[i].w, -1.0f, 1.0f), y = std::clamp(v[i].y / v[i].w, -1.0f, 1.0f);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 < x0 || y1 < y0) return 0.0;
  return double(x1 - x0) * (kBackBufferWidth / 2) * double(y1 - y0) * (kBackBufferHeight / 2);
}

}  // namespace

bool GlDrawsOneByOne() { return g_one_by_one; }

void DrawGlCallsOneByOne(bool on) { g_one_by_one = on; }

bool GlDevice::InitStream() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, kGlStreamVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
  std::vector<uint16_t> indices(kGlStreamQuads * 6);
  for (size_t q = 0; q < kGlStreamQuads; ++q) {
    const uint16_t c = uint16_t(q * 4);
    const uint16_t quad[6] = {c, uint16_t(c + 1), uint16_t(c + 2), c, uint16_t(c + 2), uint16_t(c + 3)};
    std::copy(quad, quad + 6, indices.begin() + ptrdiff_t(q * 6));
  }
  glGenBuffers(1, &ebo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);  // kept by the vertex array
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, diffuse)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, untextured)));
  return true;
}

GlBatchKey GlDevice::DrawKey(const GlVertex* v, size_t n, GLenum mode) const {
  bool opaque = true;
  for (size_t i = 0; i < n && opaque; ++i) opaque = (v[i].diffuse >> 24) == 0xFF;
  GlBatchKey key = CurrentKey(opaque);
  if (key.blend || !key.alpha_blend_enable) return key;
  GlBatchKey blended = key;
  blended.blend = true;
  if (!pending_.empty() && Joins(key, mode)) return key;
  double needed = !pending_.empty() && Joins(blended, mode) ? kMinBreakingPixels : kMinUnblendedPixels;
  return BoxPixels(v, n) >= needed ? key : blended;
}

GlBatchKey GlDevice::CurrentKey(bool opaque_vertices) const {
  GlBatchKey key{
      .alpha_blend_enable = state_.alpha_blend_enable != 0,
      .src_blend = state_.src_blend,
      .dest_blend = state_.dest_blend,
      .z_enable = state_.z_enable != 0,
      .z_write_enable = state_.z_write_enable != 0,
      .z_func = state_.z_func,
      .cull_mode = state_.cull_mode,
      .color_op = state_.color_op,
      .alpha_op = state_.alpha_op,
      .texture = texture_id_,
      .blend = state_.alpha_blend_enable != 0,
  };
  // Source alpha 1 at every pixel (the texture's, or none, and the
  // vertices'; every stage operation keeps 1 times 1 at 1) makes a blend of
  // source times one or its alpha and target times zero or one minus source
  // alpha the plain copy of the source, which GL draws with less work.
  if (key.blend && !g_one_by_one && opaque_vertices && (texture_id_ == 0 || texture_opaque_) &&
      (key.src_blend == kBlendOne || key.src_blend == kBlendSrcAlpha) &&
      (key.dest_blend == kBlendZero || key.dest_blend == kBlendInvSrcAlpha))
    key.blend = false;
  return key;
}

void GlDevice::Flush() {
  if (pending_.empty()) return;
  ApplyKey(pending_key_, pending_untextured_, pending_coloured_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vbo_used_ + pending_.size() > kGlStreamVertices) {
    // Orphan the stream: the driver keeps the old store for draws in flight.
    glBufferData(GL_ARRAY_BUFFER, kGlStreamVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
    vbo_used_ = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(vbo_used_ * sizeof(GlVertex)),
                  GLsizeiptr(pending_.size() * sizeof(GlVertex)), pending_.data());
  if (pending_mode_ == GL_TRIANGLES)
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(pending_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                             nullptr, GLint(vbo_used_));
  else
    glDrawArrays(pending_mode_, GLint(vbo_used_), GLsizei(pending_.size()));
  ++draws_this_frame_;
  vbo_used_ += pending_.size();
  pending_.clear();
  pending_untextured_ = false;
  pending_coloured_ = false;
}

bool GlDevice::Joins(const GlBatchKey& key, GLenum mode) const {
  if (pending_.empty() || mode != pending_mode_) return false;
  // Untextured vertices show their own colour under any texture.
  GlBatchKey a = key, b = pending_key_;
  if (a.texture == 0 || b.texture == 0) a.texture = b.texture = 0;
  return a == b;
}

void GlDevice::ScreenToClip(const unsigned char* bytes, uint32_t n, uint32_t stride) {
  const float untextured = texture_id_ == 0 ? 1.0f : 0.0f;
  scratch_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    ScreenVertex s;
    std::memcpy(&s, bytes + size_t{i} * stride, sizeof s);
    float w = s.rhw != 0.0f ? 1.0f / s.rhw : 1.0f;
    scratch_[i] = {((s.x + kGlPixelBias) / 320.0f - 1.0f) * w,
                   ((s.y + kGlPixelBias) / 240.0f - 1.0f) * w,
                   (2.0f * s.z - 1.0f) * w, w, s.diffuse, s.u, s.v, untextured};
  }
}

void GlDevice::SceneryToClip(const unsigned char* bytes, uint32_t n, uint32_t stride) {
  const float untextured = texture_id_ == 0 ? 1.0f : 0.0f;
  scratch_.resize(n);
  if (combined_dirty_) {
    combined_ = Multiply(Multiply(state_.world, state_.view), state_.projection);
    combined_dirty_ = false;
  }
  const auto& m = combined_.m;
  for (uint32_t i = 0; i < n; ++i) {
    SceneryVertex s;
    std::memcpy(&s, bytes + size_t{i} * stride, sizeof s);
    float c[4];
    for (int j = 0; j < 4; ++j) c[j] = s.x * m[0][j] + s.y * m[1][j] + s.z * m[2][j] + m[3][j];
    // Depth from 0 to w becomes GL's -w to w; y flips because the frame's
    // rows run top down.
    scratch_[i] = {c[0] + c[3] * kGlPixelBias / 320.0f, -c[1] + c[3] * kGlPixelBias / 240.0f,
                   2.0f * c[2] - c[3], c[3], s.diffuse, s.u, s.v, untextured};
  }
}

void GlDevice::NoteColours(const GlVertex* v, size_t n) {
  for (size_t i = 0; i < n && !pending_coloured_; ++i) pending_coloured_ = v[i].diffuse != 0xFFFFFFFFu;
}

void GlDevice::Open(const GlBatchKey& key, GLenum mode, size_t added) {
  if (!pending_.empty() && (!Joins(key, mode) || pending_.size() + added > kGlStreamVertices))
    Flush();
  if (pending_.empty()) pending_key_ = key;
  else if (pending_key_.texture == 0) pending_key_.texture = key.texture;
  pending_mode_ = mode;
  if (texture_id_ == 0) pending_untextured_ = true;  // the vertices about to join
}

void GlDevice::AppendPrimitives(PrimitiveType type, uint32_t primitive_count) {
  const uint32_t n = VertexCount(type, primitive_count);
  const GLenum mode = type == PrimitiveType::TriangleFan ? GL_TRIANGLES : GL_LINES;
  // A fan of two triangles is one quad; a longer fan gives each of its
  // triangles a quad whose second triangle has no area.
  const bool one_quad = type == PrimitiveType::TriangleFan && primitive_count == 2;
  Open(DrawKey(scratch_.data(), n, mode), mode,
       one_quad ? 4 : size_t{primitive_count} * (mode == GL_TRIANGLES ? 4 : 2));
  NoteColours(scratch_.data(), n);
  if (one_quad) {
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.begin() + 4);
  } else if (type == PrimitiveType::TriangleFan) {
    for (uint32_t i = 1; i + 1 < n; ++i) {
      pending_.push_back(scratch_[0]);
      pending_.push_back(scratch_[i]);
      pending_.push_back(scratch_[i + 1]);
      pending_.push_back(scratch_[i + 1]);
    }
  } else {
    for (uint32_t i = 0; i + 1 < n; ++i) {
      pending_.push_back(scratch_[i]);
      pending_.push_back(scratch_[i + 1]);
    }
  }
}

void GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count,
                               const void* vertices, uint32_t stride) {
  if (!vertices || primitive_count == 0 || primitive_count > kGlMaxPrimitivesPerDraw) return;
  if (type != PrimitiveType::TriangleFan && type != PrimitiveType::LineStrip) return;
  const bool screen = state_.fvf == kFvfScreen && stride >= sizeof(ScreenVertex);
  const bool scenery = state_.fvf == kFvfScenery && stride >= sizeof(SceneryVertex);
  if (!screen && !scenery) return;

  const uint32_t n = VertexCount(type, primitive_count);
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  if (screen && type == PrimitiveType::LineStrip && OutlineQuads(bytes, n, stride)) {
    // Outlines along the axes go in with the quads around them.
    if (scratch_.empty()) return;
    Open(DrawKey(scratch_.data(), scratch_.size(), GL_TRIANGLES), GL_TRIANGLES, scratch_.size());
    NoteColours(scratch_.data(), scratch_.size());
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
  } else {
    if (screen) ScreenToClip(bytes, n, stride);
    else SceneryToClip(bytes, n, stride);
    AppendPrimitives(type, primitive_count);
  }
  if (g_one_by_one) Flush();
}

}  // namespace render
