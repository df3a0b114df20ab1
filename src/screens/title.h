#pragma once

#include "screens/front_state.h"

// The title, the menu scene's first state: the logo and the character picture
// bob in opposite directions over the running backdrop while a prompt blinks,
// until button 0, 1 or 2 opens the main menu.

namespace screens {

// One logic frame, after the menu's backdrop frame and input poll.
void UpdateTitle(FrontEnd& f);
// One drawn frame, over the backdrop (no veil in this state). Advances the
// bobbing and the blink, which count drawn frames.
void DrawTitle(FrontEnd& f);

}  // namespace screens
