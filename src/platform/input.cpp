// The two controller rows: devices read once per poll, then merged by the
// fixed rules below (keyboard and first joystick into row 0, second joystick
// alone into row 1).
#include "platform/input.h"

#include <SDL_scancode.h>

#include "platform/backend.h"
#include "platform/message_box.h"
#include "platform/sdl_input.h"

namespace platform {
namespace {

using sdl_input::KeyboardTable;

// Physical keys of the rows, fixed at start-up.
struct KeyTable {
  int left, right, up, down;
  std::array<int, kLogicalButtons> buttons;
};
constexpr KeyTable kKeyTable = {
    .left = SDL_SCANCODE_LEFT,
    .right = SDL_SCANCODE_RIGHT,
    .up = SDL_SCANCODE_UP,
    .down = SDL_SCANCODE_DOWN,
    .buttons = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_P},
};

// Scancodes of the headless keyboard's keys, in headless::Key order.
constexpr std::array<int, static_cast<int>(headless::Key::Count)> kHeadlessScancodes = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
    SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_C,  SDL_SCANCODE_V,
    SDL_SCANCODE_P,    SDL_SCANCODE_ESCAPE,
};

constexpr std::array<int, kLogicalButtons> kDefaultJoyButtons = {0, 1, 2, 3, 4};

struct Devices {
  bool started = false;
  bool real = false;                             // SDL devices were opened
  int joystick_count = 0;                        // slots filled at start-up
  std::array<bool, kJoystickSlots> holds{};      // slot still holds a device
  std::array<JoystickState, kJoystickSlots> joysticks{};  // last raw records
  KeyboardTable keys{};                          // last keyboard read
};

// The headless machine: what is plugged in and held down right now.
struct HeadlessMachine {
  KeyboardTable keys{};
  std::array<bool, kJoystickSlots> attached{};
  std::array<JoystickState, kJoystickSlots> joysticks{};
  bool fail_next_read = false;
};

InputState g_state;
std::array<int, kLogicalButtons> g_joy_buttons = kDefaultJoyButtons;
Devices g_devices;
HeadlessMachine g_machine;

bool ValidRow(int row) { return row == 0 || row == 1; }
bool ValidButton(int button) { return button >= 0 && button < kLogicalButtons; }

// Reads the keyboard and every joystick slot into g_devices. A failed read
// leaves that device all released for this poll.
void ReadDevices() {
  const bool headless = !g_devices.real;
  const bool fail = headless && g_machine.fail_next_read;
  g_machine.fail_next_read = false;

  bool keys_ok = false;
  if (headless) {
    keys_ok = !fail;
    if (keys_ok) g_devices.keys = g_machine.keys;
  } else {
    sdl_input::Update();
    keys_ok = sdl_input::ReadKeyboard(g_devices.keys);
  }
  if (!keys_ok) g_devices.keys.fill(0);

  for (int slot = 0; slot < g_devices.joystick_count; ++slot) {
    if (!g_devices.holds[slot]) continue;
    JoystickState& state = g_devices.joysticks[slot];
    bool ok = false;
    if (headless) {
      ok = !fail;
      // An unplugged pad keeps its slot and reads centred with nothing held.
      if (ok) state = g_machine.attached[slot] ? g_machine.joysticks[slot] : JoystickState{};
    } else {
      ok = sdl_input::ReadJoystick(slot, state);
    }
    if (!ok) state = JoystickState{};
  }
}

bool IsJoyButtonDown(const JoystickState& joystick, int joystick_button) {
  if (joystick_button < 0 || joystick_button >= kJoystickButtons) return false;
  return (joystick.buttons[joystick_button] & 0x80) != 0;
}

int Direction(bool positive, bool negative) { return positive ? 1 : negative ? -1 : 0; }

void RefreshRow(int r, const KeyboardTable& keys) {
  InputRow& row = g_state.rows[r];
  row.previous = row.held;
  const bool keyboard = r == 0;  // the keyboard only ever acts on row 0
  auto key = [&](int scancode) { return keyboard && keys[scancode] != 0; };

  if (r < g_devices.joystick_count && g_devices.holds[r]) {
    const JoystickState joystick = g_devices.joysticks[r];
    row.x = Direction(joystick.x > kAxisThreshold || key(kKeyTable.right),
                      joystick.x < -kAxisThreshold || key(kKeyTable.left));
    row.y = Direction(joystick.y > kAxisThreshold || key(kKeyTable.down),
                      joystick.y < -kAxisThreshold || key(kKeyTable.up));
    for (int j = 0; j < kLogicalButtons; ++j) {
      row.held[j] = IsJoyButtonDown(joystick, g_joy_buttons[j]) || key(kKeyTable.buttons[j]);
    }
  } else if (keyboard) {
    row.x = Direction(key(kKeyTable.right), key(kKeyTable.left));
    row.y = Direction(key(kKeyTable.down), key(kKeyTable.up));
    for (int j = 0; j < kLogicalButtons; ++j) row.held[j] = key(kKeyTable.buttons[j]);
  }
  // Row 1 without a second joystick keeps its values (all zero when there
  // never was one).
}

