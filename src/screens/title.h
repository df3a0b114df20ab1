#pragma once

#include <string>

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

// The prompt of row 0 ("PRESS Z TO START") and row 1 (the controls line)
// with the keys bound. The title draws them in words when the key map is
// not the default one; with the default keys it shows its pictures of the
// same words.
std::string TitlePromptText(int row);

}  // namespace screens
