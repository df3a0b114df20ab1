#pragma once

#include "render/cells.h"
#include "render/textures.h"
#include "screens/front_state.h"

// The front end's textures: the credit picture, and the title set of five
// sheets from which the title, the main menu and the option screen are drawn.
// Loaded and released only at scene switches and at exit, like every scene
// texture.

namespace screens {

// credit.dds, without alpha. Loading it restarts the credit screen's timer.
void LoadCreditTexture(FrontEnd& f, bool true_color);
void ReleaseCreditTexture();

// title.dds, titlec.dds, menu.dds, option.dds, option2.dds, in this order.
// Loading the set also opens the menu on its title with the cursor at rest:
// the previous item is the current one and the first step may come at once.
// The cursor itself is kept, so the main menu opens on the item chosen last.
void LoadTitleTextures(FrontEnd& f, bool true_color);
void ReleaseTitleTextures();

}  // namespace screens
