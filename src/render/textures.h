#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/cells.h"
#include "render/device.h"

// Texture slots. A slot is named by its file and holds one texture or nothing;
// drawing primitives take a slot and read it when they draw, so an empty slot
// draws untextured quads. Textures are only loaded and released at scene
// switches and at exit.

namespace render {

struct TextureSlot {
  const char* file = "";           // the file name as loaded (for tests and dumps)
  std::unique_ptr<Texture> texture;  // empty: draws untextured
  // Which texels of the file show anything (alpha above 0), a bit each, rows
  // of (alpha_width + 63) / 64 words; empty when the file has no alpha.
  std::vector<uint64_t> shown;
  int alpha_width = 0, alpha_height = 0;
  // A number no other load in this run had (0: never loaded); unlike the
  // texture's address it tells a new load from the one it replaced.
  uint64_t load = 0;
  Texture* get() const { return texture.get(); }
  bool empty() const { return texture == nullptr; }
};

// The one call shape by which every scene texture is loaded: the file from the
// working directory, in the given format, its top level only. A file that
// fails to load leaves the slot empty.
void LoadTexture(TextureSlot& slot, const char* file, TextureFormat format);
void ReleaseTexture(TextureSlot& slot);

// The parts of a cell that show anything, as up to `max_bands` bands one
// above the other: the rows from the first to the last that hold a texel
// with alpha above 0 are cut into that many runs of equal height, and each
// run is the smallest rectangle of whole texels that holds its shown texels
// (a run with none is left out; neighbours of the same width are joined).
// Fractions of the cell from its left and top edges, 0 to 1. Where the rest
// of a quad falls, blending leaves the frame as it was, so a picture drawn
// over only these bands looks the same for less filling. The number of
// bands; 0 (draw the whole cell) when the slot is empty, its file has no
// alpha, or nothing in the cell shows.
struct CellPart {
  float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
};
int VisibleBands(const TextureSlot& slot, const CellUv& cell, CellPart* bands, int max_bands);

// The game texture set of a play, nine slots.
enum GameTexture {
  kTexSystem, kTexSystem2, kTexBack, kTexEnemy,
  kTexBoss, kTexBossPlus, kTexBossC, kTexChapter, kTexEffect,
  kGameTextureCount
};
TextureSlot& GameTextureSlot(GameTexture which);

// The slot a sheet's cells are drawn from: the game set's slot for the nine
// sheets of a play, and one slot for each front-end sheet (the credit picture
// and the title set), which the front-end loads and releases itself.
TextureSlot& SheetSlot(Sheet sheet);
static_assert(int(Sheet::System) == kTexSystem && int(Sheet::Effect) == kTexEffect &&
              int(Sheet::Chapter) == kTexChapter && int(Sheet::Credit) == kGameTextureCount);

// A stage from 2 on may carry its own scenery sheet, back2.dds for stage 2
// and so on; its name, or "" for stages 0 and 1 (and any stage without a
// single digit), whose scenery is always back.dds.
std::string OwnSceneryFile(int stage);

// The file of a game texture for a play of `stage`: the stage pictures carry
// the stage digit, where stage 0 (the menu's backdrop play) counts as 1. The
// scenery is the stage's own sheet when `own_scenery` and the stage has a
// name for one (OwnSceneryFile), else back.dds.
std::string GameTextureFile(GameTexture which, int stage, bool own_scenery = false);

// Loads the nine textures in order with the stage digit of `stage` (stage 0
// counts as 1) and the formats chosen by the colour option `true_color`.
// Formats: 32-bit A8R8G8B8 (R8G8B8 for the effect sheet, the one picture
// without alpha) when true_color, else A4R4G4B4 (R5G6B5). With `own_scenery`
// (the caller found the stage's own sheet in the game's data) the scenery
// slot loads it in place of back.dds, in the same place and format.
void LoadGameTextures(int stage, bool true_color, bool own_scenery = false);
// Releases the nine slots that hold a texture, in the order system, system2,
// back, enemy, the three boss pictures, effect, chapter.
void ReleaseGameTextures();

}  // namespace render
