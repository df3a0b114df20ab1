#pragma once
#include "paint.h"

// One painter per sheet; the stage sheets take the stage number (1 to 3).
// Each paints every cell of its sheet named in render/cells.h.

namespace art {

void PaintSystem(Canvas& c);
void PaintSystem2(Canvas& c);
void PaintBack(Canvas& c);
// A stage's own scenery sheet on back.dds's cells: stage 2 or 3.
void PaintStageBack(Canvas& c, int stage);
void PaintEnemy(Canvas& c);
void PaintEffect(Canvas& c);
void PaintBoss(Canvas& c, int stage);
void PaintBossPlus(Canvas& c, int stage);
void PaintBossCaution(Canvas& c, int stage);
void PaintChapter(Canvas& c, int stage);
void PaintCredit(Canvas& c);
void PaintTitle(Canvas& c);
void PaintTitleCharacter(Canvas& c);
void PaintMenu(Canvas& c);
void PaintOption(Canvas& c);
void PaintOption2(Canvas& c);

// Pictures that more than one sheet shows, drawn into a box of `size` texels
// whose top-left corner is the current origin.
void DrawCraft(cairo_t* cr, double size);
void DrawCompanion(cairo_t* cr, int face, double size);
// The stage's boss: stage 1's clay guardian, stage 2's mechanical panda,
// stage 3's stone lantern (the first boss's kind, on its cell layout).
// `frame` is the boss's own picture number (0 to 2), `damaged` its battered look.
void DrawBoss(cairo_t* cr, int stage, int frame, bool damaged, double size);

}  // namespace art
