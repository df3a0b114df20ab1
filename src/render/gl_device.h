#pragma once
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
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
// the hit boxes that follow each sprite in slow motion break no batch.
//
// The device's parts, one file each: gl_device.cpp (the target, the state
// calls), gl_programs.cpp (the stage-0 programs and the GL state a batch is
// drawn with), gl_batch.cpp (vertices into batches), gl_outline.cpp
// (outlines as quads), gl_present.cpp (the frame onto the window, read-back),
// gl_texture.cpp (texture upload), gl_counters.cpp (the driver's count of
// fragments shaded) and gl_context.cpp (the context and the choice of device
// kind). Only these files include GL and SDL headers.

namespace render {

// Pixel centres of the game's frame sit at integer coordinates, GL's at
// half-integers. Moving every vertex by a little less than half a pixel keeps
// the same coverage for quads on whole pixels and puts each pixel centre just
// inside a texel instead of on the boundary between two, so a cell drawn at
// its native size maps texel for pixel on every rasteriser.
inline constexpr float kGlPixelBias = 0.5f - 1.0f / 64.0f;

// Vertices a stream holds before it is drawn and refilled; triangles go in
// as quads of four corners, drawn through 16-bit indices. A full-load frame's
// largest batch (every effect) takes half of it.
inline constexpr size_t kGlStreamVertices = 1 << 14;
inline constexpr size_t kGlStreamQuads = kGlStreamVertices / 4;
// Largest draw accepted in one call (the game draws quads and outlines): one
// that fills the stream, each triangle of a fan taking a quad.
inline constexpr uint32_t kGlMaxPrimitivesPerDraw = uint32_t(kGlStreamQuads);
// Longest line strip drawn as thin quads (an outline has four lines).
inline constexpr uint32_t kGlMaxOutlineSegments = 16;

// Whether each draw goes on its own with the general program (for tests).
bool GlDrawsOneByOne();

// A program of the two sources; 0 (with the compiler's log on standard
// error) when it does not compile or link.
GLuint LinkGlProgram(const char* vertex_source, const char* fragment_source);

// Whether the context has 16-bit R5G6B5 colour as a texture and target
// format (GL 4.1, or 3.3 with ARB_ES2_compatibility).
bool GlOffersRgb565();

// Clears GL's error flags, so that the next glGetError speaks only of the
// calls after it. Bounded: a lost context may keep reporting.
void DrainGlErrors();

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
  GlTexture(uint64_t maker, GLuint id, int width, int height, bool opaque, std::weak_ptr<GlLink> link)
      : Texture(maker), id_(id), width_(width), height_(height), opaque_(opaque), link_(std::move(link)) {}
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
  bool Init();  // the offscreen target, the programs and the vertex stream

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
  std::unique_ptr<Texture> CreateTexture(const char* file, DdsImage* image, TextureFormat format) override;
  uint32_t DrawCallsLastFrame() const override { return draws_last_frame_; }
  bool ReadLastFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;

  bool ReadWindowPicture(std::vector<uint32_t>& pixels, int& width, int& height) override;
  bool FragmentsCounted(uint64_t& frames, uint64_t& fragments) const override;

  void OnTextureDestroyed(GLuint id);
  // Presents by copying from now on (false: the window cannot take it, GL
  // goes on presenting).
  bool UseCopyPresent();

 private:
  // gl_device.cpp
  bool InitTarget();
  void BindTarget();

  // gl_programs.cpp
  bool InitPrograms();
  // `untextured_vertices`: whether some vertex of the batch shows its colour
  // alone; `coloured_vertices`: whether some vertex is not opaque white.
  void ApplyKey(const GlBatchKey& key, bool untextured_vertices, bool coloured_vertices);

  // gl_batch.cpp
  bool InitStream();
  // The key of a draw of the current state whose vertices are all opaque
  // (alpha 1) or not.
  GlBatchKey CurrentKey(bool opaque_vertices) const;
  // The key a draw of these vertices goes in with: unblended when all have
  // alpha 1 and it joins a pending unblended batch or is large enough to be
  // worth a batch of its own.
  GlBatchKey DrawKey(const GlVertex* v, size_t n, GLenum mode) const;
  // Whether a draw with `key` and `mode` can go on in the pending batch.
  bool Joins(const GlBatchKey& key, GLenum mode) const;
  // The `n` vertices at `bytes` into clip space, into scratch_.
  void ScreenToClip(const unsigned char* bytes, uint32_t n, uint32_t stride);
  void SceneryToClip(const unsigned char* bytes, uint32_t n, uint32_t stride);
  // Starts or goes on with the pending batch for a draw of `key` and `mode`
  // that adds `added` vertices (drawing the pending batch first when the
  // draw cannot join it).
  void Open(const GlBatchKey& key, GLenum mode, size_t added);
  // Notes whether the `n` vertices joining the pending batch are all opaque white.
  void NoteColours(const GlVertex* v, size_t n);
  // The converted vertices in scratch_ of a draw of `primitive_count`
  // primitives of `type`, as batch vertices.
  void AppendPrimitives(PrimitiveType type, uint32_t primitive_count);
  void Flush();

