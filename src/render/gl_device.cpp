#include "render/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window.h"
#include "render/dds.h"
#include "render/texture_convert.h"

namespace render {
namespace {

// Pixel centres of the game's frame sit at integer coordinates, GL's at
// half-integers. Moving every vertex by a little less than half a pixel keeps
// the same coverage for quads on whole pixels and puts each pixel centre just
// inside a texel instead of on the boundary between two, so a cell drawn at
// its native size maps texel for pixel on every rasteriser.
constexpr float kPixelBias = 0.5f - 1.0f / 64.0f;

// Vertices a stream holds before it is drawn and refilled; triangles go in
// as quads of four corners, drawn through 16-bit indices. A full-load frame's
// largest batch (every effect) takes half of it.
constexpr size_t kStreamVertices = 1 << 14;
constexpr size_t kStreamQuads = kStreamVertices / 4;
// Largest draw accepted in one call (the game draws quads and outlines): one
// that fills the stream, each triangle of a fan taking a quad.
constexpr uint32_t kMaxPrimitivesPerDraw = uint32_t(kStreamQuads);
// Longest line strip drawn as thin quads (an outline has four lines).
constexpr uint32_t kMaxOutlineSegments = 16;

// Each draw on its own with the general program (for tests).
bool g_one_by_one = false;

// Whether every texel of every level has alpha 1.
bool AllOpaque(const ConvertedTexture& t) {
  for (const TextureLevel& l : t.levels) {
    const size_t texels = size_t(l.width) * size_t(l.height);
    if (t.format == kFmtA8R8G8B8) {
      for (size_t i = 0; i < texels; ++i)
        if (l.bytes[i * 4 + 3] != 0xFF) return false;
    } else if (t.format == kFmtA4R4G4B4) {
      for (size_t i = 0; i < texels; ++i) {
        uint16_t word;
        std::memcpy(&word, &l.bytes[i * 2], sizeof word);
        if ((word & 0xF) != 0xF) return false;
      }
    }
  }
  return true;
}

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

// Clears GL's error flags, so that the next glGetError speaks only of the
// calls after it. Bounded: a lost context may keep reporting.
void DrainGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_diffuse;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_untextured;
out vec4 v_diffuse;
out vec2 v_uv;
flat out float v_untextured;
void main() {
  gl_Position = a_position;
  v_diffuse = a_diffuse;
  v_uv = a_uv;
  v_untextured = a_untextured;
}
)";

// Stage 0: argument 1 is the texture (opaque white when none is bound, or
// for a vertex that shows its colour alone), argument 2 the vertex colour.
const char* kGeneralShader = R"(#version 330 core
in vec4 v_diffuse;
in vec2 v_uv;
flat in float v_untextured;
out vec4 o_color;
uniform sampler2D u_texture;
uniform int u_has_texture;
uniform int u_color_op;
uniform int u_alpha_op;
vec4 Combine(int op, vec4 t, vec4 d) {
  if (op == 2) return t;
  if (op == 3) return d;
  if (op == 4) return t * d;
  if (op == 5) return min(t * d * 2.0, vec4(1.0));
  if (op == 6) return min(t * d * 4.0, vec4(1.0));
  if (op == 7) return min(t + d, vec4(1.0));
  return d;
}
void main() {
  vec4 t = u_has_texture != 0 ? max(texture(u_texture, v_uv), vec4(v_untextured)) : vec4(1.0);
  vec4 d = v_diffuse;
  if (u_color_op == 1) {
    o_color = d;
    return;
  }
  o_color = vec4(Combine(u_color_op, t, d).rgb, Combine(u_alpha_op, t, d).a);
}
)";

// Colour and alpha both texture times vertex colour: the general program's
// result for that state, without its choices.
const char* kModulateShader = R"(#version 330 core
in vec4 v_diffuse;
in vec2 v_uv;
flat in float v_untextured;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
  o_color = max(texture(u_texture, v_uv), vec4(v_untextured)) * v_diffuse;
}
)";

