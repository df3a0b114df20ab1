// Texture upload: a decoded picture converted on the processor into the
// format the game asks for, one level, sampled nearest with wrapping
// addresses.
#include <cstring>

#include "render/gl_device.h"
#include "render/texture_convert.h"

namespace render {
namespace {

// Whether every texel has alpha 1.
bool AllOpaque(const ConvertedTexture& t) {
  const size_t texels = size_t(t.width) * size_t(t.height);
  if (t.format == kFmtA8R8G8B8) {
    for (size_t i = 0; i < texels; ++i)
      if (t.bytes[i * 4 + 3] != 0xFF) return false;
  } else if (t.format == kFmtA4R4G4B4) {
    for (size_t i = 0; i < texels; ++i) {
      uint16_t word;
      std::memcpy(&word, &t.bytes[i * 2], sizeof word);
      if ((word & 0xF) != 0xF) return false;
    }
  }
  return true;
}

}  // namespace

GlTexture::~GlTexture() {
  if (auto link = link_.lock()) {
    link->device->OnTextureDestroyed(id_);
    glDeleteTextures(1, &id_);
  }
}

std::unique_ptr<Texture> GlDevice::CreateTexture(const char*, DdsImage* image, TextureFormat format) {
  ConvertedTexture converted;
  if (image == nullptr || !ConvertTexture(*image, format, converted)) return nullptr;
  // The decoded pixels are not needed once converted; letting them go before
  // the driver takes its own copy keeps the peak of a load lower.
  std::vector<uint8_t>().swap(image->rgba);
  GLenum internal = GL_RGBA8, data_format = GL_RGBA, data_type = GL_UNSIGNED_BYTE;
  switch (format) {
    case kFmtA8R8G8B8: break;
    case kFmtA4R4G4B4: internal = GL_RGBA4; data_type = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case kFmtR8G8B8: internal = GL_RGB8; data_format = GL_RGB; break;
    // Without the 16-bit format, 8 bits a channel hold every 16-bit value
    // exactly; the texels are the same 16-bit words either way.
    case kFmtR5G6B5: internal = rgb565_format_; data_format = GL_RGB; data_type = GL_UNSIGNED_SHORT_5_6_5; break;
  }
  Flush();
  DrainGlErrors();  // an older error must not make this load look failed
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), converted.width, converted.height, 0, data_format,
               data_type, converted.bytes.data());
  // Point sampling of the one level, wrapping addresses.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, applied_valid_ ? applied_key_.texture : 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return nullptr;
  }
  return std::make_unique<GlTexture>(maker_, id, converted.width, converted.height, AllOpaque(converted), link_);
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

}  // namespace render
