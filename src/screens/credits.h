#pragma once

#include "platform/input.h"
#include "screens/front_state.h"
#include "screens/front_textures.h"
#include "screens/scene_id.h"

// The credit screen, shown at start-up and after every play: one picture that
// unfolds, holds and folds away over 240 drawn frames, or until a button is
// pressed. Either way the screen then asks for the menu.

namespace screens {

// One logic frame: takes the input; a new press of button 0, 1 or 2 asks for
// the menu (kSceneMenu). A button held from before the screen opened does not
// count.
SceneId UpdateCredits(FrontEnd& f, platform::InputHandOver& input);
// One drawn frame: counts the frame, then draws the picture, or asks for the
// menu (and draws nothing) once the 240 frames are over.
SceneId DrawCredits(FrontEnd& f);

// The credit picture on its n-th drawn frame (n from 1 to 240): its size
// (not rounded) and its alpha.
struct CreditPicture {
  float width = 0;
  float height = 0;
  int alpha = 0;
};
CreditPicture GetCreditPicture(int n);

constexpr int kCreditFrames = 240;

}  // namespace screens
