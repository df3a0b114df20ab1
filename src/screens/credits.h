#pragma once

#include "screens/scene_id.h"

// The credit screen: shown at start-up and after every play. For now it waits
// for logical button 0 and asks for the menu; it draws nothing and holds no
// texture yet.

namespace screens {

// One logic frame. Returns kSceneMenu when the screen is done.
SceneId UpdateCredits();
// One drawn frame; the screen can also end from its drawing (kSceneMenu).
SceneId DrawCredits();

void LoadCreditTexture(bool true_color);
void ReleaseCreditTexture();

}  // namespace screens
