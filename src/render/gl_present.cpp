// The frame onto the window: through GL (the frame scaled into the window
// with black bars) or by copying it into the window's own picture, and the
// read-back of the last presented frame.
#include <cstdio>
#include <cstring>

#include "platform/steps.h"
#include "render/gl_device.h"

namespace render {
namespace {

// The window pictures the copy can fill: 32-bit words with red in bits 16 to
// 23, green in 8 to 15 and blue in 0 to 7.
bool TakesWords(const SDL_Surface* s) {
  if (s == nullptr || s->format == nullptr || s->pixels == nullptr) return false;
  const Uint32 f = s->format->format;
  return (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && s->pitch % 4 == 0 &&
         s->w > 0 && s->h > 0 && s->pitch / 4 >= s->w;
}

bool g_fail_blits = false;

// The frame over the whole viewport, its top row at the top: the frame's
// rows run top down from GL's row 0.
const char* kQuadVertexShader = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  v_uv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kQuadFragmentShader = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_frame;
void main() {
  o_color = texture(u_frame, v_uv);
}
)";

uint8_t Expand5(uint32_t v) { return uint8_t((v * 255 + 15) / 31); }
uint8_t Expand6(uint32_t v) { return uint8_t((v * 255 + 31) / 63); }

}  // namespace

void FailGlBlitsForTests(bool fail) { g_fail_blits = fail; }

bool GlDevice::InitPresent() {
  // The game asks for no multisampling, but a driver may force it; a
  // multisampled window takes no scaled blit.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  quad_present_ = samples > 0;
  if (quad_present_) platform::NoteStep("gl present", "quad: multisampled window");
  quad_program_ = LinkGlProgram(kQuadVertexShader, kQuadFragmentShader);
  if (!quad_program_) return false;
  glUseProgram(quad_program_);
  glUniform1i(glGetUniformLocation(quad_program_, "u_frame"), 0);
  glUseProgram(0);
  glGenTextures(1, &quad_texture_);
  glBindTexture(GL_TEXTURE_2D, quad_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(rgb565_format_), kBackBufferWidth, kBackBufferHeight, 0, GL_RGB,
               GL_UNSIGNED_SHORT_5_6_5, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

bool GlDevice::Present() {
  Flush();
  EndFrameCount();  // the frame's own drawing, not the present's
  if (!(copy_present_ && PresentByCopy())) PresentByGl();
  // The frame just shown stays for read-back; the next is drawn in the other
  // buffer.
  target_ ^= 1;
  BindTarget();
  presented_once_ = true;
  draws_last_frame_ = draws_this_frame_;
  draws_this_frame_ = 0;
  BeginFrameCount();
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
  // The frame's own size, or a whole multiple of it when whole multiples
  // were asked for, is copied pixel for pixel.
  const bool exact = (w == kBackBufferWidth && h == kBackBufferHeight) ||
                     (IsWholeMultipleScaling() && w % kBackBufferWidth == 0 && h % kBackBufferHeight == 0);
  if (!quad_present_) {
    DrainGlErrors();
    if (!g_fail_blits)
      glBlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, x0, y0 + h, x0 + w, y0,
                        GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    // A refused blit leaves the window as it was: this frame and every one
    // after it go as a quad.
    if (g_fail_blits || glGetError() != GL_NO_ERROR) {
      quad_present_ = true;
      platform::NoteStep("gl present", "quad: blit refused");
    }
  }
  if (quad_present_) DrawFrameQuad(x0, y0, w, h, exact);
  SDL_GL_SwapWindow(window_);
  return true;
}

void GlDevice::DrawFrameQuad(int x0, int y0, int w, int h, bool exact) {
  glBindTexture(GL_TEXTURE_2D, quad_texture_);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kBackBufferWidth, kBackBufferHeight);
  const GLint filter = exact ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glViewport(x0, y0, w, h);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(quad_program_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // The next batch sets every state it draws with again.
  applied_valid_ = false;
  applied_program_ = -1;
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

bool GlDevice::UseCopyPresent() {
  // SDL would otherwise back the window's picture with a renderer of its own
  // on GL, which costs what the copy saves. The hint is read once, by the
  // first window picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  copy_present_ = TakesWords(s);
  if (copy_present_)
    for (auto& b : read_back_) b.assign(size_t(kBackBufferWidth) * kBackBufferHeight, 0);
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
  // Two read-back buffers take turns, so that the frame can be told from the
  // one before without a copy.
  std::vector<uint16_t>& frame = read_back_[read_back_current_ ^= 1];
  const std::vector<uint16_t>& before = read_back_[read_back_current_ ^ 1];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos_[target_]);
  glReadPixels(0, 0, kBackBufferWidth, kBackBufferHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, frame.data());
  if (glGetError() != GL_NO_ERROR) {
    copy_present_ = false;
    return false;
  }
  // A frame like the last one on the same picture (the pause, the credits'
  // hold) is not scaled again: the picture still holds it. The window is
  // still given it now and then, in case the system lost what it showed.
  const bool same_picture = copied_once_ && s->pixels == copied_pixels_ && s->w == copied_w_ &&
                            s->h == copied_h_ && s->pitch == copied_pitch_;
  if (same_picture && frame == before) {
    if (++unchanged_presents_ % kUnchangedPresentsShown != 0) return true;
    SDL_UpdateWindowSurface(window_);
    return true;
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
    copied_once_ = false;  // shown next time, scaled afresh
    return true;
  }
  scaler_.Scale(frame.data(), static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_UpdateWindowSurface(window_);
  copied_once_ = true;
  copied_pixels_ = s->pixels;
  copied_w_ = s->w;
  copied_h_ = s->h;
  copied_pitch_ = s->pitch;
  unchanged_presents_ = 0;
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

}  // namespace render
