#pragma once

#include "screens/front_state.h"

// What the main menu and the option screen share: one cursor with key repeat
// and wrap-around, the highlight that cross-fades from the old item to the new
// one, and the slide-in of a list as it opens.

namespace screens {

// One cursor frame over items 0..max: a held direction steps at once when 20
// frames have passed since the last step, then every 20 frames. Down wins
// when both are held. No sound.
void MoveCursor(FrontEnd& f, int max);

struct Highlight {
  int alpha = 0;
  float offset = 0;  // pixels to the right
};
// The look of item `item`: the selected one fades in and moves left into
// place over 20 frames after a step, the one before it fades out the other
// way, every other item stays dim and to the right.
Highlight GetHighlight(const FrontEnd& f, int item);

// How far a list opened `entry_delay` frames ago is still pushed off its
// place: 225 pixels on its first frame, 0 from the 30th on.
float GetSlideIn(int entry_delay);

}  // namespace screens
