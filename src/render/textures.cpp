/*
 * Keeps the texture slots of a play and of the front end, and works out which parts of a sheet
 * cell are worth drawing. LoadGameTextures picks a file name and format for each entry of the
 * table and passes them to LoadTexture, which decodes the file, notes its non-transparent texels
 * as a bit mask and has the device make the texture. VisibleBands later reads that mask, so mask
 * and texture are set and dropped together.
 */
#include "render/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "platform/steps.h"
#include "render/dds.h"

namespace render {
namespace {

std::array<TextureSlot, kGameTextureCount> g_game_slots;
std::array<TextureSlot, kSheetCount - kGameTextureCount> g_front_end_slots;

// Slot names live as long as the program, so a slot can keep a plain pointer
// to its file name whatever string the caller passed.
const char* InternName(const char* file) {
  static std::set<std::string> names;
  // Set nodes do not move when others are added, so earlier pointers stay valid; a null name
  // becomes the empty one.
  return names.insert(file ? file : "").first->c_str();
}

struct GameTextureEntry {
  const char* name;  // template; its '0' is replaced by the stage digit
  bool has_stage_digit;
  TextureFormat true_color;
  TextureFormat high_color;
};

// In loading order (the order of the GameTexture values).
constexpr std::array<GameTextureEntry, kGameTextureCount> kGameTextures = {{
    {.name = "system.dds", .has_stage_digit = false, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "system2.dds", .has_stage_digit = false, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "back.dds", .has_stage_digit = false, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "enemy.dds", .has_stage_digit = false, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "boss0.dds", .has_stage_digit = true, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "boss0+.dds", .has_stage_digit = true, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "boss0c.dds", .has_stage_digit = true, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    {.name = "chapter0.dds", .has_stage_digit = true, .true_color = kFmtA8R8G8B8, .high_color = kFmtA4R4G4B4},
    // The only picture of the set without alpha.
    {.name = "effect.dds", .has_stage_digit = false, .true_color = kFmtR8G8B8, .high_color = kFmtR5G6B5},
}};

// Released in a different order from loading: the effect sheet before the
// chapter picture.
constexpr std::array<GameTexture, kGameTextureCount> kReleaseOrder = {
    kTexSystem, kTexSystem2, kTexBack, kTexEnemy, kTexBoss, kTexBossPlus, kTexBossC,
    kTexEffect, kTexChapter,
};

}  // namespace

namespace {

// Notes which texels of the slot's picture show anything.
void NoteShownTexels(TextureSlot& slot, const DdsImage& image) {
  // With no mask VisibleBands returns 0, and the whole cell is drawn.
  if (!image.has_alpha) return;
  // Rounded up to whole words: a width of 65 takes two per row. Column 70 is bit 6 of word 1.
  const size_t words = (size_t(image.width) + 63) / 64;
  slot.shown.assign(words * size_t(image.height), 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] != 0)
        slot.shown[size_t(y) * words + size_t(x) / 64] |= uint64_t{1} << (x % 64);
  slot.alpha_width = image.width;
  slot.alpha_height = image.height;
}

// Raised before use, so the first load gets 1 and 0 stays free for slots never loaded.
uint64_t g_loads = 0;

void ForgetShownTexels(TextureSlot& slot) {
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint64_t>().swap(slot.shown);
  slot.alpha_width = slot.alpha_height = 0;
}

}  // namespace

// Replaces whatever the slot held. The old texture goes before the new one is made, and the load
// number rises even when there is no device or the file fails.
void LoadTexture(TextureSlot& slot, const char* file, TextureFormat format) {
  slot.file = InternName(file);
  slot.texture.reset();
  ForgetShownTexels(slot);
  slot.load = ++g_loads;
  platform::NoteStep("texture", slot.file);
  Device* d = GetDevice();
  if (d == nullptr) return;
  // The file is decoded once: its alpha is noted here before the device
  // takes the pixels.
  DdsImage image;
  const bool decoded = ReadDdsFile(slot.file, image).Ok();
  if (decoded) NoteShownTexels(slot, image);
  // A failed decode still reaches the device, as a null image; what it returns decides whether the
  // slot is empty.
  slot.texture = d->CreateTexture(slot.file, decoded ? &image : nullptr, format);
  if (!slot.texture) ForgetShownTexels(slot);
}

// Releasing an empty slot does nothing and notes no step; the file name and load number stay after
// a release.
void ReleaseTexture(TextureSlot& slot) {
  ForgetShownTexels(slot);
  if (!slot.texture) return;
  platform::NoteStep("release", slot.file);
  slot.texture.reset();
}

// Works in two passes: the first trims empty rows at the top and bottom, the second cuts the rest
// into runs and measures each one's shown columns. All ranges are half open.
int VisibleBands(const TextureSlot& slot, const CellUv& cell, CellPart* bands, int max_bands) {
  const int w = slot.alpha_width, h = slot.alpha_height;
  if (slot.empty() || slot.shown.empty() || max_bands < 1 || !(cell.du > 0.0f) || !(cell.dv > 0.0f))
    return 0;
  // The texels the cell's point samples can land on.
  auto texel_range = [](float from, float size, int n, int& first, int& end) {
    // Rounded outward so that partly covered texels count: from 0.1 with size 0.1 over 64 texels
    // gives 6 to 13. A cell wholly outside the picture clamps to an empty range and is refused.
    double a = std::floor(double(from) * n), b = std::ceil((double(from) + double(size)) * n);
    first = int(std::clamp(a, 0.0, double(n)));
    end = int(std::clamp(b, 0.0, double(n)));
    return first < end;
  };
  int x0, x1, y0, y1;
  if (!texel_range(cell.u, cell.du, w, x0, x1) || !texel_range(cell.v, cell.dv, h, y0, y1)) return 0;
  const size_t words = (size_t(w) + 63) / 64;
  // The shown columns [left, right) of row y; false when it has none.
  auto row_span = [&](int y, int& left, int& right) {
    const uint64_t* row = slot.shown.data() + size_t(y) * words;
    // Starting with the ends crossed makes a row without shown texels fail the last test.
    left = x1;
    right = x0;
    for (int x = x0; x < x1; ++x) {
      if (!(row[size_t(x) / 64] >> (x % 64) & 1)) continue;
      left = std::min(left, x);
      right = x + 1;
    }
    return left < right;
  };
  int top = y1, bottom = y0, l, r;
  for (int y = y0; y < y1; ++y) {
    if (!row_span(y, l, r)) continue;
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (top >= bottom) return 0;
  // Turns a texel edge into a share of the cell: texel 24 of 64, in a cell from 0.25 with size
  // 0.5, gives 0.25. The clamp is needed because the outward rounding can pass the cell's edge.
  auto fraction = [](int texel, int n, float from, float size) {
    return std::clamp(float((double(texel) / n - double(from)) / double(size)), 0.0f, 1.0f);
  };
  const int rows = bottom - top;
  // Rounded up so that the runs never outnumber max_bands: 10 rows in 4 bands gives a step of 3
  // and runs of 3, 3, 3 and 1.
  const int step = (rows + max_bands - 1) / max_bands;
  int count = 0, last_left = 0, last_right = 0, last_end = -1;
  for (int from = top; from < bottom; from += step) {
    const int to = std::min(from + step, bottom);
    int left = x1, right = x0;
    for (int y = from; y < to; ++y) {
      if (!row_span(y, l, r)) continue;
      left = std::min(left, l);
      right = std::max(right, r);
    }
    // Skipping leaves last_end behind, so the next band cannot join across the gap.
    if (left >= right) continue;
    // The columns are compared as whole texels, before they become fractions, so equality is
    // exact.
    if (count > 0 && left == last_left && right == last_right && from == last_end) {
      bands[count - 1].bottom = fraction(to, h, cell.v, cell.dv);
    } else {
      bands[count++] = {fraction(left, w, cell.u, cell.du), fraction(right, w, cell.u, cell.du),
                        fraction(from, h, cell.v, cell.dv), fraction(to, h, cell.v, cell.dv)};
    }
    last_left = left;
    last_right = right;
    last_end = to;
  }
  return count;
}

TextureSlot& GameTextureSlot(GameTexture which) { return g_game_slots[which]; }

// Values below kGameTextureCount index the game set directly; later ones are shifted down so that
// the credit sheet is the first front-end slot.
TextureSlot& SheetSlot(Sheet sheet) {
  int i = int(sheet);
  if (i < kGameTextureCount) return g_game_slots[i];
  if (i < kSheetCount) return g_front_end_slots[i - kGameTextureCount];
  static TextureSlot none;  // a sheet value outside the enum: always empty
  return none;
}

std::string OwnSceneryFile(int stage) {
  // The name has room for one digit; '0' + 10 would be a colon.
  if (stage < 2 || stage > 9) return "";
  return "back" + std::string(1, char('0' + stage)) + ".dds";
}

std::string GameTextureFile(GameTexture which, int stage, bool own_scenery) {
  if (which == kTexBack && own_scenery) {
    std::string own = OwnSceneryFile(stage);
    if (!own.empty()) return own;
  }
  std::string name = kGameTextures[which].name;
  if (kGameTextures[which].has_stage_digit) {
    // Stage 0, the backdrop play of the menu, shows the pictures of stage 1.
    char digit = char('0' + (stage == 0 ? 1 : stage));
    // A template marked as having a stage digit must contain a '0', and the first one is replaced:
    // "boss0+.dds" becomes "boss3+.dds" for stage 3.
    name[name.find('0')] = digit;
  }
  return name;
}

void LoadGameTextures(int stage, bool true_color, bool own_scenery) {
  for (int i = 0; i < kGameTextureCount; ++i) {
    const GameTextureEntry& e = kGameTextures[i];
    std::string file = GameTextureFile(GameTexture(i), stage, own_scenery);
    // The name is a local string; this is enough because LoadTexture keeps its own interned copy.
    LoadTexture(g_game_slots[i], file.c_str(), true_color ? e.true_color : e.high_color);
  }
}

void ReleaseGameTextures() {
  for (GameTexture which : kReleaseOrder) ReleaseTexture(g_game_slots[which]);
}

}  // namespace render
