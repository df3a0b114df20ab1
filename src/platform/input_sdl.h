#pragma once
#include "platform/forms.h"

// The real keyboard and joysticks behind the input rows (SDL). Joysticks are
// opened into slots 0, 1, ... in SDL's device order, up to kJoystickSlots,
// stopping at the first one that will not open; a device that cannot deliver
// the JoystickState (fewer than two axes or eight buttons on a raw joystick)
// is closed again and its slot left empty. An unplugged pad reads centred
// with nothing held.

namespace platform::sdl {

extern const InputForm kInputForm;

}  // namespace platform::sdl
