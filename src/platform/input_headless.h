#pragma once
#include "platform/forms.h"

// The headless keyboard and joysticks: what is plugged in and held down is
// set by tests and krv-sim through the controls below.

namespace platform::headless {

extern const InputForm kInputForm;

// The headless keyboard has exactly the game's keys.
using Key = platform::Key;
void SetKey(Key key, bool down);
void ReleaseAllKeys();
// Attach (or detach) a joystick in a slot. Attaching is seen at the next
// poll (or start), as a pad plugged in on the real platform; detaching a
// device that was seen is an unplugged pad: it keeps its slot and reads
// centred with nothing held until it is attached again.
void AttachJoystick(int slot, bool attached);
void SetJoystick(int slot, const JoystickState& state);
// The next poll's reads fail (keyboard and joysticks read as all released).
void FailNextRead();
// While set, the devices cannot be started and InitInput fails, as when the
// system gives the game no input at all.
void SetNoInputDevices(bool none);
// A key of the real keyboard's names going down, for the next read's key
// press (the settings page's binding); the rows do not see it.
void PressNamedKey(const char* name, bool alt = false);

}  // namespace platform::headless