// The same state in a batch without a texture: white times the vertex
// colour is the vertex colour.
const char* kVertexColourShader = R"(#version 330 core
in vec4 v_diffuse;
out vec4 o_color;
void main() {
  o_color = v_diffuse;
}
)";

GLenum GlBlendFactor(uint32_t f) {
  switch (f) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum DepthFunc(uint32_t f) {
  switch (f) {
    case kCmpNever: return GL_NEVER;
    case kCmpLess: return GL_LESS;
    case kCmpEqual: return GL_EQUAL;
    case kCmpLessEqual: return GL_LEQUAL;
    case kCmpGreater: return GL_GREATER;
    case kCmpNotEqual: return GL_NOTEQUAL;
    case kCmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLuint CompileShader(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "render: shader does not compile: %s\n", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(const char* fragment_source) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment_source);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

uint8_t Expand5(uint32_t v) { return uint8_t((v * 255 + 15) / 31); }
uint8_t Expand6(uint32_t v) { return uint8_t((v * 255 + 31) / 63); }

}  // namespace

GlTexture::~GlTexture() {
  if (auto link = link_.lock()) {
    link->device->OnTextureDestroyed(id_);
    glDeleteTextures(1, &id_);
  }
}

GlDevice::GlDevice(SDL_Window* window, bool own_window, SDL_GLContext context)
    : window_(window), own_window_(own_window), context_(context),
      link_(std::make_shared<GlLink>(GlLink{this})) {
  pending_.reserve(kStreamVertices);
  scratch_.reserve(std::max<size_t>(kMaxPrimitivesPerDraw + 2, kMaxOutlineSegments * 4));
}

GlDevice::~GlDevice() {
  link_.reset();  // textures that outlive the device no longer touch GL
  for (GLuint program : programs_)
    if (program) glDeleteProgram(program);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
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
  glGenRenderbuffers(1, &depth_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kBackBufferWidth, kBackBufferHeight);
  glGenFramebuffers(2, fbos_);
  glGenRenderbuffers(2, color_rbs_);
  for (int i = 0; i < 2; ++i) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_rbs_[i]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, kBackBufferWidth, kBackBufferHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rbs_[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  const char* sources[kProgramCount] = {kGeneralShader, kModulateShader, kVertexColourShader};
  for (int i = 0; i < kProgramCount; ++i) {
    programs_[i] = LinkProgram(sources[i]);
    if (!programs_[i]) return false;
    glUseProgram(programs_[i]);
    GLint sampler = glGetUniformLocation(programs_[i], "u_texture");
    if (sampler >= 0) glUniform1i(sampler, 0);
  }
  u_has_texture_ = glGetUniformLocation(programs_[kGeneral], "u_has_texture");
  u_color_op_ = glGetUniformLocation(programs_[kGeneral], "u_color_op");
  u_alpha_op_ = glGetUniformLocation(programs_[kGeneral], "u_alpha_op");
  applied_program_ = -1;

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, kStreamVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
  {
    std::vector<uint16_t> indices(kStreamQuads * 6);
    for (size_t q = 0; q < kStreamQuads; ++q) {
      const uint16_t c = uint16_t(q * 4);
      const uint16_t quad[6] = {c, uint16_t(c + 1), uint16_t(c + 2), c, uint16_t(c + 2), uint16_t(c + 3)};
      std::copy(quad, quad + 6, indices.begin() + ptrdiff_t(q * 6));
    }
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);  // kept by the vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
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

  glDisable(GL_DITHER);
  glActiveTexture(GL_TEXTURE0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  BindTarget();
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::BindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbos_[target_]);
  glViewport(0, 0, kBackBufferWidth, kBackBufferHeight);
}

bool GlDevice::Reset() {
  // Nothing is lost on GL; like a reset device, every state goes back to its
  // default and the caller sets its own again. Textures keep their contents.
  Flush();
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
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & kClearZBuffer) {
    glDepthMask(GL_TRUE);  // a clear ignores the depth write state
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
    applied_valid_ = false;
  }
  if (bits) glClear(bits);
}

void GlDevice::BeginScene() { BindTarget(); }

void GlDevice::EndScene() { Flush(); }

bool GlDevice::Present() {
  Flush();
  if (!(copy_present_ && PresentByCopy())) PresentByGl();
  // The frame just shown stays for read-back; the next is drawn in the other
  // buffer.
  target_ ^= 1;
  BindTarget();
  presented_once_ = true;
  draws_last_frame_ = draws_this_frame_;
  draws_this_frame_ = 0;
  return true;
}

bool GlDevice::PresentByGl() {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw <= 0 || dh <= 0) return false;
  const FitRect fit = FitFrame(dw, dh);
  const int w = fit.w, h = fit.h, x0 = fit.x, y0 = fit.y;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos_[target_]);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  ClearBars(dw, dh, x0, y0, w, h);
  // Our frame's top row is row 0; the window's row 0 is its bottom.
  bool exact = w == kBackBufferWidth && h == kBackBufferHeight;
  glBlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, x0, y0 + h, x0 + w, y0,
                    GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(window_);
  return true;
}