void AppendBytes(std::string& out, const std::array<uint8_t, kLogicalButtons>& bytes) {
  out += '[';
  for (int j = 0; j < kLogicalButtons; ++j) {
    if (j) out += ',';
    out += std::to_string(bytes[j]);
  }
  out += ']';
}

}  // namespace

bool InitInput() {
  if (g_devices.started) ShutdownInput();  // a second start begins afresh
  if (IsHeadless()) {
    g_devices.joystick_count = kJoystickSlots;
    g_devices.holds = g_machine.attached;
  } else {
    if (!sdl_input::Start()) {
      ShowErrorBox("DirectInputの初期化に失敗", "WinMain");
      return false;
    }
    g_devices.real = true;
    g_devices.joystick_count = sdl_input::OpenJoysticks(g_devices.holds);
  }
  g_devices.started = true;
  g_state = InputState{};
  g_joy_buttons = kDefaultJoyButtons;
  PollInput();
  return true;
}

void ShutdownInput() {
  if (g_devices.real) sdl_input::Stop();
  g_devices = Devices{};
}

void PollInput() {
  ReadDevices();
  // The rows read a copy of the keyboard table taken right after the read.
  const KeyboardTable keys = g_devices.keys;
  RefreshRow(0, keys);
  RefreshRow(1, keys);
}

bool IsLeft(int row) { return ValidRow(row) && g_state.rows[row].x == -1; }
bool IsRight(int row) { return ValidRow(row) && g_state.rows[row].x == 1; }
bool IsUp(int row) { return ValidRow(row) && g_state.rows[row].y == -1; }
bool IsDown(int row) { return ValidRow(row) && g_state.rows[row].y == 1; }

bool IsHeld(int button, int row) {
  return ValidRow(row) && ValidButton(button) && g_state.rows[row].held[button] == 1;
}

bool IsPressed(int button, int row) {
  return IsHeld(button, row) && g_state.rows[row].previous[button] == 0;
}

void SetJoyButton(int button, int joystick_button) {
  if (ValidButton(button)) g_joy_buttons[button] = joystick_button;
}

int GetJoyButton(int button) { return ValidButton(button) ? g_joy_buttons[button] : 0; }

std::optional<JoystickState> GetJoystickState(int slot) {
  if (slot < 0 || slot >= g_devices.joystick_count || !g_devices.holds[slot]) return std::nullopt;
  return g_devices.joysticks[slot];
}

const InputState& GetInputState() { return g_state; }

void AppendInputJson(std::string& out) {
  out += ",\"input\":[";
  for (int r = 0; r < 2; ++r) {
    const InputRow& row = g_state.rows[r];
    if (r) out += ',';
    out += "{\"x\":" + std::to_string(row.x) + ",\"y\":" + std::to_string(row.y) + ",\"held\":";
    AppendBytes(out, row.held);
    out += ",\"prev\":";
    AppendBytes(out, row.previous);
    out += '}';
  }
  out += ']';
}

namespace headless {

void SetKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  if (k < 0 || k >= static_cast<int>(Key::Count)) return;
  g_machine.keys[kHeadlessScancodes[k]] = down ? 1 : 0;
}

bool IsKeyDown(Key key) {
  const int k = static_cast<int>(key);
  if (k < 0 || k >= static_cast<int>(Key::Count)) return false;
  return g_machine.keys[kHeadlessScancodes[k]] != 0;
}

void ReleaseAllKeys() { g_machine.keys.fill(0); }

void AttachJoystick(int slot, bool attached) {
  if (slot >= 0 && slot < kJoystickSlots) g_machine.attached[slot] = attached;
}

void SetJoystick(int slot, const JoystickState& state) {
  if (slot >= 0 && slot < kJoystickSlots) g_machine.joysticks[slot] = state;
}

void FailNextRead() { g_machine.fail_next_read = true; }

}  // namespace headless
}  // namespace platform
