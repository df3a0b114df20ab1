#pragma once
#include <array>
#include <cstdint>
#include <optional>

// Keyboard and joystick input, read once per frame into two controller rows.
// Row 0 is the keyboard merged with the first joystick, row 1 the second
// joystick alone. The game never sees keys or axes, only the rows.

namespace platform {

constexpr int kLogicalButtons = 5;
constexpr int kJoystickSlots = 16;
constexpr int kAxisThreshold = 6000;

struct InputRow {
  int32_t x = 0;  // -1 left, 0 none, +1 right
  int32_t y = 0;  // -1 up, 0 none, +1 down
  std::array<uint8_t, kLogicalButtons> held{};
  std::array<uint8_t, kLogicalButtons> previous{};
  bool operator==(const InputRow&) const = default;
};

struct InputState {
  std::array<InputRow, 2> rows{};
  bool operator==(const InputState&) const = default;
};

// What one joystick delivers: axes on the -32768..+32768 scale (negative is
// left and up), eight buttons, down when the top bit of the byte is set.
struct JoystickState {
  int32_t x = 0;
  int32_t y = 0;
  std::array<uint8_t, 8> buttons{};
  bool operator==(const JoystickState&) const = default;
};
static_assert(sizeof(JoystickState) == 16);

bool InitInput();
void ShutdownInput();
void PollInput();

bool IsLeft(int row = 0);
bool IsRight(int row = 0);
bool IsUp(int row = 0);
bool IsDown(int row = 0);
bool IsHeld(int button, int row = 0);
bool IsPressed(int button, int row = 0);

void SetJoyButton(int button, int joystick_button);
int GetJoyButton(int button);

std::optional<JoystickState> GetJoystickState(int slot);

const InputState& GetInputState();

namespace headless {
// Physical keys of the headless keyboard.
enum class Key { Left, Right, Up, Down, Z, X, C, V, P, Escape, Count };
void SetKey(Key key, bool down);
void ReleaseAllKeys();
// Attach (or detach) a joystick in a slot. Devices are only seen when
// InitInput runs, as on the real platform.
void AttachJoystick(int slot, bool attached);
void SetJoystick(int slot, const JoystickState& state);
// The next poll's reads fail (keyboard and joysticks read as all released).
void FailNextRead();
}  // namespace headless

}  // namespace platform

#include <string>
namespace platform {
// Appends the input rows to a krv-sim dump line, as JSON members without the
// surrounding braces, e.g. "input":[{...},{...}].
void AppendInputJson(std::string& out);
}  // namespace platform