namespace {

// The window pictures the copy can fill: 32-bit words with red in bits 16 to
// 23, green in 8 to 15 and blue in 0 to 7.
bool TakesWords(const SDL_Surface* s) {
  if (s == nullptr || s->format == nullptr || s->pixels == nullptr) return false;
  const Uint32 f = s->format->format;
  return (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && s->pitch % 4 == 0 &&
         s->w > 0 && s->h > 0 && s->pitch / 4 >= s->w;
}

}  // namespace

bool GlDevice::UseCopyPresent() {
  // SDL would otherwise back the window's picture with a renderer of its own
  // on GL, which costs what the copy saves. The hint is read once, by the
  // first window picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  copy_present_ = TakesWords(s);
  if (copy_present_) read_back_.assign(size_t(kBackBufferWidth) * kBackBufferHeight, 0);
  return copy_present_;
}

bool GlDevice::PresentByCopy() {
  // Fetched every time: SDL makes a new picture when the window's size changes.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!TakesWords(s)) {
    copy_present_ = false;
    return false;
  }
  DrainGlErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos_[target_]);
  glReadPixels(0, 0, kBackBufferWidth, kBackBufferHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
               read_back_.data());
  if (glGetError() != GL_NO_ERROR) {
    copy_present_ = false;
    return false;
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return true;  // shown next time
  scaler_.Scale(read_back_.data(), static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_UpdateWindowSurface(window_);
  copied_once_ = true;
  return true;
}

bool GlDevice::ReadWindowPicture(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!copy_present_ || !copied_once_) return false;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!TakesWords(s)) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  width = s->w;
  height = s->h;
  pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + size_t(y) * size_t(width),
                static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                size_t(width) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

