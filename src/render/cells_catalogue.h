/*
 * Pairs each listed rectangle with a readable label in one compile-time array, then walks that
 * array once to prove that the rectangles fit their sheets. The labels and copied cells come from
 * the constants in cells.h, so a rectangle changed there changes here too. The check sees nothing
 * but the array: a new constant is neither walked nor tested until it gets an entry. Since the
 * test is a static_assert, a bad rectangle stops the build of whatever includes this header.
 */
#pragma once
#include <array>

#include "render/cells.h"

// Every named cell of cells.h in one list, with a short name, for the tools
// that walk all of them: the art generator's contact sheets and the check
// that each sheet holds a picture in every cell. The drawing code uses the
// constants themselves.

namespace render {

// The name points at a string literal in the entries below, so copying an entry leaves the pointer
// valid. The cell is held by value and carries its own sheet, so an entry can be used alone.
struct NamedCell {
  const char* name;
  Cell cell;
};

// std::to_array takes the length from the entries, so adding one needs no count to be kept in
// step. A rectangle that cells.h gives several names is entered once: "options" also stands for
// kOptionHeader, and the boss quarters cover the pictures and portraits built from them.
constexpr auto kCellCatalogue = std::to_array<NamedCell>({
    {"0", cells::kDigit[0]}, {"1", cells::kDigit[1]}, {"2", cells::kDigit[2]}, {"3", cells::kDigit[3]}, {"4", cells::kDigit[4]},
    {"5", cells::kDigit[5]}, {"6", cells::kDigit[6]}, {"7", cells::kDigit[7]}, {"8", cells::kDigit[8]}, {"9", cells::kDigit[9]},
    {"score mark", cells::kScoreMark},
    {"pellet", cells::kBulletPellet},
    {"round", cells::kBulletRound},
    {"round2", cells::kBulletRound2},
    {"needle11", cells::kNeedle11},
    {"needle10", cells::kNeedle10},
    {"needle6", cells::kNeedle6},
    {"slow frame", cells::kSlowGaugeFrame},
    {"slow bar", cells::kSlowGaugeBar},
    {"charge frame", cells::kChargeGaugeFrame},
    {"charge fill", cells::kChargeGaugeFill},
    {"face0", cells::kCompanionFace[0]},
    {"face1", cells::kCompanionFace[1]},
    {"face2", cells::kCompanionFace[2]},
    {"face3", cells::kCompanionFace[3]},
    {"craft", cells::kCraft},
    {"game over", cells::kGameOverSign},
    {"stage clear", cells::kStageClearSign},
    {"pause", cells::kPauseSign},

    {"strip0", cells::kCautionStrip[0]},
    {"strip1", cells::kCautionStrip[1]},
    {"strip2", cells::kCautionStrip[2]},
    {"strip3", cells::kCautionStrip[3]},
    {"marker", cells::kCautionMarker},
    {"panel top", cells::kPanelTop},
    {"panel middle", cells::kPanelMiddle},
    {"panel end", cells::kPanelEnd},

    {"ground", cells::kGround},
    {"tree", cells::kSceneryTree},
    {"cedar", cells::kSceneryCedar},
    {"cloud", cells::kCloud},
    {"cloud2", cells::kCloud2},

    {"tohu0", cells::kTohu[0]}, {"tohu1", cells::kTohu[1]},
    {"daikon0", cells::kDaikon[0]}, {"daikon1", cells::kDaikon[1]},
    {"panda0", cells::kPanda[0]}, {"panda1", cells::kPanda[1]},
    {"haniwa0", cells::kHaniwa[0]}, {"haniwa1", cells::kHaniwa[1]},
    {"haniwa2", cells::kHaniwa[2]}, {"haniwa3", cells::kHaniwa[3]},
    {"downpage0", cells::kDownpage[0]}, {"downpage1", cells::kDownpage[1]},
    {"escort0", cells::kEscort[0]}, {"escort1", cells::kEscort[1]},
    {"escort2", cells::kEscort[2]}, {"escort3", cells::kEscort[3]},

    {"boss top left", cells::kBossQuarterTopLeft},
    {"boss top right", cells::kBossQuarterTopRight},
    {"boss bottom left", cells::kBossQuarterBottomLeft},
    {"boss bottom right", cells::kBossQuarterBottomRight},
    {"boss+ top left", cells::kBossPlusTopLeft},
    {"boss+ top right", cells::kBossPlusTopRight},
    {"caution picture", cells::kBossCautionPicture},
    {"chapter banner", cells::kChapterBanner},

    {"spark", cells::kEffectSpark},
    {"blast", cells::kEffectBlast},
    {"ring", cells::kEffectRing},
    {"flare", cells::kEffectFlare},

    {"credit", cells::kCreditPicture},
    {"logo", cells::kTitleLogo},
    {"character", cells::kTitleCharacter},

    {"prompt0", cells::kPrompt[0]},
    {"prompt1", cells::kPrompt[1]},
    {"menu header", cells::kMainMenuHeader},
    {"stage 1", cells::kMenuStage1},
    {"stage 2", cells::kMenuStage2},
    {"unavailable0", cells::kMenuUnavailable[0]},
    {"unavailable1", cells::kMenuUnavailable[1]},
    {"unavailable2", cells::kMenuUnavailable[2]},
    {"options", cells::kMenuOptions},
    {"colour label", cells::kOptionColourLabel},
    {"pacing label", cells::kOptionPacingLabel},
    {"lives label", cells::kOptionLivesLabel},
    {"button0 label", cells::kOptionButtonLabel[0]},
    {"button1 label", cells::kOptionButtonLabel[1]},
    {"button2 label", cells::kOptionButtonLabel[2]},
    {"button3 label", cells::kOptionButtonLabel[3]},
    {"button4 label", cells::kOptionButtonLabel[4]},
    {"exit", cells::kOptionExit},
    {"pacing0", cells::kPacingValue[0]},
    {"pacing1", cells::kPacingValue[1]},
    {"pacing2", cells::kPacingValue[2]},
    {"unavailable mark", cells::kUnavailableMark},
    {"16-bit", cells::kColourValue[0]},
    {"32-bit", cells::kColourValue[1]},
});

// Every cell lies inside its sheet.
constexpr bool CellsFitTheirSheets() {
  for (const NamedCell& n : kCellCatalogue) {
    const SheetInfo& s = GetSheetInfo(n.cell.sheet);
    // The right and bottom edges are exclusive, so touching the border is allowed: the caution
    // picture has top 32 and height 224, and 32 + 224 = 256 passes, while a top of 33 would fail.
    // The int16_t fields are added as int, so the sum cannot wrap. A zero width or height fails
    // too, which catches an entry left at the defaults of Cell.
    if (n.cell.left < 0 || n.cell.top < 0 || n.cell.width <= 0 || n.cell.height <= 0 ||
        n.cell.left + n.cell.width > s.width || n.cell.top + n.cell.height > s.height)
      return false;
  }
  return true;
}
static_assert(CellsFitTheirSheets());

}  // namespace render
