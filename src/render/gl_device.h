#pragma once
#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "render/device.h"
#include "render/device_state.h"
#include "render/frame_scaler.h"

// The OpenGL 3.3 device. It draws into an offscreen 640 by 480 target with a
// 16-bit R5G6B5 colour buffer (dithering off) and a 16-bit depth buffer, the
// back buffer the game asks for, and Present scales that frame onto the
// window with black bars keeping 4:3, either through GL or, on a software
// renderer, by copying it into the window's own picture (GlPresent).
//
// Vertices are converted on the CPU into clip space as they are submitted
// (screen vertices by the pixel-centre rule, scenery vertices through world ×
// view × projection), so a transform change never breaks a batch. Consecutive
// draws with the same state and primitive kind go into one vertex stream that
// is drawn when the state, the texture or the primitive kind changes, at a
// Clear, at EndScene and at Present; the order of what is drawn never
// changes. An untextured draw joins the batch of any texture (its vertices
// say that they show their own colour), and a screen outline along the axes
// is drawn as thin quads over exactly the pixels its lines would light, so
// the hit boxes that follow each sprite in slow motion break no batch. Only
// this file and gl_device.cpp include GL and SDL headers.

namespace render {

struct GlVertex {
  float x, y, z, w;  // clip space
  uint32_t diffuse;  // A8R8G8B8, read by GL as BGRA bytes
  float u, v;
  float untextured;  // 1: shows its colour alone, whatever texture the batch has
};

// The part of the drawing state a batch is drawn with, and whether GL
// blends it: a batch whose every pixel has source alpha 1 under the game's
// usual blend (source times its alpha plus target times one minus it) gets
// exactly the source, so it is drawn without blending.
struct GlBatchKey {
  uint32_t alpha_blend_enable, src_blend, dest_blend;
  uint32_t z_enable, z_write_enable, z_func, cull_mode;
  uint32_t color_op, alpha_op;
  GLuint texture;
  bool blend;  // GL_BLEND
  bool operator==(const GlBatchKey&) const = default;
};

class GlDevice;
struct GlLink {
  GlDevice* device;
};

class GlTexture final : public Texture {
 public:
  GlTexture(GLuint id, int width, int height, bool opaque, std::weak_ptr<GlLink> link)
      : id_(id), width_(width), height_(height), opaque_(opaque), link_(std::move(link)) {}
  ~GlTexture() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  GLuint Id() const { return id_; }
  bool Opaque() const { return opaque_; }  // every texel has alpha 1

 private:
  GLuint id_;
  int width_, height_;
  bool opaque_;
  std::weak_ptr<GlLink> link_;
};

class GlDevice final : public Device {
 public:
  GlDevice(SDL_Window* window, bool own_window, SDL_GLContext context);
  ~GlDevice() override;
  bool Init();  // the offscreen target, the shader and the vertex stream

  bool Reset() override;
  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
  void BeginScene() override;
  void EndScene() override;
  bool Present() override;
  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
  void SetVertexShader(uint32_t fvf) override;
  void SetTexture(uint32_t stage, Texture* texture) override;
  void SetTransform(TransformType type, const Matrix& matrix) override;
  void DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count, const void* vertices,
                       uint32_t stride) override;
  std::unique_ptr<Texture> CreateTextureFromFile(const char* file, TextureFormat format) override;
  uint32_t DrawCallsLastFrame() const override { return draws_last_frame_; }
  bool ReadLastFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;

  bool ReadWindowPicture(std::vector<uint32_t>& pixels, int& width, int& height) override;

  void OnTextureDestroyed(GLuint id);
  // Presents by copying from now on (false: the window cannot take it, GL
  // goes on presenting).
  bool UseCopyPresent();

 private:
  // The key of a draw of the current state whose vertices are all opaque
  // (alpha 1) or not.
  GlBatchKey CurrentKey(bool opaque_vertices) const;
  // The key a draw of these vertices goes in with: unblended when all have
  // alpha 1 and it joins a pending unblended batch or is large enough to be
  // worth a batch of its own.
  GlBatchKey DrawKey(const GlVertex* v, size_t n, GLenum mode) const;
  void ApplyKey(const GlBatchKey& key);
  // Whether a draw with `key` and `mode` can go on in the pending batch.
  bool Joins(const GlBatchKey& key, GLenum mode) const;
  // Thin quads for a screen line strip along the axes, into scratch_ as
  // four corners each; false when the strip must be drawn as lines.
  bool OutlineQuads(const unsigned char* bytes, uint32_t count, uint32_t stride);
  void Flush();
  void BindTarget();
  void ClearBars(int dw, int dh, int x0, int y0, int w, int h);
  bool PresentByGl();
  // False when the window's picture cannot be had; GL presents from then on.
  bool PresentByCopy();

  SDL_Window* window_;
  bool own_window_;
  SDL_GLContext context_;
  std::shared_ptr<GlLink> link_;

  // Two colour buffers of the game's size that take turns: the game draws
  // into one while the other keeps the last presented frame for read-back,
  // so presenting copies nothing but the picture onto the window. One depth
  // buffer serves both (every frame starts with a clear).
  GLuint fbos_[2] = {0, 0}, color_rbs_[2] = {0, 0}, depth_rb_ = 0;
  int target_ = 0;  // the one drawn into now; the other was presented last
  // The general stage-0 program, and two that do exactly what it does for
  // the game's usual state (texture times vertex colour, and the vertex
  // colour alone when a batch has no texture) with less work per pixel.
  enum Program { kGeneral, kModulate, kVertexColour, kProgramCount };
  GLuint programs_[kProgramCount] = {0, 0, 0};
  // The vertex stream, and the indices that make each four of its vertices
  // a quad of two triangles (0 1 2, 0 2 3).
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLint u_has_texture_ = -1, u_color_op_ = -1, u_alpha_op_ = -1;
  int applied_program_ = -1;
  // The general program's uniforms as last set (-1: not yet).
  GLint general_color_op_ = -1, general_alpha_op_ = -1, general_has_texture_ = -1;
  size_t vbo_used_ = 0;  // vertices written since the stream was last orphaned

  DeviceState state_;
  GLuint texture_id_ = 0;
  bool texture_opaque_ = false;
  Matrix combined_{};
  bool combined_dirty_ = true;

  std::vector<GlVertex> pending_;
  std::vector<GlVertex> scratch_;
  GLenum pending_mode_ = GL_TRIANGLES;
  GlBatchKey pending_key_{};
  GlBatchKey applied_key_{};
  bool applied_valid_ = false;
  bool presented_once_ = false;

  // The copying present: the frame read back, and its scaler.
  bool copy_present_ = false;
  bool copied_once_ = false;
  std::vector<uint16_t> read_back_;
  FrameScaler scaler_;

  uint32_t draws_this_frame_ = 0;
  uint32_t draws_last_frame_ = 0;
};

}  // namespace render
