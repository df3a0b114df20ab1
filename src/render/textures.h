#pragma once
#include <memory>

#include "render/device.h"

// Texture slots. A slot is named by its file and holds one texture or nothing;
// drawing primitives take a slot and read it when they draw, so an empty slot
// draws untextured quads. Textures are only loaded and released at scene
// switches and at exit.

namespace render {

struct TextureSlot {
  const char* file = "";           // the file name as loaded (for tests and dumps)
  std::unique_ptr<Texture> texture;  // empty: draws untextured
  Texture* get() const { return texture.get(); }
  bool empty() const { return texture == nullptr; }
};

// The one call shape by which every scene texture is loaded: the file from the
// working directory, in the given format, with a full mipmap chain. A file that
// fails to load leaves the slot empty.
void LoadTexture(TextureSlot& slot, const char* file, TextureFormat format);
void ReleaseTexture(TextureSlot& slot);

// The game texture set of a play, nine slots.
enum GameTexture {
  kTexSystem, kTexSystem2, kTexBack, kTexEnemy,
  kTexBoss, kTexBossPlus, kTexBossC, kTexChapter, kTexEffect,
  kGameTextureCount
};
TextureSlot& GameTextureSlot(GameTexture which);

// Loads the nine textures in order with the stage digit of `stage` (stage 0
// counts as 1) and the formats chosen by the colour option `true_color`.
void LoadGameTextures(int stage, bool true_color);
void ReleaseGameTextures();

}  // namespace render
