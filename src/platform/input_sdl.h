#pragma once
#include <array>
#include <cstdint>

#include "platform/input.h"
#include "platform/input_devices.h"

// The real keyboard and joysticks behind the input rows (SDL). Only input.cpp
// uses this.

namespace platform::sdl {

// Starts SDL's joystick and game-controller subsystems; false when they fail.
bool StartInputDevices();
// Opens the joysticks attached now into slots 0, 1, ... in SDL's device order,
// up to kJoystickSlots; stops at the first one that will not open. A device
// that cannot deliver the JoystickState (fewer than two axes or eight buttons
// on a raw joystick) is closed again and its slot left empty. Returns the
// number of slots used, empty ones included; holds[i] tells which hold a device.
int OpenJoysticks(std::array<bool, kJoystickSlots>& holds);
// Brings the joystick states up to date; once per poll, before the reads.
void UpdateInputDevices();
// The state of the game's keys; false when the keyboard cannot be read.
bool ReadKeyboard(KeyboardTable& keys);
// The current record of the joystick in a slot; false when the slot holds no
// device. An unplugged pad reads centred with nothing held.
bool ReadJoystick(int slot, JoystickState& state);
// Closes every device and the subsystems.
void StopInputDevices();

}  // namespace platform::sdl