void GlDevice::ClearBars(int dw, int dh, int x0, int y0, int w, int h) {
  // The picture covers all of the window but the bars, so only they need
  // clearing (a window of the picture's shape has none). The swap leaves the
  // window's buffer undefined, so they are cleared in every frame.
  if (w == dw && h == dh) return;
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  const int bars[2][4] = {
      {0, 0, x0 > 0 ? x0 : dw, x0 > 0 ? dh : y0},                       // left or bottom
      {x0 > 0 ? x0 + w : 0, x0 > 0 ? 0 : y0 + h, x0 > 0 ? dw - x0 - w : dw, x0 > 0 ? dh : dh - y0 - h},
  };
  for (const auto& bar : bars) {
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    glScissor(bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::SetRenderState(uint32_t state, uint32_t value) { state_.SetRenderState(state, value); }

void GlDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  state_.SetTextureStageState(stage, state, value);
}

void GlDevice::SetVertexShader(uint32_t fvf) { state_.fvf = fvf; }

void GlDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (stage != 0) return;
  state_.texture = texture;
  auto* gl = dynamic_cast<GlTexture*>(texture);
  texture_id_ = gl ? gl->Id() : 0;
  texture_opaque_ = gl && gl->Opaque();
}

void GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
  state_.SetTransform(type, matrix);
  combined_dirty_ = true;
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

void GlDevice::ApplyKey(const GlBatchKey& k) {
  const GlBatchKey& a = applied_key_;
  bool all = !applied_valid_;
  if (all || k.blend != a.blend) k.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  if (all || k.src_blend != a.src_blend || k.dest_blend != a.dest_blend)
    glBlendFunc(GlBlendFactor(k.src_blend), GlBlendFactor(k.dest_blend));
  if (all || k.z_enable != a.z_enable) k.z_enable ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  if (all || k.z_write_enable != a.z_write_enable) glDepthMask(k.z_write_enable ? GL_TRUE : GL_FALSE);
  if (all || k.z_func != a.z_func) glDepthFunc(DepthFunc(k.z_func));
  if (all || k.cull_mode != a.cull_mode) {
    // The frame's rows run top down, so a triangle clockwise on the screen
    // is counter-clockwise to GL.
    if (k.cull_mode == kCullCw || k.cull_mode == kCullCcw) {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(k.cull_mode == kCullCw ? GL_FRONT : GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  if (all || k.texture != a.texture) glBindTexture(GL_TEXTURE_2D, k.texture);
  int program = kGeneral;
  if (k.color_op == kTopModulate && k.alpha_op == kTopModulate && !g_one_by_one)
    program = k.texture != 0 ? kModulate : kVertexColour;
  if (program != applied_program_) {
    glUseProgram(programs_[program]);
    applied_program_ = program;
  }
  if (program == kGeneral) {
    GLint has_texture = k.texture != 0;
    if (general_color_op_ != GLint(k.color_op)) glUniform1i(u_color_op_, general_color_op_ = GLint(k.color_op));
    if (general_alpha_op_ != GLint(k.alpha_op)) glUniform1i(u_alpha_op_, general_alpha_op_ = GLint(k.alpha_op));
    if (general_has_texture_ != has_texture) glUniform1i(u_has_texture_, general_has_texture_ = has_texture);
  }
  applied_key_ = k;
  applied_valid_ = true;
}

void GlDevice::Flush() {
  if (pending_.empty()) return;
  ApplyKey(pending_key_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vbo_used_ + pending_.size() > kStreamVertices) {
    // Orphan the stream: the driver keeps the old store for draws in flight.
    glBufferData(GL_ARRAY_BUFFER, kStreamVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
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
}

bool GlDevice::Joins(const GlBatchKey& key, GLenum mode) const {
  if (pending_.empty() || mode != pending_mode_) return false;
  // Untextured vertices show their own colour under any texture.
  GlBatchKey a = key, b = pending_key_;
  if (a.texture == 0 || b.texture == 0) a.texture = b.texture = 0;
  return a == b;
}

bool GlDevice::OutlineQuads(const unsigned char* bytes, uint32_t count, uint32_t stride) {
  // Triangles are culled and lines are not: only without culling do the
  // quads show what the lines would.
  if (state_.cull_mode != kCullNone || count > kMaxOutlineSegments + 1) return false;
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
  constexpr double kCentre = 0.5 - double(kPixelBias);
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

void GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count,
                               const void* vertices, uint32_t stride) {
  if (!vertices || primitive_count == 0 || primitive_count > kMaxPrimitivesPerDraw) return;
  if (type != PrimitiveType::TriangleFan && type != PrimitiveType::LineStrip) return;
  bool screen = state_.fvf == kFvfScreen && stride >= sizeof(ScreenVertex);
  bool scenery = state_.fvf == kFvfScenery && stride >= sizeof(SceneryVertex);
  if (!screen && !scenery) return;

  uint32_t n = VertexCount(type, primitive_count);
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  // Outlines along the axes go in with the quads around them.
  if (screen && type == PrimitiveType::LineStrip && OutlineQuads(bytes, n, stride)) {
    if (scratch_.empty()) return;
    GlBatchKey key = DrawKey(scratch_.data(), scratch_.size(), GL_TRIANGLES);
    if (!pending_.empty() &&
        (!Joins(key, GL_TRIANGLES) || pending_.size() + scratch_.size() > kStreamVertices))
      Flush();
    if (pending_.empty()) pending_key_ = key;
    else if (pending_key_.texture == 0) pending_key_.texture = key.texture;
    pending_mode_ = GL_TRIANGLES;
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
    if (g_one_by_one) Flush();
    return;
  }

  const float untextured = texture_id_ == 0 ? 1.0f : 0.0f;
  scratch_.resize(n);
  if (screen) {
    for (uint32_t i = 0; i < n; ++i) {
      ScreenVertex s;
      std::memcpy(&s, bytes + size_t{i} * stride, sizeof s);
      float w = s.rhw != 0.0f ? 1.0f / s.rhw : 1.0f;
      scratch_[i] = {((s.x + kPixelBias) / 320.0f - 1.0f) * w,
                     ((s.y + kPixelBias) / 240.0f - 1.0f) * w,
                     (2.0f * s.z - 1.0f) * w, w, s.diffuse, s.u, s.v, untextured};
    }
  } else {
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
      scratch_[i] = {c[0] + c[3] * kPixelBias / 320.0f, -c[1] + c[3] * kPixelBias / 240.0f,
                     2.0f * c[2] - c[3], c[3], s.diffuse, s.u, s.v, untextured};
    }
  }

  GLenum mode = type == PrimitiveType::TriangleFan ? GL_TRIANGLES : GL_LINES;
  GlBatchKey key = DrawKey(scratch_.data(), n, mode);
  // A fan of two triangles is one quad; a longer fan gives each of its
  // triangles a quad whose second triangle has no area.
  bool one_quad = type == PrimitiveType::TriangleFan && primitive_count == 2;
  size_t added = one_quad ? 4 : size_t{primitive_count} * (mode == GL_TRIANGLES ? 4 : 2);
  if (!pending_.empty() && (!Joins(key, mode) || pending_.size() + added > kStreamVertices))
    Flush();
  if (pending_.empty()) pending_key_ = key;
  else if (pending_key_.texture == 0) pending_key_.texture = key.texture;
  pending_mode_ = mode;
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
  if (g_one_by_one) Flush();
}

std::unique_ptr<Texture> GlDevice::CreateTextureFromFile(const char* file, TextureFormat format) {
  DdsImage image;
  ConvertedTexture converted;
  if (!file || !ReadDdsFile(file, image, nullptr) || !ConvertTexture(image, format, converted))
    return nullptr;
  // The decoded pixels are not needed once converted; letting them go before
  // the driver takes its own copy keeps the peak of a load lower.
  std::vector<uint8_t>().swap(image.rgba);
  GLenum internal = GL_RGBA8, data_format = GL_RGBA, data_type = GL_UNSIGNED_BYTE;
  switch (format) {
    case kFmtA8R8G8B8: break;
    case kFmtA4R4G4B4: internal = GL_RGBA4; data_type = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case kFmtR8G8B8: internal = GL_RGB8; data_format = GL_RGB; break;
    case kFmtR5G6B5: internal = GL_RGB565; data_format = GL_RGB; data_type = GL_UNSIGNED_SHORT_5_6_5; break;
  }
  Flush();
  DrainGlErrors();  // an older error must not make this load look failed
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  for (size_t level = 0; level < converted.levels.size(); ++level) {
    const TextureLevel& l = converted.levels[level];
    glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(internal), l.width, l.height, 0, data_format,
                 data_type, l.bytes.data());
  }
  // Point sampling without mipmap filtering, wrapping addresses.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(converted.levels.size() - 1));
  glBindTexture(GL_TEXTURE_2D, applied_valid_ ? applied_key_.texture : 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return nullptr;
  }
  return std::make_unique<GlTexture>(id, image.width, image.height, AllOpaque(converted), link_);
}

void GlDevice::OnTextureDestroyed(GLuint id) {
  // Draw what still uses it before it goes; a slot emptied while its texture
  // is bound then draws untextured.
  if (!pending_.empty() && pending_key_.texture == id) Flush();
  if (texture_id_ == id) {
    texture_id_ = 0;
    texture_opaque_ = false;
    state_.texture = nullptr;
  }
  if (applied_valid_ && applied_key_.texture == id) applied_valid_ = false;
}

bool GlDevice::ReadLastFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!presented_once_) return false;
  Flush();
  DrainGlErrors();
  std::vector<uint16_t> raw(size_t(kBackBufferWidth) * kBackBufferHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos_[target_ ^ 1]);
  glReadPixels(0, 0, kBackBufferWidth, kBackBufferHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
               raw.data());
  BindTarget();
  width = kBackBufferWidth;
  height = kBackBufferHeight;
  rgb.resize(raw.size() * 3);
  for (size_t i = 0; i < raw.size(); ++i) {
    rgb[i * 3 + 0] = Expand5(raw[i] >> 11);
    rgb[i * 3 + 1] = Expand6((raw[i] >> 5) & 63);
    rgb[i * 3 + 2] = Expand5(raw[i] & 31);
  }
  return glGetError() == GL_NO_ERROR;
}

namespace {

struct ContextRequest {
  int accelerated;  // 1: required, -1: don't care
  bool core_33;     // false: any context, accepted when it offers 3.3
};

// In falling preference; the last accepts whatever the system has, the
// software renderer included.
constexpr ContextRequest kContextRequests[] = {
    {.accelerated = 1, .core_33 = true},
    {.accelerated = -1, .core_33 = true},
    {.accelerated = -1, .core_33 = false},
};

int g_failing_kinds = 0;
GlPresent g_present = GlPresent::kAuto;

// Mesa's software rasterisers name themselves so; a GPU driver never does.
bool IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft) != nullptr) return true;
  return false;
}

