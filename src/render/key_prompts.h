#pragma once
#include <string>

#include "world/world.h"

// The prompts that name the player's keys: the pause's hint (how to go on,
// how to leave, and the long hold's bar), the end of a play's "PRESS Z"
// once a press is taken, and the key labels the title's prompts use when the
// key map is not the default one. Every name comes from the keyboard's key
// map as it is now, so a prompt never names a key that does nothing.

namespace render {

// The label of a keyboard role's key for a prompt: its name in capitals
// ("Z", "RETURN", "LEFT SHIFT").
std::string KeyLabel(int role);

// Under the pause sign: "P  RESUME" and "HOLD Z  QUIT" with the keys bound,
// and while a held button counts towards leaving, a bar filling up to the
// frame the play ends.
void DrawPauseHint(const world::World& w);
// The bar's share of its length, 0 to 1, for the pause's hold count now.
float PauseHoldShare(const world::World& w);

// Under the game-over and stage-clear score, once a press ends the
// showing: "PRESS Z" with the fire key.
void DrawEndPrompt(const world::World& w);

// The texts themselves, for the drawing and its tests.
std::string PauseResumeText();
std::string PauseQuitText();
std::string EndPromptText();

}  // namespace render