  // gl_outline.cpp
  // Thin quads for a screen line strip along the axes, into scratch_ as
  // four corners each; false when the strip must be drawn as lines.
  bool OutlineQuads(const unsigned char* bytes, uint32_t count, uint32_t stride);

  // gl_counters.cpp
  // Frames from one Present to the next, each in a query of its own; their
  // counts are taken when the driver has them, without waiting while the
  // ring has room.
  bool InitFragmentCounter();
  void BeginFrameCount();
  void EndFrameCount();
  void CollectFragmentCounts(bool wait_for_one);
  void EndFragmentCounter();
  void WriteFragmentCounts() const;

  // gl_present.cpp
  // The window's default framebuffer looked at, and the program and
  // texture of the frame drawn as a quad.
  bool InitPresent();
  void ClearBars(int dw, int dh, int x0, int y0, int w, int h);
  bool PresentByGl();
  // The frame as a textured quad over the picture's rectangle of the window.
  void DrawFrameQuad(int x0, int y0, int w, int h, bool exact);
  // False when the window's picture cannot be had; GL presents from then on.
  bool PresentByCopy();

  SDL_Window* window_;
  bool own_window_;
  SDL_GLContext context_;
  std::shared_ptr<GlLink> link_;
  // Tags this device's textures (Texture::Maker); no two devices share one.
  uint64_t maker_;

  // Two colour buffers of the game's size that take turns: the game draws
  // into one while the other keeps the last presented frame for read-back,
  // so presenting copies nothing but the picture onto the window. One depth
  // buffer serves both (every frame starts with a clear).
  GLuint fbos_[2] = {0, 0}, color_rbs_[2] = {0, 0}, depth_rb_ = 0;
  int target_ = 0;  // the one drawn into now; the other was presented last
  // The general stage-0 program, and four that do exactly what it does for
  // the game's usual state with less work per pixel: texture times vertex
  // colour (with vertices that show their colour alone in the batch, or
  // without), the texture alone (every vertex opaque white), and the vertex
  // colour alone when a batch has no texture.
  enum Program { kGeneral, kModulate, kModulateTextured, kTexture, kVertexColour, kProgramCount };
  GLuint programs_[kProgramCount] = {};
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
  bool pending_untextured_ = false;  // some pending vertex shows its colour alone
  bool pending_coloured_ = false;    // some pending vertex is not opaque white
  GlBatchKey applied_key_{};
  bool applied_valid_ = false;
  bool presented_once_ = false;

  // 16-bit colour where the context has the format, else 8 bits a channel
  // holding the same 16-bit values.
  GLenum rgb565_format_ = GL_RGB565;
  // The GL present draws the frame as a quad: the window is multisampled
  // (a scaled blit into it is invalid) or a blit failed.
  bool quad_present_ = false;
  GLuint quad_program_ = 0, quad_texture_ = 0;

  // The copying present: the frame read back (this one and the last, in
  // turns), its scaler, and the picture it was last scaled onto.
  bool copy_present_ = false;
  bool copied_once_ = false;
  std::vector<uint16_t> read_back_[2];
  int read_back_current_ = 0;
  FrameScaler scaler_;
  const void* copied_pixels_ = nullptr;
  int copied_w_ = 0, copied_h_ = 0, copied_pitch_ = 0;
  // Presents of an unchanged frame since the last scaled one; every so many
  // of them give the window its picture again.
  static constexpr int kUnchangedPresentsShown = 30;
  int unchanged_presents_ = 0;

  static constexpr int kFragmentQueries = 4;
  bool counting_fragments_ = false;
  GLuint fragment_queries_[kFragmentQueries] = {};
  int fragment_first_ = 0, fragment_pending_ = 0;
  uint64_t frames_counted_ = 0, fragments_counted_ = 0;
  std::string fragment_file_;  // where a run's count goes when the device goes

  uint32_t draws_this_frame_ = 0;
  uint32_t draws_last_frame_ = 0;
};

}  // namespace render
