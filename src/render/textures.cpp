// Placeholder texture slots until the texture loader lands.
#include "render/textures.h"

#include <array>

namespace render {
namespace {
std::array<TextureSlot, kGameTextureCount> g_game;
}
void LoadTexture(TextureSlot& slot, const char* file, TextureFormat format) {
  slot.file = file;
  if (Device* d = GetDevice()) slot.texture = d->CreateTextureFromFile(file, format);
}
void ReleaseTexture(TextureSlot& slot) { slot.texture.reset(); }
TextureSlot& GameTextureSlot(GameTexture which) { return g_game[which]; }
void LoadGameTextures(int, bool) {}
void ReleaseGameTextures() {
  for (auto& s : g_game) ReleaseTexture(s);
}
}  // namespace render
