// Placeholder until the real input lands.
#include "platform/input.h"

namespace platform {
namespace {
InputState g_state;
std::array<int, kLogicalButtons> g_joy_buttons{0, 1, 2, 3, 4};
}
bool InitInput() { return true; }
void ShutdownInput() {}
void PollInput() {}
bool IsLeft(int row) { return g_state.rows[row].x == -1; }
bool IsRight(int row) { return g_state.rows[row].x == 1; }
bool IsUp(int row) { return g_state.rows[row].y == -1; }
bool IsDown(int row) { return g_state.rows[row].y == 1; }
bool IsHeld(int button, int row) { return button >= 0 && button <= 4 && g_state.rows[row].held[button] == 1; }
bool IsPressed(int button, int row) {
  return IsHeld(button, row) && g_state.rows[row].previous[button] == 0;
}
void SetJoyButton(int button, int joystick_button) {
  if (button >= 0 && button <= 4) g_joy_buttons[button] = joystick_button;
}
int GetJoyButton(int button) { return button >= 0 && button <= 4 ? g_joy_buttons[button] : 0; }
std::optional<JoystickState> GetJoystickState(int) { return std::nullopt; }
const InputState& GetInputState() { return g_state; }
namespace headless {
void SetKey(Key, bool) {}
void ReleaseAllKeys() {}
void AttachJoystick(int, bool) {}
void SetJoystick(int, const JoystickState&) {}
void FailNextRead() {}
}  // namespace headless
}  // namespace platform

namespace platform {
void AppendInputJson(std::string&) {}
}  // namespace platform
