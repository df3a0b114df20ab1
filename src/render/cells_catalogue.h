/*
 * Pairs cell constants with labels in an array fixed at compile time, then has the compiler check
 * the rectangles in it. The rows take their values from cells.h, so a cell moved there moves here
 * too, but a new constant is listed and checked only once it gets a row of its own. The check
 * loops over the array, looks up the size of the sheet each cell names and compares the two. It
 * runs in every source file that includes this header, so a bad rectangle stops the build and
 * costs nothing at run time.
 */
#pragma once
#include <array>

#include "render/cells.h"

// Every named cell of cells.h in one list, with a short name, for the tools
// that walk all of them: the art generator's contact sheets and the check
// that each sheet holds a picture in every cell. The drawing code uses the
// constants themselves.

namespace render {

// One row of the list. The cell is held by value, so a row stays usable apart from the constant it
// was built from.
struct NamedCell {
  const char* name;
  Cell cell;
};

// to_array takes the length from the rows, so adding one needs no count changed. Constants that
// are arrays, such as kDigit, get one row per element; a longer array needs more rows here.
constexpr auto kCellCatalogue = std::to_array<NamedCell>({
    {"0", kDigit[0]}, {"1", kDigit[1]}, {"2", kDigit[2]}, {"3", kDigit[3]}, {"4", kDigit[4]},
    {"5", kDigit[5]}, {"6", kDigit[6]}, {"7", kDigit[7]}, {"8", kDigit[8]}, {"9", kDigit[9]},
    {"score mark", kScoreMark},
    {"pellet", kBulletPellet},
    {"round", kBulletRound},
    {"round2", kBulletRound2},
    {"needle11", kNeedle11},
    {"needle10", kNeedle10},
    {"needle6", kNeedle6},
    {"slow frame", kSlowGaugeFrame},
    {"slow bar", kSlowGaugeBar},
    {"charge frame", kChargeGaugeFrame},
    {"charge fill", kChargeGaugeFill},
    {"face0", kCompanionFace[0]},
    {"face1", kCompanionFace[1]},
    {"face2", kCompanionFace[2]},
    {"face3", kCompanionFace[3]},
    {"craft", kCraft},
    {"game over", kGameOverSign},
    {"stage clear", kStageClearSign},
    {"pause", kPauseSign},

    {"strip0", kCautionStrip[0]},
    {"strip1", kCautionStrip[1]},
    {"strip2", kCautionStrip[2]},
    {"strip3", kCautionStrip[3]},
    {"marker", kCautionMarker},
    {"panel top", kPanelTop},
    {"panel middle", kPanelMiddle},
    {"panel end", kPanelEnd},

    {"ground", kGround},
    {"tree", kSceneryTree},
    {"cedar", kSceneryCedar},
    {"cloud", kCloud},
    {"cloud2", kCloud2},

    {"tofu0", kTofu[0]}, {"tofu1", kTofu[1]},
    {"daikon0", kDaikon[0]}, {"daikon1", kDaikon[1]},
    {"panda0", kPanda[0]}, {"panda1", kPanda[1]},
    {"haniwa0", kHaniwa[0]}, {"haniwa1", kHaniwa[1]},
    {"haniwa2", kHaniwa[2]}, {"haniwa3", kHaniwa[3]},
    {"downpage0", kDownpage[0]}, {"downpage1", kDownpage[1]},
    {"escort0", kEscort[0]}, {"escort1", kEscort[1]},
    {"escort2", kEscort[2]}, {"escort3", kEscort[3]},

    {"boss top left", kBossQuarterTopLeft},
    {"boss top right", kBossQuarterTopRight},
    {"boss bottom left", kBossQuarterBottomLeft},
    {"boss bottom right", kBossQuarterBottomRight},
    {"boss+ top left", kBossPlusTopLeft},
    {"boss+ top right", kBossPlusTopRight},
    {"caution picture", kBossCautionPicture},
    {"chapter banner", kChapterBanner},

    {"spark", kEffectSpark},
    {"blast", kEffectBlast},
    {"ring", kEffectRing},
    {"flare", kEffectFlare},

    {"credit", kCreditPicture},
    {"logo", kTitleLogo},
    {"character", kTitleCharacter},

    {"prompt0", kPrompt[0]},
    {"prompt1", kPrompt[1]},
    {"menu header", kMainMenuHeader},
    {"stage 1", kMenuStage1},
    {"stage 2", kMenuStage2},
    {"unavailable0", kMenuUnavailable[0]},
    {"unavailable1", kMenuUnavailable[1]},
    {"unavailable2", kMenuUnavailable[2]},
    {"options", kMenuOptions},
    {"colour label", kOptionColourLabel},
    {"pacing label", kOptionPacingLabel},
    {"lives label", kOptionLivesLabel},
    {"button0 label", kOptionButtonLabel[0]},
    {"button1 label", kOptionButtonLabel[1]},
    {"button2 label", kOptionButtonLabel[2]},
    {"button3 label", kOptionButtonLabel[3]},
    {"button4 label", kOptionButtonLabel[4]},
    {"exit", kOptionExit},
    {"pacing0", kPacingValue[0]},
    {"pacing1", kPacingValue[1]},
    {"pacing2", kPacingValue[2]},
    {"unavailable mark", kUnavailableMark},
    {"16-bit", kColourValue[0]},
    {"32-bit", kColourValue[1]},
});

// Every cell lies inside its sheet.
constexpr bool CellsFitTheirSheets() {
  for (const NamedCell& n : kCellCatalogue) {
    const SheetInfo& s = GetSheetInfo(n.cell.sheet);
    // Right and bottom edges are exclusive: on a sheet 256 wide, left 192 with width 64 ends at
    // 256 and passes, while width 65 fails. Empty cells are refused too. Overlapping cells and
    // repeated names are not looked for.
    if (n.cell.left < 0 || n.cell.top < 0 || n.cell.width <= 0 || n.cell.height <= 0 ||
        n.cell.left + n.cell.width > s.width || n.cell.top + n.cell.height > s.height)
      return false;
  }
  return true;
}
static_assert(CellsFitTheirSheets());

}  // namespace render
