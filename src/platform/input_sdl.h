#pragma once
#include "platform/forms.h"

// The real keyboard and joysticks behind the input rows (SDL). At start-up
// the joysticks are opened into slots 0, 1, ... in SDL's device order, up to
// kJoystickSlots; one that will not open takes no slot and the others go on,
// so the first that works is row 0's. A device that cannot deliver the
// JoystickState (fewer than two axes or eight buttons on a raw joystick) is
// closed again and its slot left empty.
//
// Pads come and go while the game runs (SDL's device added and removed
// events): an unplugged pad keeps its slot and reads centred with nothing
// held; a pad plugged in takes the slot a pad of its kind was unplugged from,
// else the first slot without a device, else a new one. Pads in use never
// change slots, so a row keeps its pad.
//
// A key of the rows that went down since the previous read of the keyboard
// reads as held at this one even when it is up again by now: a tap shorter
// than a frame (an on-screen keyboard, a remote desktop, a quick finger)
// counts once instead of being lost between two polls.

namespace platform::sdl {

extern const InputForm kInputForm;

// For tests: opens of the SDL devices for which `refuse` is true fail, as a
// device the system will not hand over does. nullptr: none fail.
void SetOpenRefusalForTest(bool (*refuse)(int device));

}  // namespace platform::sdl
