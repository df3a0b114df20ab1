// The fixed-function emulation: stage 0 of texture combining as GLSL
// programs, and the GL state a batch is drawn with.
#include <cstdio>
#include <string>

#include "render/gl_device.h"

namespace render {
namespace {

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

// The same for a batch whose every vertex takes the texture: the texel, which
// is never below 0, needs no floor, and the program one input less.
const char* kModulateTexturedShader = R"(#version 330 core
in vec4 v_diffuse;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
  o_color = texture(u_texture, v_uv) * v_diffuse;
}
)";

// The same for a batch whose every vertex is also opaque white: the texel
// times 1 is the texel.
const char* kTextureShader = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
  o_color = texture(u_texture, v_uv);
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

// The program's colour rounded to the nearest 16-bit R5G6B5 value, for a
// target of 8 bits a channel: it then holds what a 16-bit target would.
std::string RoundedTo565(const char* source) {
  std::string s = source;
  const std::string main = "void main() {";
  s.replace(s.find(main), main.size(), "void Shade() {");
  s += "void main() {\n  Shade();\n"
       "  o_color.rgb = floor(o_color.rgb * vec3(31.0, 63.0, 31.0) + 0.5) / vec3(31.0, 63.0, 31.0);\n}\n";
  return s;
}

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

}  // namespace

GLuint LinkGlProgram(const char* vertex_source, const char* fragment_source) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex_source);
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


bool GlDevice::InitPrograms() {
  // The general program serves any stage operation: the device's defaults
  // (alpha taken from the texture) before the game sets its own, the
  // operations the device offers besides the game's, and the draws one by
  // one that batched frames are checked against. The game's own state is
  // drawn by the short programs after it.
  const char* sources[kProgramCount] = {kGeneralShader, kModulateShader, kModulateTexturedShader,
                                        kTextureShader, kVertexColourShader};
  for (int i = 0; i < kProgramCount; ++i) {
    programs_[i] = rgb565_format_ == GL_RGB565 ? LinkGlProgram(kVertexShader, sources[i])
                                               : LinkGlProgram(kVertexShader, RoundedTo565(sources[i]).c_str());
    if (!programs_[i]) return false;
    glUseProgram(programs_[i]);
    GLint sampler = glGetUniformLocation(programs_[i], "u_texture");
    if (sampler >= 0) glUniform1i(sampler, 0);
  }
  u_has_texture_ = glGetUniformLocation(programs_[kGeneral], "u_has_texture");
  u_color_op_ = glGetUniformLocation(programs_[kGeneral], "u_color_op");
  u_alpha_op_ = glGetUniformLocation(programs_[kGeneral], "u_alpha_op");
  applied_program_ = -1;
  return true;
}

void GlDevice::ApplyKey(const GlBatchKey& k, bool untextured_vertices, bool coloured_vertices) {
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
  if (k.color_op == kTopModulate && k.alpha_op == kTopModulate && !GlDrawsOneByOne())
    program = k.texture == 0          ? kVertexColour
              : untextured_vertices   ? kModulate
              : coloured_vertices     ? kModulateTextured
                                      : kTexture;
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

}  // namespace render
