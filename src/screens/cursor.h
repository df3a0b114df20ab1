#pragma once

#include <cstdint>

#include "screens/front_state.h"

// What the game's lists share: the main menu's and the option screen's one
// cursor with key repeat and wrap-around and the highlight that cross-fades
// from the old item to the new one; every list's timing, the cursor's mark
// and the slide-in of a list as it opens.

namespace screens {

// Every list's timing: a held direction steps at most once in
// kCursorRepeatFrames frames, and a list that opens takes no input for its
// first kListEntryFrames frames, while it slides in (GetSlideIn).
constexpr int kCursorRepeatFrames = 20;
constexpr int kListEntryFrames = 30;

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

// The cursor's mark, drawn under the selected item of every list (the main
// menu, the option screen, the replay shelf, the practice chooser): a plate
// across the item's box, which keeps its text readable over whatever lies
// behind, with an amber stripe and pointer at its left edge. The stripe
// stands out from the veiled backdrop that unselected items show at the
// same place by far more than 3:1, so the selected item is plain to see
// once the highlight has settled.
// Without `pointer` only the stripe marks the edge (where the item's words
// begin right at it).
void DrawCursorMark(float left, float top, float width, float height, bool pointer = true);
constexpr uint32_t kCursorMarkColor = 0xFFFFC030u;

// The words of the lists' pages (the shelf, the practice chooser, the
// settings page, the rank screen): the title, the lines, what is marked (a
// key, a kept replay, the chosen point), notes and column heads, warnings.
constexpr uint32_t kListTitleColor = 0xFFFFE090u;
constexpr uint32_t kListTextColor = 0xFFE8ECF4u;
constexpr uint32_t kListMarkedColor = 0xFFFFD040u;
constexpr uint32_t kListNoteColor = 0xFFA8B8E0u;
constexpr uint32_t kListWarningColor = 0xFFFF7070u;
constexpr float kCursorStripeWidth = 5.0f;

// How far a list opened `entry_delay` frames ago is still pushed off its
// place: 225 pixels on its first frame, 0 from the 30th on.
float GetSlideIn(int entry_delay);

}  // namespace screens
