/*
 * Keeps the device's GL objects alive and turns state calls into recorded fields that the batching
 * code reads later. The constructor only reserves memory; Init makes the GL objects and has to
 * succeed before anything is drawn. State setters touch neither GL nor the pending batch, while
 * Clear, EndScene and Reset flush it first, so that waiting vertices are drawn before what
 * follows. Drawing goes to the framebuffer picked by target_, which Present flips.
 */
#include "render/gl_device.h"

#include <algorithm>

namespace render {
namespace {
bool g_hide_rgb565 = false;
}  // namespace

bool GlOffersRgb565() {
  return !g_hide_rgb565 && (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"));
}

void HideGlRgb565ForTests(bool hide) { g_hide_rgb565 = hide; }

void DrainGlErrors() {
  // One glGetError call returns and clears a single flag, so it takes repeated calls to empty
  // them.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

GlDevice::GlDevice(SDL_Window* window, bool own_window, SDL_GLContext context)
    : window_(window), own_window_(own_window), context_(context),
      link_(std::make_shared<GlLink>(GlLink{this})), maker_(NewTextureMaker()) {
  pending_.reserve(kGlStreamVertices);
  // A fan or strip of n triangles has n + 2 vertices: 4096 + 2 = 4098 here, against 16 * 4 = 64
  // outline corners.
  scratch_.reserve(std::max<size_t>(kGlMaxPrimitivesPerDraw + 2, kGlMaxOutlineSegments * 4));
}

GlDevice::~GlDevice() {
  EndFragmentCounter();
  link_.reset();  // textures that outlive the device no longer touch GL
  for (GLuint program : programs_)
    if (program) glDeleteProgram(program);
  if (quad_program_) glDeleteProgram(quad_program_);
  if (quad_texture_) glDeleteTextures(1, &quad_texture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // GL ignores zero names, so this also works after an Init that stopped partway. All deletes need
  // the context, which therefore goes last.
  glDeleteFramebuffers(2, fbos_);
  glDeleteRenderbuffers(2, color_rbs_);
  glDeleteRenderbuffers(1, &depth_rb_);
  SDL_GL_DeleteContext(context_);
  if (own_window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool GlDevice::Init() {
  // Chosen first because InitPresent and InitTarget both allocate storage in this format.
  rgb565_format_ = GlOffersRgb565() ? GL_RGB565 : GL_RGB8;
  if (!InitPresent() || !InitTarget() || !InitPrograms() || !InitStream() || !InitFragmentCounter())
    return false;
  glDisable(GL_DITHER);
  glActiveTexture(GL_TEXTURE0);
  // Rows are tightly packed. With GL's default of 4, a row of three 16-bit texels (6 bytes) would
  // be taken as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  BindTarget();
  return glGetError() == GL_NO_ERROR;
}

bool GlDevice::InitTarget() {
  glGenRenderbuffers(1, &depth_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kBackBufferWidth, kBackBufferHeight);
  glGenFramebuffers(2, fbos_);
  glGenRenderbuffers(2, color_rbs_);
  for (int i = 0; i < 2; ++i) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_rbs_[i]);
    glRenderbufferStorage(GL_RENDERBUFFER, rgb565_format_, kBackBufferWidth, kBackBufferHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rbs_[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  return true;
}

void GlDevice::BindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbos_[target_]);
  glViewport(0, 0, kBackBufferWidth, kBackBufferHeight);
}

bool GlDevice::Reset() {
  // Nothing is lost on GL; like a reset device, every state goes back to its
  // default and the caller sets its own again. Textures keep their contents.
  Flush();
  // applied_key_ stays valid, since GL's own state has not changed.
  state_ = DeviceState{};
  texture_id_ = 0;
  texture_opaque_ = false;
  combined_dirty_ = true;
  return true;
}

void GlDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t) {
  Flush();
  BindTarget();
  GLbitfield bits = 0;
  if (flags & kClearTarget) {
    // The colour is A8R8G8B8: 0xFFFF8000 gives red 1, green 128/255, blue 0 and alpha 1.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & kClearZBuffer) {
    glDepthMask(GL_TRUE);  // a clear ignores the depth write state
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
    // The depth mask was changed behind applied_key_'s back, so the next batch must set its state
    // again.
    applied_valid_ = false;
  }
  if (bits) glClear(bits);
}

void GlDevice::BeginScene() { BindTarget(); }

void GlDevice::EndScene() { Flush(); }

void GlDevice::SetRenderState(uint32_t state, uint32_t value) { state_.SetRenderState(state, value); }

void GlDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  state_.SetTextureStageState(stage, state, value);
}

void GlDevice::SetVertexShader(uint32_t fvf) { state_.fvf = fvf; }

void GlDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (stage != 0) return;
  state_.texture = texture;
  // Only this device's own textures carry its maker number; any other binds
  // nothing.
  const GlTexture* gl = texture != nullptr && texture->Maker() == maker_
                            ? static_cast<const GlTexture*>(texture)
                            : nullptr;
  // Id 0 stands for no texture, and OutlineQuads marks its vertices untextured by it.
  texture_id_ = gl ? gl->Id() : 0;
  texture_opaque_ = gl && gl->Opaque();
}

void GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
  state_.SetTransform(type, matrix);
  combined_dirty_ = true;
}

}  // namespace render
