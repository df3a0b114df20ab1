#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Every picture cell the game draws, written down once. The drawing code reads
// these constants, and the art generator (tools/art) draws each picture into
// exactly these rectangles, so the sheets and the drawing cannot disagree.
//
// A cell is a rectangle in texels of its sheet's 256 by 256 layout; ToUv
// turns it into the (u, v, du, dv) fractions the primitives take, so every
// fraction below is a whole number over 256 and converts to a float exactly.
// A sheet may be drawn at a multiple of its layout (SheetInfo::scale): the
// scenery, magnified many times on the screen, is drawn at 1024 by 1024 with
// the same cells and the same fractions.
//
// What each picture shows and who draws it: docs/art.md.

namespace render {

// The texture files the cells live on. The first nine are the game texture
// set of a play, in the order of GameTexture (textures.h); the boss, boss+,
// caution and chapter sheets are per stage (boss1.dds, boss2.dds, ...). The
// last six are the front-end's: the credit picture and the title set.
enum class Sheet : uint8_t {
  System, System2, Back, Enemy, Boss, BossPlus, BossC, Chapter, Effect,
  Credit, Title, TitleC, Menu, Option, Option2,
  Count
};
constexpr int kSheetCount = int(Sheet::Count);

struct SheetInfo {
  const char* file;  // file name; for per-stage sheets the '0' is the stage digit
  int width;         // texels of the layout the cells are given in
  int height;
  bool alpha;        // loaded with an alpha channel (effect and credit have none)
  bool per_stage;    // one file per stage
  int scale = 1;     // texels of the file per layout texel
};

constexpr std::array<SheetInfo, kSheetCount> kSheets = {{
    {.file = "system.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "system2.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "back.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false, .scale = 4},
    {.file = "enemy.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "boss0.dds", .width = 256, .height = 256, .alpha = true, .per_stage = true},
    {.file = "boss0+.dds", .width = 256, .height = 256, .alpha = true, .per_stage = true},
    {.file = "boss0c.dds", .width = 256, .height = 256, .alpha = true, .per_stage = true},
    {.file = "chapter0.dds", .width = 256, .height = 256, .alpha = true, .per_stage = true},
    {.file = "effect.dds", .width = 256, .height = 256, .alpha = false, .per_stage = false},
    {.file = "credit.dds", .width = 256, .height = 256, .alpha = false, .per_stage = false},
    {.file = "title.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "titlec.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "menu.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "option.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
    {.file = "option2.dds", .width = 256, .height = 256, .alpha = true, .per_stage = false},
}};

constexpr const SheetInfo& GetSheetInfo(Sheet s) { return kSheets[std::size_t(s)]; }

// A rectangle of a sheet in texels: left and top corner, width and height.
struct Cell {
  Sheet sheet = Sheet::System;
  int16_t left = 0;
  int16_t top = 0;
  int16_t width = 0;
  int16_t height = 0;
  constexpr bool operator==(const Cell&) const = default;
};

// Texture fractions of a cell: u, v its top-left corner, du, dv its size.
struct CellUv {
  float u = 0.0f;
  float v = 0.0f;
  float du = 0.0f;
  float dv = 0.0f;
  constexpr bool operator==(const CellUv&) const = default;
};

constexpr CellUv ToUv(Cell c) {
  const SheetInfo& s = GetSheetInfo(c.sheet);
  return {.u = float(c.left) / float(s.width),
          .v = float(c.top) / float(s.height),
          .du = float(c.width) / float(s.width),
          .dv = float(c.height) / float(s.height)};
}

// The cell shrunk by half a texel on every side, for pictures stretched so
// far (the scenery's clouds) that a neighbour's edge would otherwise show.
constexpr CellUv ToUvInset(Cell c) {
  const SheetInfo& s = GetSheetInfo(c.sheet);
  return {.u = float(2 * c.left + 1) / float(2 * s.width),
          .v = float(2 * c.top + 1) / float(2 * s.height),
          .du = float(c.width - 1) / float(s.width),
          .dv = float(c.height - 1) / float(s.height)};
}

// The left `width` texels of a cell (gauge fills drawn as long as the value).
constexpr Cell LeftPart(Cell c, int width) {
  c.width = int16_t(width);
  return c;
}

// The cells themselves live in their own namespace, so that a cell never
// shares its name with the world's kind of the thing it shows
// (cells::kBulletRound is the picture of a world::kBulletRound bullet).
namespace cells {

// ---- system.dds: numbers, bullets, gauges, the craft and its companion, banners

// Digits 0 to 9, left to right in the top row, 16 by 24.
constexpr std::array<Cell, 10> kDigit = {{
    {Sheet::System, 0, 0, 16, 24},   {Sheet::System, 16, 0, 16, 24},
    {Sheet::System, 32, 0, 16, 24},  {Sheet::System, 48, 0, 16, 24},
    {Sheet::System, 64, 0, 16, 24},  {Sheet::System, 80, 0, 16, 24},
    {Sheet::System, 96, 0, 16, 24},  {Sheet::System, 112, 0, 16, 24},
    {Sheet::System, 128, 0, 16, 24}, {Sheet::System, 144, 0, 16, 24},
}};
// The mark after a score ("PTS"), the two digit places after 9.
constexpr Cell kScoreMark = {Sheet::System, 160, 0, 32, 24};

// Enemy bullets, 16 by 16 (drawn 24 by 24): the pellet that later turns into
// a needle (type 6), the round aimed bullet (type 3), the second round kind
// (type 4).
constexpr Cell kBulletPellet = {Sheet::System, 208, 0, 16, 16};
constexpr Cell kBulletRound = {Sheet::System, 224, 0, 16, 16};
constexpr Cell kBulletRound2 = {Sheet::System, 240, 0, 16, 16};

// Needles, 56 by 8 (drawn 112 by 16 along the flight, pointing right):
// type 11 (the clay figures' sideways shots), type 10 (the large craft's
// fans), type 6 after it has turned toward the player.
constexpr Cell kNeedle11 = {Sheet::System, 192, 80, 56, 8};
constexpr Cell kNeedle10 = {Sheet::System, 192, 88, 56, 8};
constexpr Cell kNeedle6 = {Sheet::System, 192, 96, 56, 8};

// Slow-motion gauge, 128 by 24: the empty frame, and the bar (a fill drawn as
// long as the gauge, and the full bar with its growing ghost).
constexpr Cell kSlowGaugeFrame = {Sheet::System, 0, 26, 128, 24};
constexpr Cell kSlowGaugeBar = {Sheet::System, 128, 26, 128, 24};
// Charge gauge, 128 by 24: the frame, which is also the full and the running
// charged picture (drawn over itself one pixel lower), and the charging fill.
constexpr Cell kChargeGaugeFrame = {Sheet::System, 0, 56, 128, 24};
constexpr Cell kChargeGaugeFill = {Sheet::System, 128, 56, 128, 24};

// The companion's four faces, 48 by 48: two calm ones shown after a catch,
// the thrown one, and the worn-out one after its fourth bounce.
constexpr std::array<Cell, 4> kCompanionFace = {{
    {Sheet::System, 0, 80, 48, 48},
    {Sheet::System, 48, 80, 48, 48},
    {Sheet::System, 96, 80, 48, 48},
    {Sheet::System, 144, 80, 48, 48},
}};

// The player's craft flying right, 64 by 64 (also the 32 by 32 lives icon).
constexpr Cell kCraft = {Sheet::System, 0, 128, 64, 64};

// Play-state signs, 128 by 32 (drawn 256 by 64).
constexpr Cell kGameOverSign = {Sheet::System, 0, 192, 128, 32};
constexpr Cell kStageClearSign = {Sheet::System, 128, 192, 128, 32};
constexpr Cell kPauseSign = {Sheet::System, 0, 224, 128, 32};

// ---- system2.dds: caution strips and marker, the heads-up panel

// The boss caution's moving strips, full width, 32 high: four variants, the
// first the usual one.
constexpr std::array<Cell, 4> kCautionStrip = {{
    {Sheet::System2, 0, 0, 256, 32},
    {Sheet::System2, 0, 32, 256, 32},
    {Sheet::System2, 0, 64, 256, 32},
    {Sheet::System2, 0, 96, 256, 32},
}};
// The warning marker the stage script puts before a dangerous wave, 96 by 64.
constexpr Cell kCautionMarker = {Sheet::System2, 0, 128, 96, 64};

// The heads-up panel behind the score: three overlapping pieces drawn
// mirrored and squashed to half height. The top and middle pieces are turned
// by 180 degrees and together show an L-shaped plate (screen x 46 to 302, y
// -2 to 30, and x 46 to 206, y 30 to 62); the end piece, turned upside down
// only, shows the right 48 columns of the plate mirrored as its left end cap
// at x 0 to 48. The texels they share hold one picture for all three.
constexpr Cell kPanelTop = {Sheet::System2, 0, 192, 256, 64};
constexpr Cell kPanelMiddle = {Sheet::System2, 96, 128, 160, 64};
constexpr Cell kPanelEnd = {Sheet::System2, 208, 128, 48, 128};

// ---- back.dds: the scenery

// The ground plane (a flat quad far larger than the screen, seen in
// perspective; only its middle shows).
constexpr Cell kGround = {Sheet::Back, 64, 0, 64, 64};
// The low row standing in the ground (their lower parts sink below it): a
// round tree and a tall cedar.
constexpr Cell kSceneryTree = {Sheet::Back, 0, 128, 64, 64};
constexpr Cell kSceneryCedar = {Sheet::Back, 64, 128, 64, 64};
// The high row: two clouds, 128 by 64, drawn with ToUvInset.
constexpr Cell kCloud = {Sheet::Back, 0, 192, 128, 64};
constexpr Cell kCloud2 = {Sheet::Back, 128, 192, 128, 64};

// ---- enemy.dds: the enemies, by animation frame

// Tohu, tofu blocks (types 1 and 2), 48 by 48, two frames.
constexpr std::array<Cell, 2> kTohu = {{
    {Sheet::Enemy, 0, 0, 48, 48},
    {Sheet::Enemy, 48, 0, 48, 48},
}};
// Daikon radishes (types 7 and 8), two frames; drawn upside down in the
// upper half of the screen, so they hang from the top edge.
constexpr std::array<Cell, 2> kDaikon = {{
    {Sheet::Enemy, 96, 0, 48, 48},
    {Sheet::Enemy, 144, 0, 48, 48},
}};
// The panda (type 9), two frames, facing up: drawn turned to its heading.
constexpr std::array<Cell, 2> kPanda = {{
    {Sheet::Enemy, 96, 48, 48, 48},
    {Sheet::Enemy, 144, 48, 48, 48},
}};
// Clay haniwa figures (types 3 and 4), four frames.
constexpr std::array<Cell, 4> kHaniwa = {{
    {Sheet::Enemy, 0, 96, 48, 48},
    {Sheet::Enemy, 48, 96, 48, 48},
    {Sheet::Enemy, 96, 96, 48, 48},
    {Sheet::Enemy, 144, 96, 48, 48},
}};
// The large DOWNPAGE craft (types 5 and 6), 96 by 96, two frames.
constexpr std::array<Cell, 2> kDownpage = {{
    {Sheet::Enemy, 0, 144, 96, 96},
    {Sheet::Enemy, 96, 144, 96, 96},
}};
// The second boss's escorts (types 22 and 23), four frames in a column.
constexpr std::array<Cell, 4> kEscort = {{
    {Sheet::Enemy, 192, 0, 48, 48},
    {Sheet::Enemy, 192, 48, 48, 48},
    {Sheet::Enemy, 192, 96, 48, 48},
    {Sheet::Enemy, 192, 144, 48, 48},
}};

// ---- boss sheets (per stage): boss0.dds, boss0+.dds, boss0c.dds

// The four quarters of boss0.dds and the two top quarters of boss0+.dds,
// 128 by 128. What they hold depends on the stage's boss, below.
constexpr Cell kBossQuarterTopLeft = {Sheet::Boss, 0, 0, 128, 128};
constexpr Cell kBossQuarterTopRight = {Sheet::Boss, 128, 0, 128, 128};
constexpr Cell kBossQuarterBottomLeft = {Sheet::Boss, 0, 128, 128, 128};
constexpr Cell kBossQuarterBottomRight = {Sheet::Boss, 128, 128, 128, 128};
constexpr Cell kBossPlusTopLeft = {Sheet::BossPlus, 0, 0, 128, 128};
constexpr Cell kBossPlusTopRight = {Sheet::BossPlus, 128, 0, 128, 128};

// The first boss (type 20, stage 1): two frames whole, two frames damaged
// (below 400 hit points).
constexpr std::array<Cell, 2> kBoss1Picture = {kBossQuarterTopLeft, kBossQuarterTopRight};
constexpr std::array<Cell, 2> kBoss1Damaged = {kBossQuarterBottomLeft, kBossQuarterBottomRight};

// The second boss (type 21, stage 2), by picture index: the frame 0 to 3,
// plus 4 below 400 hit points.
constexpr std::array<Cell, 8> kBoss2Picture = {{
    kBossQuarterTopLeft, kBossQuarterTopRight, kBossQuarterTopLeft, kBossQuarterBottomLeft,
    kBossQuarterBottomRight, kBossPlusTopLeft, kBossQuarterBottomRight, kBossPlusTopRight,
}};

// The boss portrait of the freeze band (drawn 256 by 256), by stage: the
// stage's boss damaged picture. Index 0 is stage 1, 1 stage 2, 2 stage 3,
// whose boss is of the first kind and has its cells.
constexpr std::array<Cell, 3> kFreezePortrait = {kBossQuarterBottomLeft, kBossQuarterBottomRight,
                                                 kBossQuarterBottomLeft};

// The boss picture of the boss caution, 256 by 224 (its top 32 rows unused).
constexpr Cell kBossCautionPicture = {Sheet::BossC, 0, 32, 256, 224};

// ---- chapter0.dds (per stage)

// The chapter banner with the stage's number and title, 256 by 128.
constexpr Cell kChapterBanner = {Sheet::Chapter, 0, 0, 256, 128};

// ---- effect.dds: additive pictures on black

// A four-pointed spark (explosion sparks).
constexpr Cell kEffectSpark = {Sheet::Effect, 0, 0, 128, 128};
// A round blast (explosions; the glow behind a boss during the freeze flash).
constexpr Cell kEffectBlast = {Sheet::Effect, 128, 0, 128, 128};
// A ring with a soft inside (growing rings, gathering particles, the
// slow-motion aura, the beams' glows).
constexpr Cell kEffectRing = {Sheet::Effect, 0, 128, 128, 128};
// A soft flare with a bright core (the player's shots, graze sparks, the
// charged attack's aura).
constexpr Cell kEffectFlare = {Sheet::Effect, 128, 128, 128, 128};

// ---- front end: credit.dds, title.dds, titlec.dds

constexpr Cell kCreditPicture = {Sheet::Credit, 0, 0, 256, 256};
// The "Project-KRV" logo, 256 by 192.
constexpr Cell kTitleLogo = {Sheet::Title, 0, 0, 256, 192};
// The character picture beside the logo.
constexpr Cell kTitleCharacter = {Sheet::TitleC, 0, 0, 256, 256};

// ---- menu.dds, option.dds, option2.dds: rows of words, 256 by 32

// Row r (0 to 7) of a word sheet.
constexpr Cell MenuRow(Sheet sheet, int r) { return {sheet, 0, int16_t(32 * r), 256, 32}; }

// The title's two alternating prompts.
constexpr std::array<Cell, 2> kPrompt = {MenuRow(Sheet::Menu, 0), MenuRow(Sheet::Menu, 1)};
constexpr Cell kMainMenuHeader = MenuRow(Sheet::Menu, 2);
constexpr Cell kMenuStage1 = MenuRow(Sheet::Menu, 3);
constexpr Cell kMenuStage2 = MenuRow(Sheet::Menu, 4);
// The three items that cannot be chosen.
constexpr std::array<Cell, 3> kMenuUnavailable = {
    MenuRow(Sheet::Menu, 5), MenuRow(Sheet::Menu, 6), MenuRow(Sheet::Menu, 7)};
// The main menu's option item, which is also the option screen's header.
constexpr Cell kMenuOptions = MenuRow(Sheet::Option, 0);
constexpr Cell kOptionHeader = MenuRow(Sheet::Option, 0);

// Option labels: colour depth, pacing, lives, and the joystick button of each
// of the five logical buttons (the fifth on option2.dds), then the exit.
constexpr Cell kOptionColourLabel = MenuRow(Sheet::Option, 1);
constexpr Cell kOptionPacingLabel = MenuRow(Sheet::Option, 2);
constexpr Cell kOptionLivesLabel = MenuRow(Sheet::Option, 3);
constexpr std::array<Cell, 5> kOptionButtonLabel = {
    MenuRow(Sheet::Option, 4), MenuRow(Sheet::Option, 5), MenuRow(Sheet::Option, 6),
    MenuRow(Sheet::Option, 7), MenuRow(Sheet::Option2, 0)};
constexpr Cell kOptionExit = MenuRow(Sheet::Option2, 1);
// The pacing mode's value 0, 1, 2 (drawn 255 wide).
constexpr std::array<Cell, 3> kPacingValue = {
    MenuRow(Sheet::Option2, 2), MenuRow(Sheet::Option2, 3), MenuRow(Sheet::Option2, 4)};
// The mark laid over the unavailable menu items.
constexpr Cell kUnavailableMark = MenuRow(Sheet::Option2, 5);
// The colour depth's value: 16-bit (left half), 32-bit (right half), 128 by 32.
constexpr std::array<Cell, 2> kColourValue = {{
    {Sheet::Option2, 0, 192, 128, 32},
    {Sheet::Option2, 128, 192, 128, 32},
}};

}  // namespace cells
}  // namespace render
