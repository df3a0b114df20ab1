// The headless machine's keyboard and joysticks.
#include "platform/input_headless.h"

#include "platform/message_box_headless.h"

#include <cstdio>

namespace platform::headless {
namespace {

// What is plugged in and held down right now.
struct Machine {
  KeyboardTable keys{};
  std::array<bool, kJoystickSlots> attached{};
  std::array<JoystickState, kJoystickSlots> joysticks{};
  bool fail_next_read = false;
  bool failing = false;  // this poll's reads fail
};
Machine g_machine;
bool g_no_input_devices = false;

bool ValidKey(Key key) { return static_cast<int>(key) >= 0 && key < Key::Count; }

Status StartInputDevices() { return g_no_input_devices ? Status::Fail("no input devices") : Status{}; }

// Slots that hold a device since the start: attached then or since.
std::array<bool, kJoystickSlots> g_holding{};

// Every slot counts; the attached ones hold a device.
int OpenJoysticks(std::array<bool, kJoystickSlots>& holds) {
  g_holding = g_machine.attached;
  holds = g_holding;
  return kJoystickSlots;
}

// A pad attached since the last poll is seen now; a detached one keeps its
// slot.
int UpdateInputDevices(std::array<bool, kJoystickSlots>& holds) {
  g_machine.failing = g_machine.fail_next_read;
  g_machine.fail_next_read = false;
  for (int slot = 0; slot < kJoystickSlots; ++slot) g_holding[slot] = g_holding[slot] || g_machine.attached[slot];
  holds = g_holding;
  return kJoystickSlots;
}

bool ReadKeyboard(KeyboardTable& keys) {
  if (g_machine.failing) return false;
  keys = g_machine.keys;
  return true;
}

bool ReadJoystick(int slot, JoystickState& state) {
  if (g_machine.failing || slot < 0 || slot >= kJoystickSlots) return false;
  // An unplugged pad keeps its slot and reads centred with nothing held.
  state = g_machine.attached[slot] ? g_machine.joysticks[slot] : JoystickState{};
  return true;
}

void StopInputDevices() { g_holding = {}; }

KeyPress g_key_press;

void TakeKeyPress(KeyPress& press) {
  press = g_key_press;
  g_key_press = KeyPress{};
}

}  // namespace

const InputForm kInputForm = {
    .start = StartInputDevices,
    .open_joysticks = OpenJoysticks,
    .update = UpdateInputDevices,
    .read_keyboard = ReadKeyboard,
    .read_joystick = ReadJoystick,
    .stop = StopInputDevices,
    .take_key_press = TakeKeyPress,
};

void PressNamedKey(const char* name, bool alt) {
  g_key_press = KeyPress{};
  std::snprintf(g_key_press.name.data(), g_key_press.name.size(), "%s", name);
  g_key_press.alt = alt;
}

void SetKey(Key key, bool down) {
  if (ValidKey(key)) g_machine.keys[static_cast<int>(key)] = down ? 1 : 0;
}

void ReleaseAllKeys() { g_machine.keys.fill(0); }

void AttachJoystick(int slot, bool attached) {
  if (slot >= 0 && slot < kJoystickSlots) g_machine.attached[slot] = attached;
}

void SetJoystick(int slot, const JoystickState& state) {
  if (slot >= 0 && slot < kJoystickSlots) g_machine.joysticks[slot] = state;
}

void FailNextRead() { g_machine.fail_next_read = true; }
void SetNoInputDevices(bool none) { g_no_input_devices = none; }

}  // namespace platform::headless
