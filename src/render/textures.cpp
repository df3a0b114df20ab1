#include "render/textures.h"

#include "platform/steps.h"

#include <array>
#include <set>
#include <string>

namespace render {
namespace {

std::array<TextureSlot, kGameTextureCount> g_game;
std::array<TextureSlot, kSheetCount - kGameTextureCount> g_front;

// Slot names live as long as the program, so a slot can keep a plain pointer
// to its file name whatever string the caller passed.
const char* InternName(const char* file) {
  static std::set<std::string> names;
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

void LoadTexture(TextureSlot& slot, const char* file, TextureFormat format) {
  slot.file = InternName(file);
  slot.texture.reset();
  platform::NoteStep("texture", slot.file);
  if (Device* d = GetDevice()) slot.texture = d->CreateTextureFromFile(slot.file, format);
}

void ReleaseTexture(TextureSlot& slot) {
  if (!slot.texture) return;
  platform::NoteStep("release", slot.file);
  slot.texture.reset();
}

TextureSlot& GameTextureSlot(GameTexture which) { return g_game[which]; }

TextureSlot& SheetSlot(Sheet sheet) {
  int i = int(sheet);
  if (i < kGameTextureCount) return g_game[i];
  if (i < kSheetCount) return g_front[i - kGameTextureCount];
  static TextureSlot none;  // a sheet value outside the enum: always empty
  return none;
}

std::string GameTextureFile(GameTexture which, int stage) {
  std::string name = kGameTextures[which].name;
  if (kGameTextures[which].has_stage_digit) {
    // Stage 0, the backdrop play of the menu, shows the pictures of stage 1.
    char digit = char('0' + (stage == 0 ? 1 : stage));
    name[name.find('0')] = digit;
  }
  return name;
}

void LoadGameTextures(int stage, bool true_color) {
  for (int i = 0; i < kGameTextureCount; ++i) {
    const GameTextureEntry& e = kGameTextures[i];
    std::string file = GameTextureFile(GameTexture(i), stage);
    LoadTexture(g_game[i], file.c_str(), true_color ? e.true_color : e.high_color);
  }
}

void ReleaseGameTextures() {
  for (GameTexture which : kReleaseOrder) ReleaseTexture(g_game[which]);
}

}  // namespace render