bool WantsCopyPresent() {
  GlPresent how = g_present;
  if (how == GlPresent::kAuto) {
    const char* asked = std::getenv("KRV_PRESENT");
    if (asked != nullptr && std::strcmp(asked, "gl") == 0) how = GlPresent::kGl;
    else if (asked != nullptr && std::strcmp(asked, "copy") == 0) how = GlPresent::kCopy;
  }
  if (how == GlPresent::kAuto) return IsSoftwareRenderer();
  return how == GlPresent::kCopy;
}

void SetAttributes(const ContextRequest& r) {
  SDL_GL_ResetAttributes();
  if (r.core_33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
  if (r.accelerated >= 0) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, r.accelerated);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

void DrawGlCallsOneByOne(bool on) { g_one_by_one = on; }

void ChooseGlPresent(GlPresent how) { g_present = how; }

void FailNextGlDeviceKinds(int count) { g_failing_kinds = count > 0 ? count : 0; }

std::unique_ptr<Device> CreateGlDevice() {
  auto* window = static_cast<SDL_Window*>(platform::NativeWindow());
  bool own = window == nullptr;
  if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  for (const ContextRequest& request : kContextRequests) {
    SetAttributes(request);
    if (own) {
      window = SDL_CreateWindow("Project-KRV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                kBackBufferWidth, kBackBufferHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!window) continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context && epoxy_gl_version() >= 33) {
      SDL_GL_SetSwapInterval(1);  // vertical sync where the display allows it
      auto device = std::make_unique<GlDevice>(window, own, context);
      bool ok = device->Init();
      if (g_failing_kinds > 0) {
        --g_failing_kinds;
        ok = false;
      }
      if (ok) {
        if (WantsCopyPresent()) device->UseCopyPresent();
        return device;
      }
      // The device's destructor frees the context, and the window and the
      // video start when they were its own; the next kind starts afresh.
      device.reset();
      if (own && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
      continue;
    }
    if (context) SDL_GL_DeleteContext(context);
    if (own) SDL_DestroyWindow(window);
  }
  if (own) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

}  // namespace render
